// Connects the second install-attribution service with the game's API key
// (a setting): when the game first runs its frames, and again every time it
// comes back from the background.
#pragma once

#include "pn/scene/SingletonBehaviour.h"

class TrackerStarter : public PN::Scene::SingletonBehaviour<TrackerStarter> {
 public:
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  void connect_();
  // A return needs a pause before it: restoring a maximised window is none.
  bool paused_ = false;
};
