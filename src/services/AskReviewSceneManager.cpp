/*
 * Counts try-agains and runs the review prompt. Callers raise the counter, check IsAskTiming and
 * then call AskToReview; each answer ends in close_, which clears the asking state and slides the
 * panel out.
 */
#include "services/AskReviewSceneManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/Config.h"
#include "pn/utils/StoreLink.h"

void AskReviewSceneManager::Start() {
  isNever = engine::PlayerPrefs::GetInt(cIsNeverReviewKey, 0) == 1;
  askReviewCounter = 0;
  if (sceneObjCtrl) sceneObjCtrl->Init(false, false);
}

void AskReviewSceneManager::IncrementAskCounter() { ++askReviewCounter; }

// With a threshold of 4, a count of 3 gives false and 4 gives true, until the count is reset.
bool AskReviewSceneManager::IsAskTiming() const {
  return !isNever && askReviewCounter >= cAskReviewCount;
}

void AskReviewSceneManager::AskToReview() {
  asking_ = true;
  if (sceneObjCtrl) sceneObjCtrl->SlideIn();
}

void AskReviewSceneManager::Later() {
  askReviewCounter = 0;
  close_();
}

void AskReviewSceneManager::GoToReview() {
  PN::Utils::StoreLink::OpenAppLink(PN::Scene::Config::androidAppId);
  neverAgain_();
  askReviewCounter = 0;
  close_();
}

void AskReviewSceneManager::NeverAsk() {
  neverAgain_();
  close_();
}

void AskReviewSceneManager::close_() {
  asking_ = false;
  if (sceneObjCtrl) sceneObjCtrl->SlideOut();
}

// The stored value serves later runs, the member the current one.
void AskReviewSceneManager::neverAgain_() {
  engine::PlayerPrefs::SetInt(cIsNeverReviewKey, 1);
  isNever = true;
}
