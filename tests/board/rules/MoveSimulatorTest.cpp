/*
 * Drives the board rules through two static entry points: SimulateMove, which takes a board and
 * one drop, and RunPasses, which settles a board with no drop. Both hand back a MoveResult, so a
 * test compares returned values and has no state to reset. Most expectations sit in tables that
 * pair a starting board and a drop with the score, the details of each pass and the final board.
 * The remaining tests cover a full board, refused drops and a board that may not settle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/rules/BoardGridTestHelpers.h"
#include "board/rules/MoveSimulator.h"

namespace {

// Every (x + y) even cell 4, every odd cell 9: a board on which nothing divides.
BoardGrid checkerboard() {
  BoardGrid grid;
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) grid.Set(x, y, (x + y) % 2 == 0 ? 4 : 9);
  }
  return grid;
}

}  // namespace

TEST(MoveSimulatorMove, ScoresAndSettlesEachMove) {
  // Expected values of one pass. The score leaves out the all-clear bonus: a pass of 10 that
  // empties the board adds 110 to the move.
  struct PassExpect {
    int dividedCount;
    int score;
    bool allClear;
  };
  struct Case {
    const char* name;
    BoardGrid before;
    Placed drop;
    int score;
    std::vector<PassExpect> passes;
    BoardGrid after;
  };
  // The pass scores here fit 10 * (dividedCount - 1) * combo * combo: two blocks give 10 in the
  // first pass, 40 in the second and 90 in the third. In "three passes" the 3 turns 9 into 3, that
  // 3 turns 6 into 2, and that 2 turns 10 into 5, for 10 + 40 + 90 = 140. The dropped number adds
  // a tenth of itself, rounded down.
  const Case cases[] = {
      {"2 beside 8", makeGrid({{0, 0, 8}}), {1, 0, 2}, 10, {{2, 10, false}}, makeGrid({{0, 0, 4}})},
      {"12 beside 3 keeps the dropped block as 4",
       makeGrid({{0, 0, 3}}),
       {1, 0, 12},
       1 + 10,
       {{2, 10, false}},
       makeGrid({{1, 0, 4}})},
      {"3 beside 3 clears the board",
       makeGrid({{0, 1, 3}}),
       {0, 0, 3},
       10 + 100,
       {{2, 10, true}},
       BoardGrid()},
      {"12 between 3 and 4, alone",
       makeGrid({{0, 0, 3}, {2, 0, 4}}),
       {1, 0, 12},
       1 + 20 + 100,
       {{3, 20, true}},
       BoardGrid()},
      {"12 between 3 and 4 beside another block",
       makeGrid({{0, 0, 3}, {2, 0, 4}, {2, 2, 25}}),
       {1, 0, 12},
       1 + 20,
       {{3, 20, false}},
       makeGrid({{2, 2, 25}})},
      {"12 between 4 and 6 becomes 2",
       makeGrid({{0, 0, 4}, {2, 0, 6}}),
       {1, 0, 12},
       1 + 20,
       {{3, 20, false}},
       makeGrid({{1, 0, 2}})},
      {"8 between two 2s",
       makeGrid({{0, 0, 2}, {2, 0, 2}}),
       {1, 0, 8},
       20,
       {{3, 20, false}},
       makeGrid({{1, 0, 2}})},
      {"a divider that is divided disappears",
       makeGrid({{0, 0, 2}, {2, 0, 18}}),
       {1, 0, 6},
       20,
       {{3, 20, false}},
       makeGrid({{2, 0, 3}})},
      {"chain 3, 9, 6",
       makeGrid({{1, 0, 9}, {2, 0, 6}}),
       {0, 0, 3},
       50,
       {{2, 10, false}, {2, 40, false}},
       makeGrid({{2, 0, 2}})},
      {"three passes",
       makeGrid({{1, 0, 9}, {1, 1, 6}, {2, 1, 10}}),
       {0, 0, 3},
       10 + 40 + 90,
       {{2, 10, false}, {2, 40, false}, {2, 90, false}},
       makeGrid({{2, 1, 5}})},
      {"98 divides nothing",
       makeGrid({{0, 0, 5}}),
       {1, 0, 98},
       9,
       {},
       makeGrid({{0, 0, 5}, {1, 0, 98}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MoveSimulator::MoveResult result =
        MoveSimulator::SimulateMove(c.before, c.drop.x, c.drop.y, c.drop.number);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.score, c.score);
    // Integer division: 12 gives 1, 98 gives 9, and numbers below 10 give 0.
    EXPECT_EQ(result.placementScore, c.drop.number / 10);
    EXPECT_EQ(result.grid, c.after);
    EXPECT_FALSE(result.gameOver);
    // Has to be fatal, because the loop below indexes passDetails by the expected passes.
    ASSERT_EQ(result.passDetails.size(), c.passes.size());
    EXPECT_EQ(result.passes, static_cast<int>(c.passes.size()));
    for (size_t i = 0; i < c.passes.size(); ++i) {
      SCOPED_TRACE("pass " + std::to_string(i + 1));
      EXPECT_EQ(result.passDetails[i].combo, static_cast<int>(i + 1));
      EXPECT_EQ(result.passDetails[i].dividedCount, c.passes[i].dividedCount);
      EXPECT_EQ(result.passDetails[i].score, c.passes[i].score);
      EXPECT_EQ(result.passDetails[i].allClear, c.passes[i].allClear);
    }
    // The 98 case has no passes, and back() on an empty vector is undefined.
    if (!c.passes.empty()) {
      EXPECT_EQ(result.passDetails.back().after, c.after);
    }
  }
}

TEST(MoveSimulatorMove, ChainPassesShowTheBoardBetweenPasses) {
  const MoveSimulator::MoveResult result =
      MoveSimulator::SimulateMove(makeGrid({{1, 0, 9}, {2, 0, 6}}), 0, 0, 3);
  ASSERT_EQ(result.passDetails.size(), 2u);
  // The first pass turns the 9 into 3 and leaves the 6 untouched.
  EXPECT_EQ(result.passDetails[0].after, makeGrid({{1, 0, 3}, {2, 0, 6}}));
}

TEST(MoveSimulatorMove, FillingTheLastCellWithoutADivisionEndsTheGame) {
  BoardGrid board = checkerboard();
  // The cell (2, 2) has an even sum, so dropping a 4 there restores the checkerboard. Its
  // neighbours are both 9, so nothing divides, and 4 / 10 adds no placement score.
  board.Clear(2, 2);
  const MoveSimulator::MoveResult result = MoveSimulator::SimulateMove(board, 2, 2, 4);
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.passes, 0);
  EXPECT_EQ(result.score, 0);
  EXPECT_EQ(result.grid, checkerboard());
  EXPECT_TRUE(result.gameOver);
}

TEST(MoveSimulatorMove, RefusedDropsChangeNothing) {
  const BoardGrid board = makeGrid({{1, 1, 8}});
  struct Case {
    int x;
    int y;
  };
  // First the occupied cell, then one step outside the 3 by 3 board on either axis, then both axes
  // negative.
  const Case cases[] = {{1, 1}, {-1, 0}, {3, 1}, {0, 3}, {-1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const MoveSimulator::MoveResult result = MoveSimulator::SimulateMove(board, c.x, c.y, 2);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.score, 0);
    EXPECT_EQ(result.passes, 0);
    EXPECT_EQ(result.grid, board);
  }
}

TEST(MoveSimulatorPasses, ABoardThatCannotSettleStillEnds) {
  // Negative numbers never reach a real board; they must not make the passes run forever.
  BoardGrid board = makeGrid({{0, 0, -4}, {1, 0, -4}, {2, 0, 2}});
  const MoveSimulator::MoveResult result = MoveSimulator::RunPasses(board);
  // Only the number of passes is bounded here; the board they leave is not checked.
  EXPECT_LE(result.passes, BoardGrid::cCellCount + 1);
}
