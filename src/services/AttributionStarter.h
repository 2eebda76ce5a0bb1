// Starts the first install-attribution service once, when the game first
// runs its frames: a configuration with the app token, in the sandbox in
// debug builds and in production otherwise, at the informational log level.
#pragma once

#include <string>

#include "engine/platform/MeasurementClient.h"
#include "pn/scene/SingletonBehaviour.h"

class AttributionStarter : public PN::Scene::SingletonBehaviour<AttributionStarter> {
 public:
  // App tokens of the two mobile platforms (settings); only the Android one is used.
  std::string androidToken;
  std::string iOSToken;

  // Where the service reports: its sandbox for debug builds.
  static engine::MeasurementClient::Environment EnvironmentFor(bool debug_build);

  void Start() override;
};
