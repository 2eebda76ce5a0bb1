/*
 * Attaches small lambdas to the events and callback members of the board, the slots, the flow and
 * the recorder, each passing the call on to the object that answers it. News goes through
 * Subscribe, while the stock's questions and the dustbin slot's requests are single assigned
 * functions, so assigning again replaces the earlier one. Targets are looked up at call time and
 * checked for null, so a call that finds none does nothing or gets a default answer.
 */
#include "scene/build/FlowWiring.h"

#include "board/DFSlotController.h"
#include "board/MainFieldController.h"
#include "board/StockFieldController.h"
#include "engine/scene/Scene.h"
#include "flow/GameRecorder.h"
#include "flow/GameSceneManager.h"
#include "flow/ResumeManager.h"
#include "scene/keyboard/KeyFocusController.h"
#include "scene/keyboard/KeyboardPlayController.h"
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
    // Without a flow the answer is false: the game counts as not time-limited.
    return flow && flow->IsTimeLimit();
  };
  stock.isTutorialFinished = [] {
    auto* flow = GameSceneManager::Instance();
    // Without a flow the answer is true, the opposite default to isTimeLimit, so no tutorial is
    // reported as still running.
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
    // Asked only after this game was counted; a time-limit game stops at the first test.
    if (!is_time_limit && prompt->IsAskTiming()) prompt->AskToReview();
  });
}

void WireRecorderToKeyboard(GameRecorder& recorder) {
  // The keys are filled in place, and a controller that isn't found leaves its fields as they
  // came.
  recorder.events.noteKeys.Subscribe([](GameRecord::Keys& keys) {
    if (auto* board = engine::FindObjectOfType<KeyboardPlayController>()) {
      keys.cursorShown = board->CursorShown();
      keys.cursorX = board->CursorX();
      keys.cursorY = board->CursorY();
      // One flag holds the hand: anything but keep is noted as false and comes back as stock.
      keys.keepInHand = board->Hand() == KeyboardPlayController::EHand::keep;
    }
    if (auto* focus = engine::FindObjectOfType<KeyFocusController>())
      keys.ringShown = focus->KeysInUse();
  });
  recorder.events.anchored.Subscribe([](const GameRecord::Keys& keys) {
    if (auto* board = engine::FindObjectOfType<KeyboardPlayController>())
      board->SetMarks(keys.cursorX, keys.cursorY, keys.cursorShown,
                      keys.keepInHand ? KeyboardPlayController::EHand::keep
                                      : KeyboardPlayController::EHand::stock);
    if (auto* focus = engine::FindObjectOfType<KeyFocusController>())
      focus->StartAfresh(keys.ringShown);
  });
}

}  // namespace scene
