#include "scene/driver/GameBot.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "board/BlockController.h"
#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/SlotController.h"
#include "board/StockFieldController.h"
#include "board/rules/MoveSimulator.h"
#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/PointerGesture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "flow/GameRecorder.h"
#include "flow/GameSceneManager.h"
#include "flow/IntrodcutionManager.h"
#include "flow/TimeBarController.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "services/AskReviewSceneManager.h"

namespace scene {

namespace {

constexpr double cFrame = 1.0 / 60.0;

// Score now, plus room left to play on.
double value(const MoveSimulator::MoveResult& r) {
  const int empties = BoardGrid::cCellCount - r.grid.BlockCount();
  return r.score + 6.0 * empties - (r.gameOver ? 1000.0 : 0.0);
}

struct Best {
  double value = -std::numeric_limits<double>::infinity();
  int x = -1, y = -1;
};

Best bestCell(const BoardGrid& grid, int number) {
  Best best;
  for (int x = 0; x < BoardGrid::xSlotNum; ++x)
    for (int y = 0; y < BoardGrid::ySlotNum; ++y) {
      if (grid.Has(x, y)) continue;
      const double v = value(MoveSimulator::SimulateMove(grid, x, y, number));
      if (v > best.value) best = {v, x, y};
    }
  return best;
}

}  // namespace

GameBot::Move GameBot::Choose(const BoardGrid& grid, int stock_number, int keep_number,
                              int next_number) {
  const Best fromStock = bestCell(grid, stock_number);
  Move move{Move::From::Stock, Move::To::Cell, fromStock.x, fromStock.y};
  double bestValue = fromStock.value;
  if (keep_number > 0) {
    const Best fromKeep = bestCell(grid, keep_number);
    if (fromKeep.value > bestValue) {
      bestValue = fromKeep.value;
      move = {Move::From::Keep, Move::To::Cell, fromKeep.x, fromKeep.y};
    }
  } else if (next_number > 0) {
    // Parking the block is worth what the next one can do, less a little for the delay.
    const Best next = bestCell(grid, next_number);
    if (next.value - 2.0 > bestValue) move = {Move::From::Stock, Move::To::Keep, 0, 0};
  }
  return move;
}

void GameBot::frame_() {
  engine_.Frame(cFrame, cFrame);
  ++frames_;
  if (auto* board = MainFieldController::InstanceOrNull())
    largestCombo_ = std::max(largestCombo_, board->currCombo());
}

template <class F>
bool GameBot::waitFor_(F done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    frame_();
  }
  return done();
}

namespace {

int flowState() {
  auto* flow = GameSceneManager::InstanceOrNull();
  return flow ? flow->State() : -1;
}

bool gameOver() {
  const int s = flowState();
  return s == GameSceneManager::eStateResult || s == GameSceneManager::eStateFinished;
}

}  // namespace

// Runs frames until the board and the stock have settled or the game is over.
bool GameBot::settle_() {
  for (int i = 0; i < cMaxSettleFrames; ++i) {
    auto* board = MainFieldController::InstanceOrNull();
    auto* stock = StockFieldController::InstanceOrNull();
    if (!board || !stock) return false;
    if (gameOver()) return true;
    const int state = flowState();
    const bool playing =
        state == GameSceneManager::eStateGame || state == GameSceneManager::eStateIntroduction;
    if (playing && board->IsStableIdle() && stock->IsStable() && !board->IsFull()) return true;
    frame_();
  }
  return false;
}

// A button takes a click once the panels it lies on have finished sliding in:
// the bot waits until it is interactable, then presses and releases it.
bool GameBot::click_(const std::string& name) {
  auto button = [&]() -> engine::Button* {
    engine::GameObject* o = engine::Find(name);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  };
  if (!waitFor_([&] { return button() && button()->IsInteractable(); })) return false;
  if (hands_ == Hands::keys) return pressWithKeys_(name);
  const auto at = engine::DebugHooks::ScreenCentreOf(name);
  if (!at) return false;
  engine::PointerGesture::Click(*at).Run(engine_, [this] { frame_(); });
  return true;
}

bool GameBot::playTutorial_() {
  // The cells its four hints name, in order.
  constexpr int cells[4][2] = {{1, 1}, {1, 2}, {1, 2}, {1, 0}};
  constexpr int dropStates[4] = {IntrodcutionManager::cStateDrop1, IntrodcutionManager::cStateDrop2,
                                 IntrodcutionManager::cStateDrop3,
                                 IntrodcutionManager::cStateDrop4};
  auto* tutorial = IntrodcutionManager::InstanceOrNull();
  if (!tutorial) return false;
  for (int i = 0; i < 4; ++i) {
    if (!waitFor_([&] { return tutorial->State() == dropStates[i]; })) return false;
    if (!settle_()) return false;
    const int drops = MFSlotController::GetDropCounter();
    move_({Move::From::Stock, Move::To::Cell, cells[i][0], cells[i][1]});
    if (MFSlotController::GetDropCounter() != drops + 1) return false;
  }
  return waitFor_([] { return flowState() == GameSceneManager::eStateGame; });
}

bool GameBot::reachGame_(bool time_limit) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    switch (flowState()) {
      case GameSceneManager::eStateGame:
        if (GameSceneManager::Instance()->IsTimeLimit() == time_limit) return true;
        // A game of the other mode is under way (the tutorial's, say): played to its result,
        // from where the title leads on.
        if (!playGame_().finished) return false;
        break;
      case GameSceneManager::eStateIntroduction:
        if (!playTutorial_()) return false;
        break;
      case GameSceneManager::eStateTitle:
        click_(time_limit ? "TimeLimitModeButton" : "NormalModeButton");
        waitFor_([] { return flowState() != GameSceneManager::eStateTitle; }, 60);
        break;
      case GameSceneManager::eStateResult: {
        auto* flow = GameSceneManager::Instance();
        // Try again plays the same mode; the other mode is reached through the title.
        click_(flow->IsTimeLimit() == time_limit ? "TryAgainButton" : "ResultTitleButton");
        waitFor_([] { return flowState() != GameSceneManager::eStateResult; }, 60);
        break;
      }
      default:
        if (!waitFor_([] {
              const int s = flowState();
              return s == GameSceneManager::eStateGame || s == GameSceneManager::eStateTitle ||
                     s == GameSceneManager::eStateResult ||
                     s == GameSceneManager::eStateIntroduction;
            }))
          return false;
        break;
    }
  }
  return flowState() == GameSceneManager::eStateGame;
}

GameBot::GameReport GameBot::playGame_() {
  GameReport report;
  largestCombo_ = 0;
  int keyMoves = 0;
  while (report.moves < cMaxMovesPerGame) {
    if (!settle_()) break;
    // The review prompt that may follow a try again is put off, as a player in a hurry would.
    if (auto* prompt = AskReviewSceneManager::InstanceOrNull(); prompt && prompt->IsAsking()) {
      if (!click_("LaterButton")) break;
      waitFor_(
          [prompt] { return !prompt->sceneObjCtrl || prompt->sceneObjCtrl->IsFinishSlideOut(); });
      continue;
    }
    if (gameOver()) {
      // The finished banner of a time-limit game leads to the result.
      report.finished = waitFor_([] { return flowState() == GameSceneManager::eStateResult; });
      break;
    }
    // A time-limit game starts its timer when the countdown has ended.
    auto* flow = GameSceneManager::Instance();
    if (flow->IsTimeLimit() && flow->timeBar &&
        flow->timeBar->State() == TimeBarController::EState::sleep) {
      frame_();
      continue;
    }
    auto* board = MainFieldController::Instance();
    auto* stock = StockFieldController::Instance();
    auto* keep = KeepFieldController::Instance();
    const BlockController* current = stock->slot() ? stock->slot()->block() : nullptr;
    if (!current) break;
    const Move m = Choose(board->Grid(), current->number, keep->GetSaveData(),
                          stock->Supply().PreNumbers()[0]);
    if (!point_(m.from == Move::From::Stock ? "stock" : "keep")) break;
    const int dropsBefore = MFSlotController::GetDropCounter();
    move_(m);
    report.moves += MFSlotController::GetDropCounter() - dropsBefore;
    // A drop the game did not take (it should always take these) ends the attempt.
    if (BlockController::blockBeginDragged) break;
    if (hands_ == Hands::keys) {
      const RingCheck check = checkRing_(m, ++keyMoves);
      if (!check.onBoard) ++report.ringMisplaced;
      if (onRingCheck) onRingCheck(check);
    }
  }
  if (auto* board = MainFieldController::InstanceOrNull()) report.score = board->Score();
  report.largestCombo = largestCombo_;
  if (auto* recorder = GameRecorder::InstanceOrNull(); recorder && report.finished)
    report.record = recorder->LastRecordFile();
  return report;
}

std::optional<engine::Vec2> GameBot::point_(const std::string& word, int x, int y) const {
  const engine::DebugHooks::PointWord* p = engine::DebugHooks::FindPoint(word);
  if (!p) return std::nullopt;
  const std::string args[2] = {std::to_string(x), std::to_string(y)};
  return p->resolve(std::span<const std::string>(args, static_cast<size_t>(p->argCount)));
}

void GameBot::key_(engine::KeyCode key) {
  engine_.QueueInput({.type = engine::InputEvent::Type::KeyDown, .key = key});
  frame_();
  engine_.QueueInput({.type = engine::InputEvent::Type::KeyUp, .key = key});
  frame_();
}

namespace {

// What the keyboard's state providers report: "focus" (the ringed button) and "keyboard".
nlohmann::json keyboardState() {
  nlohmann::json state = nlohmann::json::object();
  engine::DebugHooks::WriteState(state);
  return state;
}

std::string ringed() {
  const nlohmann::json state = keyboardState();
  const auto it = state.find("focus");
  return it != state.end() && it->is_string() ? it->get<std::string>() : "";
}

bool keyboardDragging() {
  const nlohmann::json state = keyboardState();
  return state.contains("keyboard") && state["keyboard"].value("dragging", false);
}

engine::KeyCode digitFor(int x, int y) {
  // The number pad's layout: 7 8 9 over 4 5 6 over 1 2 3.
  return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit1) + (2 - x) * 3 + y);
}

}  // namespace

bool GameBot::pressWithKeys_(const std::string& name) {
  // Tab rings the buttons in turn (the first key shows the ring); Enter presses the ringed one.
  for (int i = 0; i < 16; ++i) {
    if (ringed() == name) {
      key_(engine::KeyCode::Return);
      frame_();  // the click's release
      return true;
    }
    key_(engine::KeyCode::Tab);
  }
  return false;
}

void GameBot::move_(const Move& m) {
  const auto from = point_(m.from == Move::From::Stock ? "stock" : "keep");
  const auto to = m.to == Move::To::Keep ? point_("keep") : point_("cell", m.x, m.y);
  if (!from || !to) return;
  if (hands_ == Hands::mouse) {
    drag_(*from, *to);
    return;
  }
  // A panel sliding away (the title at launch, a dialog closing) covers the block for a moment.
  waitFor_(
      [&] {
        engine::GameObject* hit = engine_.eventSystem().Raycast(engine_.scene(), *from);
        return hit && hit->GetComponentInParent<BlockController>();
      },
      cMaxSettleFrames);
  if (m.to == Move::To::Keep) {
    key_(engine::KeyCode::K);  // park the stock's block
  } else {
    if (m.from == Move::From::Keep) key_(engine::KeyCode::K);  // take the kept block in hand
    key_(digitFor(m.x, m.y));  // the cursor to the cell (the first key also shows it)
    key_(engine::KeyCode::Space);
  }
  waitFor_([] { return !keyboardDragging(); }, cMaxSettleFrames);
}

GameBot::RingCheck GameBot::checkRing_(const Move& m, int number) {
  RingCheck c;
  c.game = game_;
  c.move = number;
  if (m.to == Move::To::Cell) {
    c.cellX = m.x;
    c.cellY = m.y;
  }
  const nlohmann::json state = keyboardState();
  const auto it = state.find("focus");
  c.focus = it != state.end() && it->is_string() ? it->get<std::string>() : "";
  if (state.contains("keyboard")) {
    const auto& k = state["keyboard"];
    c.cursorX = k["cursor"][0].get<int>();
    c.cursorY = k["cursor"][1].get<int>();
    c.cursorShown = k.value("shown", false);
  }
  const bool onCell = m.to == Move::To::Keep || (c.cursorX == m.x && c.cursorY == m.y);
  c.onBoard = c.focus.empty() && c.cursorShown && onCell;
  return c;
}

void GameBot::drag_(engine::Vec2 from, engine::Vec2 to) {
  // A panel sliding away (the title at launch, a dialog closing) covers the block for a moment.
  waitFor_(
      [&] {
        engine::GameObject* hit = engine_.eventSystem().Raycast(engine_.scene(), from);
        return hit && hit->GetComponentInParent<BlockController>();
      },
      cMaxSettleFrames);
  engine::PointerGesture::Drag(from, to, cDragMoves).Run(engine_, [this] { frame_(); });
}

std::vector<GameBot::GameReport> GameBot::Play(int games, bool time_limit) {
  std::vector<GameReport> reports;
  for (int g = 0; g < games; ++g) {
    game_ = g + 1;
    GameReport report;
    if (reachGame_(time_limit)) report = playGame_();
    report.timeLimit = time_limit;
    reports.push_back(report);
    if (!report.finished) break;
  }
  return reports;
}

}  // namespace scene
