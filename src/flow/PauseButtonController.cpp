/*
 * Passes a press of the pause button to the game flow found by name at start, after a click sound;
 * either is skipped when absent.
 */
#include "flow/PauseButtonController.h"

#include "engine/scene/Scene.h"
#include "flow/GameSceneManager.h"
#include "pn/audio/SoundManager.h"

void PauseButtonController::Start() {
  if (engine::GameObject* o = engine::Find("GameSceneManager"))
    gameSceneManager = o->GetComponent<GameSceneManager>();
}

void PauseButtonController::GoToMenu() {
  if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe("click");
  if (gameSceneManager) gameSceneManager->GoToMenu();
}
