/*
 * Plays whole games through the engine's own input, as a player would. For each move it runs
 * frames until the game has settled, tries the current and the kept block on every empty cell with
 * the move simulator, and drags the better one to its place with queued pointer events. The search
 * looks one move ahead, and parking a block is judged by what the next one could do. The
 * controllers are singletons looked up again for each move, and the frame count and largest combo
 * are gathered as frames run.
 */
#include "scene/GameBot.h"

#include <limits>

#include "board/BlockController.h"
#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/SlotController.h"
#include "board/StockFieldController.h"
#include "board/rules/MoveSimulator.h"
#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "flow/GameSceneManager.h"

namespace scene {

namespace {

constexpr double cFrame = 1.0 / 60.0;

// Score now, plus room left to play on.
double value(const MoveSimulator::MoveResult& r) {
  // Each empty cell counts as 6 points: a score of 10 with 5 cells left is worth 40, and the same
  // result with the game over is worth -960.
  const int empties = BoardGrid::cCellCount - r.grid.BlockCount();
  return r.score + 6.0 * empties - (r.gameOver ? 1000.0 : 0.0);
}

struct Best {
  // Minus infinity lets the first cell tried win, however bad it is; x and y stay -1 when there
  // was no empty cell.
  double value = -std::numeric_limits<double>::infinity();
  int x = -1, y = -1;
};

Best bestCell(const BoardGrid& grid, int number) {
  Best best;
  for (int x = 0; x < BoardGrid::xSlotNum; ++x)
    for (int y = 0; y < BoardGrid::ySlotNum; ++y) {
      if (grid.Has(x, y)) continue;
      const double v = value(MoveSimulator::SimulateMove(grid, x, y, number));
      // Strictly greater, so of equal cells the first one met is kept: lowest x, then lowest y.
      if (v > best.value) best = {v, x, y};
    }
  return best;
}

}  // namespace

GameBot::Move GameBot::Choose(const BoardGrid& grid, int stock_number, int keep_number,
                              int next_number) {
  const Best fromStock = bestCell(grid, stock_number);
  // The stock block on its best cell is the starting choice, and the others must beat it strictly,
  // so a tie leaves it in place.
  Move move{Move::From::Stock, Move::To::Cell, fromStock.x, fromStock.y};
  double bestValue = fromStock.value;
  // A keep number above 0 means the keep is taken, so its block can be played; parking is weighed
  // only when it is empty.
  if (keep_number > 0) {
    const Best fromKeep = bestCell(grid, keep_number);
    if (fromKeep.value > bestValue) {
      bestValue = fromKeep.value;
      move = {Move::From::Keep, Move::To::Cell, fromKeep.x, fromKeep.y};
    }
  } else if (next_number > 0) {
    // Parking the block is worth what the next one can do, less a little for the delay.
    const Best next = bestCell(grid, next_number);
    // With 40 for the stock block, a next block worth 43 leads to parking (41 > 40), but one worth
    // 42 does not.
    if (next.value - 2.0 > bestValue) move = {Move::From::Stock, Move::To::Keep, 0, 0};
  }
  return move;
}

void GameBot::frame_() {
  engine_.Frame(cFrame, cFrame);
  ++frames_;
  // Sampled after every frame, so a combo that has ended by the time the board settles still
  // counts.
  if (auto* board = MainFieldController::InstanceOrNull())
    largestCombo_ = std::max(largestCombo_, board->currCombo());
}

// Runs frames until the board and the stock have settled or the game is over.
bool GameBot::settle_() {
  for (int i = 0; i < cMaxSettleFrames; ++i) {
    auto* flow = GameSceneManager::InstanceOrNull();
    auto* board = MainFieldController::InstanceOrNull();
    auto* stock = StockFieldController::InstanceOrNull();
    if (!flow || !board || !stock) return false;
    // The result is tested before the board, because a full board never passes the next test and
    // would use up all the frames.
    if (flow->State() == GameSceneManager::eStateResult) return true;
    if (board->IsStableIdle() && stock->IsStable() && !board->IsFull()) return true;
    frame_();
  }
  return false;
}

std::optional<engine::Vec2> GameBot::point_(const std::string& word, int x, int y) const {
  const engine::DebugHooks::PointWord* p = engine::DebugHooks::FindPoint(word);
  if (!p) return std::nullopt;
  const std::string args[2] = {std::to_string(x), std::to_string(y)};
  // Only the first argCount arguments are handed on, so a word without coordinates ignores x and
  // y; argCount must not exceed the two held here.
  return p->resolve(std::span<const std::string>(args, static_cast<size_t>(p->argCount)));
}

// Takes eight frames: one for the press, six for the moves and one for the release, so the game
// sees each event in a frame of its own. The last move has t = 1 and already lies on the target
// when the pointer goes up.
void GameBot::drag_(engine::Vec2 from, engine::Vec2 to) {
  using T = engine::InputEvent::Type;
  engine_.QueueInput({.type = T::PointerDown, .position = from});
  frame_();
  constexpr int cSteps = 6;
  for (int i = 1; i <= cSteps; ++i) {
    const float t = static_cast<float>(i) / cSteps;
    engine_.QueueInput({.type = T::PointerMove, .position = from + (to - from) * t});
    frame_();
  }
  engine_.QueueInput({.type = T::PointerUp, .position = to});
  frame_();
}

std::vector<GameBot::GameReport> GameBot::Play(int games) {
  std::vector<GameReport> reports;
  for (int g = 0; g < games; ++g) {
    if (g > 0) {
      // The first game is played from whatever state the scene is in; only later ones are started
      // here.
      if (auto* flow = GameSceneManager::InstanceOrNull()) flow->StartNewGame(false);
      frame_();
    }
    GameReport report;
    largestCombo_ = 0;
    while (report.moves < cMaxMovesPerGame) {
      // A game that does not settle ends here with finished still false, and its score so far is
      // reported all the same.
      if (!settle_()) break;
      auto* flow = GameSceneManager::InstanceOrNull();
      if (flow->State() == GameSceneManager::eStateResult) {
        report.finished = true;
        break;
      }
      auto* board = MainFieldController::Instance();
      auto* stock = StockFieldController::Instance();
      auto* keep = KeepFieldController::Instance();
      const BlockController* current = stock->slot() ? stock->slot()->block() : nullptr;
      if (!current) break;
      const Move m = Choose(board->Grid(), current->number, keep->GetSaveData(),
                            stock->Supply().PreNumbers()[0]);
      const auto from = point_(m.from == Move::From::Stock ? "stock" : "keep");
      const auto to = m.to == Move::To::Keep ? point_("keep") : point_("cell", m.x, m.y);
      if (!from || !to) break;
      const int dropsBefore = MFSlotController::GetDropCounter();
      drag_(*from, *to);
      // Moves are counted by how far the drop counter advanced, not by the drags made.
      report.moves += MFSlotController::GetDropCounter() - dropsBefore;
      // A drop the game did not take (it should always take these) ends the attempt.
      if (BlockController::blockBeginDragged) break;
    }
    if (auto* board = MainFieldController::InstanceOrNull()) report.score = board->Score();
    report.largestCombo = largestCombo_;
    reports.push_back(report);
  }
  return reports;
}

}  // namespace scene
