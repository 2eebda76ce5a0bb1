/*
 * Runs the 3-2-1 digits: StartCountDown() brings the panel in and restarts the digit's animation,
 * and while that plays Update() turns its progress into the text shown. UpdateDue() tests the same
 * condition as Update(), so frames are asked for only while there is a digit to set.
 */
#include "flow/CountDownSceneManager.h"

#include "engine/ui/Text.h"
#include "flow/GameSceneManager.h"
#include "pn/animation/CurveAnimator.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/SlideInSceneObjController.h"

void CountDownSceneManager::Start() {
  if (sceneObj) sceneObj->Init(false, false);
}

// A boundary belongs to the later digit: 0.33 already gives "2" and 0.66 gives "1".
const char* CountDownSceneManager::DigitAt(float progress) {
  if (progress < 0.33f) return "3";
  if (progress < 0.66f) return "2";
  return "1";
}

void CountDownSceneManager::StartCountDown() {
  if (sceneObj) sceneObj->SlideIn();
  if (text) text->text = "3";
  if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe("countDown");
  if (textAnimation) {
    textAnimation->Stop();
    textAnimation->Play();
  }
}

void CountDownSceneManager::StartGame() {
  if (auto* flow = GameSceneManager::Instance()) flow->StartTimer();
  if (!sceneObj) return;
  sceneObj->SlideOut().OnComplete([] {
    if (auto* flow = GameSceneManager::Instance()) flow->StartTimer();
  });
}

engine::Due CountDownSceneManager::UpdateDue() const {
  return text && textAnimation && textAnimation->IsPlaying() ? engine::Due::Now()
                                                             : engine::Due::Never();
}

void CountDownSceneManager::Update() {
  if (text && textAnimation && textAnimation->IsPlaying())
    text->text = DigitAt(textAnimation->Progress());
}
