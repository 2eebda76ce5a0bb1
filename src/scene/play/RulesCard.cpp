/*
 * Keeps one flag for the rules card and flips it before each slide starts, so a repeated call
 * during the slide returns without a second click sound.
 */
#include "scene/play/RulesCard.h"

#include "pn/audio/SoundManager.h"
#include "pn/scene/SlideInSceneObjController.h"

namespace scene {

namespace {

void playClick() {
  if (auto* sound = PN::Audio::SoundManager::InstanceOrNull()) sound->PlaySe("click");
}

}  // namespace

void RulesCard::Start() {
  if (sceneObj) sceneObj->Init(false, false);
}

void RulesCard::Show() {
  if (shown_) return;
  shown_ = true;
  playClick();
  if (sceneObj) sceneObj->SlideIn();
}

void RulesCard::Close() {
  if (!shown_) return;
  shown_ = false;
  playClick();
  if (sceneObj) sceneObj->SlideOut();
}

}  // namespace scene
