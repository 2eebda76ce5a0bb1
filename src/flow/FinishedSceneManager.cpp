/*
 * Shows the end banner through StartFinished() and, from GoToResult(), hands over to
 * GameSceneManager after a delay.
 */
#include "flow/FinishedSceneManager.h"

#include "flow/GameSceneManager.h"
#include "pn/animation/CurveAnimator.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/SlideInSceneObjController.h"

void FinishedSceneManager::Start() {
  if (sceneObj) sceneObj->Init(false, false);
}

void FinishedSceneManager::StartFinished() {
  if (sceneObj) sceneObj->SlideIn();
  if (textAnimation) {
    textAnimation->Stop();
    textAnimation->Play();
  }
  if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe("finished");
}

void FinishedSceneManager::GoToResult() {
  // The delay keeps the finished banner readable; both the slide-out and the result wait for it.
  Invoke(cResultDelaySec, [this] {
    if (sceneObj) sceneObj->SlideOut();
    if (auto* flow = GameSceneManager::Instance()) flow->GoToResult();
  });
}
