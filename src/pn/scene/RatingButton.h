// A button that opens the game's page in the store app
// ("market://details?id=" + Config::androidAppId), playing its click sound
// first when it has one.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace PN::Scene {

class RatingButton : public engine::Component {
 public:
  // The click sound's name (scene data); empty for none.
  std::string clickSeName;

  // Bound to the button.
  void ClickCallback();
};

}  // namespace PN::Scene
