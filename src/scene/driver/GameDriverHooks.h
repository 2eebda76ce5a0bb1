// Lets the scripted driver and the bot talk about the game: the drag end
// points "stock", "keep", "cell X Y" and "dustbin", and the game's fields in
// the state report. Lives as long as the scene.
#pragma once

#include <vector>

#include "engine/core/DebugHooks.h"
#include "engine/scene/Component.h"

class GameDriverHooks : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override { registrations_.clear(); }

 private:
  std::vector<engine::DebugHooks::Registration> registrations_;
};
