// Keeps the saved steps of the game; here it takes the requests to store the
// current state as the next step once the board and the stock have settled.
#pragma once

#include "pn/scene/SingletonBehaviour.h"

class ResumeManager : public PN::Scene::SingletonBehaviour<ResumeManager> {
 public:
  // Request that the current state be written as the next step.
  void RequestUpdate() { isRequestUpdate = true; }
  bool IsUpdateRequested() const { return isRequestUpdate; }

 private:
  bool isRequestUpdate = false;
};
