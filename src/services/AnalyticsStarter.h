// Starts the event-analytics client once, when the game first runs its
// frames; the client reads its own configuration.
#pragma once

#include "pn/scene/SingletonBehaviour.h"

class AnalyticsStarter : public PN::Scene::SingletonBehaviour<AnalyticsStarter> {
 public:
  void Start() override;
};
