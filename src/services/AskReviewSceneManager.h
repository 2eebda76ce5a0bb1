// The review prompt: after the fourth try-again since the game started (or
// since the prompt was last put off), in normal mode, a panel asks the player
// to rate the game in the store: rate now, later, or never again. Rating or
// "never" is remembered on this installation.
#pragma once

#include <string_view>

#include "engine/scene/Ref.h"
#include "pn/scene/SingletonBehaviour.h"

namespace PN::Scene {
class SlideInSceneObjController;
}

class AskReviewSceneManager : public PN::Scene::SingletonBehaviour<AskReviewSceneManager> {
 public:
  // Preference (int): 1 when the prompt is never to be shown again; 0 by default.
  static constexpr std::string_view cIsNeverReviewKey = "isNeverReview";
  // Try-agains after which the prompt may appear.
  static constexpr int cAskReviewCount = 4;

  // Scene data: the prompt's panel.
  engine::Ref<PN::Scene::SlideInSceneObjController> sceneObjCtrl;

  bool IsNever() const { return isNever; }
  // The prompt is up, or on its way, and waits for an answer.
  bool IsAsking() const { return asking_; }
  int AskReviewCounter() const { return askReviewCounter; }

  // After each try-again, once the result screen has faded out.
  void IncrementAskCounter();
  // Not asked never to, and at least cAskReviewCount try-agains.
  bool IsAskTiming() const;
  void AskToReview();

  // The prompt's buttons.
  void Later();
  void GoToReview();
  void NeverAsk();

  // Reads the preference, starts the count and hides the panel.
  void Start() override;

 private:
  void neverAgain_();

  void close_();

  bool isNever = false;
  int askReviewCounter = 0;  // not stored
  bool asking_ = false;
};
