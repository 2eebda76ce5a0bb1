/*
 * Slides the title in and out and hands the chosen mode to the game flow.
 */
#include "flow/TitleSceneManager.h"

#include "flow/GameSceneManager.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/SlideInSceneObjController.h"

namespace {
void playClick() {
  if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe("click");
}
}  // namespace

// The title starts shown and taking input.
void TitleSceneManager::Start() {
  if (sceneObj) sceneObj->Init(true, true);
}

void TitleSceneManager::goToMode_(bool is_time_limit) {
  Exit(true);
  if (auto* flow = GameSceneManager::Instance()) {
    // The mode is set before Restart so that the new game begins in it.
    flow->SetIsTimeLimit(is_time_limit);
    flow->Restart();
  }
}

void TitleSceneManager::Exit(bool is_enable_se) {
  if (is_enable_se) playClick();
  if (sceneObj) sceneObj->SlideOut();
}

void TitleSceneManager::Enter(std::function<void()> complete_callback) {
  playClick();
  if (!sceneObj) return;
  sceneObj->SlideIn().OnComplete([callback = std::move(complete_callback)] {
    // Calling an empty std::function throws, so a caller that wants no callback may pass an empty
    // one.
    if (callback) callback();
  });
}
