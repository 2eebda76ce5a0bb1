// The pause button of a game: opens the pause menu.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class GameSceneManager;

class PauseButtonController : public engine::Component {
 public:
  // "click", then the game flow's pause menu.
  void GoToMenu();

  void Start() override;

 private:
  engine::Ref<GameSceneManager> gameSceneManager;
};
