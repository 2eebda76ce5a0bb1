// The live board and the pure rules are one set of rules: seeded games played through the scene
// with real drags must leave, after every move, the board text and the score the move simulator
// predicts for that move.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/rules/MoveSimulator.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

struct Cell {
  int x = 0;
  int y = 0;
};

// The empty cell where the number scores most by the rules, ties broken by the seed's draw, so
// games run into chains and all-clears and still differ from seed to seed.
Cell chooseCell(const BoardGrid& grid, int number, std::mt19937& draw) {
  std::vector<Cell> best;
  int bestScore = -1;
  for (int x = 0; x < BoardGrid::xSlotNum; ++x) {
    for (int y = 0; y < BoardGrid::ySlotNum; ++y) {
      if (grid.Has(x, y)) continue;
      const int score = MoveSimulator::SimulateMove(grid, x, y, number).score;
      if (score > bestScore) best.clear();
      if (score >= bestScore) {
        bestScore = score;
        best.push_back({x, y});
      }
    }
  }
  return best[std::uniform_int_distribution<std::size_t>(0, best.size() - 1)(draw)];
}

class BoardRulesAgreement : public ::testing::TestWithParam<int> {};

TEST_P(BoardRulesAgreement, EveryMoveOfASeededGameEndsAsTheSimulatorPredicts) {
  const int seed = GetParam();
  GameSceneRig rig(/*tutorial_finished=*/true, static_cast<std::uint64_t>(seed));
  std::mt19937 draw(static_cast<unsigned>(seed));
  int moves = 0, passes = 0;
  while (!rig.board().IsFull()) {
    ASSERT_LT(moves, 300) << "a game ends on a full board";
    const BoardGrid before = rig.board().Grid();
    const int scoreBefore = rig.board().Score();
    const int number = rig.StockNumber();
    ASSERT_GT(number, 0) << "move " << moves;
    const Cell c = chooseCell(before, number, draw);
    const MoveSimulator::MoveResult predicted =
        MoveSimulator::SimulateMove(before, c.x, c.y, number);

    rig.DragToCell("stock", c.x, c.y);
    rig.Settle();
    ++moves;
    passes += predicted.passes;
    ASSERT_EQ(rig.board().GetSaveData(), predicted.grid.GetSaveData())
        << "seed " << seed << ", move " << moves << ": " << number << " at " << c.x << "," << c.y
        << " on " << before.GetSaveData();
    ASSERT_EQ(rig.board().Score() - scoreBefore, predicted.score)
        << "seed " << seed << ", move " << moves << ": " << number << " at " << c.x << "," << c.y
        << " on " << before.GetSaveData();
  }
  EXPECT_GT(passes, moves / 4) << "the games divide, so the passes are compared too";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoardRulesAgreement, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace
