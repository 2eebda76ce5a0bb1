#include "scene/build/FlowWiring.h"

#include "board/DFSlotController.h"
#include "board/MainFieldController.h"
#include "board/StockFieldController.h"
#include "flow/GameSceneManager.h"
#include "flow/ResumeManager.h"
#include "services/AskReviewSceneManager.h"

namespace scene {

void WireBoardToFlow(MainFieldController& board, StockFieldController& stock) {
  // The flow's singletons are looked up when the news comes, so the wiring holds no pointer
  // that could outlive them.
  board.events.chainStarted.Subscribe([] {
    if (auto* flow = GameSceneManager::Instance()) flow->PauseTimer();
  });
  board.events.chainEnded.Subscribe([] {
    if (auto* flow = GameSceneManager::Instance()) flow->ResumeTimer();
  });
  board.events.gameOver.Subscribe([] {
    if (auto* flow = GameSceneManager::Instance()) flow->GoToResult();
  });
  board.events.stepToSave.Subscribe([] {
    if (auto* resume = ResumeManager::Instance()) resume->RequestUpdate();
  });
  stock.isTimeLimit = [] {
    auto* flow = GameSceneManager::Instance();
    return flow && flow->IsTimeLimit();
  };
  stock.isTutorialFinished = [] {
    auto* flow = GameSceneManager::Instance();
    return !flow || flow->isTutorialFinished();
  };
}

void WireDustbinToFlow(DFSlotController& slot) {
  slot.goToDustbinMenu = [] {
    if (auto* flow = GameSceneManager::Instance()) flow->GoToDustbinMenu();
  };
  slot.acceptThrowAway = [] {
    if (auto* flow = GameSceneManager::Instance()) flow->AcceptThrowAway();
  };
  slot.backToTheGameFromDustbinMenu = [] {
    if (auto* flow = GameSceneManager::Instance()) flow->BackToTheGameFromDustbinMenu();
  };
}

void WireFlowToReviewPrompt(GameSceneManager& flow) {
  flow.events.triedAgain.Subscribe([](bool is_time_limit) {
    auto* prompt = AskReviewSceneManager::InstanceOrNull();
    if (!prompt) return;
    prompt->IncrementAskCounter();  // time-limit games count too
    if (!is_time_limit && prompt->IsAskTiming()) prompt->AskToReview();
  });
}

}  // namespace scene
