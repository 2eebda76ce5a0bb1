// A button that opens the store app's page of the app its scene data names
// ("market://details?id=" + androidAppId); the desktop opens the store's web
// page for the same id instead.
#pragma once

#include <string>

#include "engine/scene/Component.h"

class AppStoreLinkController : public engine::Component {
 public:
  // Store ids of the linked app on the two mobile platforms; only the Android one is used.
  std::string androidAppId;
  std::string iOSAppId;

  // Bound to the button.
  void OnClick();
};
