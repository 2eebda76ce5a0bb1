/*
 * Checks the board's rules on plain grids, with no scene. The tests follow a move's path: cell
 * layout, then Check collecting divisors from an unchanged board, ApplyDivisions turning them into
 * quotients, RemoveOnes clearing the finished blocks, and the scoring. The rest covers the marking
 * of related blocks, the choice of dividing candidates, and the save text with its report on
 * damaged input. Cell order matters throughout, because results are compared as ordered lists and
 * the save text uses the same order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "board/rules/BoardGrid.h"
#include "board/rules/BoardGridTestHelpers.h"

namespace {

using Cells = std::vector<BoardGrid::Cell>;

}  // namespace

// The order is x - 1, x + 1, y - 1, y + 1, with cells off the board left out. The vectors are
// compared element by element, so a change of order fails even when the same cells are returned.
TEST(BoardGridLayout, NeighboursInOrderAndInsideTheBoard) {
  struct Case {
    int x;
    int y;
    Cells expected;
  };
  const Case cases[] = {
      {1, 1, {{0, 1}, {2, 1}, {1, 0}, {1, 2}}}, {0, 0, {{1, 0}, {0, 1}}}, {2, 2, {{1, 2}, {2, 1}}},
      {0, 1, {{1, 1}, {0, 0}, {0, 2}}},         {2, 0, {{1, 0}, {2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(BoardGrid::Neighbours(c.x, c.y), c.expected);
  }
}

// The index is x * 3 + y, so (1, 2) is 5. The save text relies on the same order.
TEST(BoardGridLayout, CellOrderIsXOuterYInner) {
  const Cells expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
  for (int index = 0; index < BoardGrid::cCellCount; ++index) {
    EXPECT_EQ(BoardGrid::CellAt(index), expected[index]);
    EXPECT_EQ(BoardGrid::Index(expected[index].x, expected[index].y), index);
  }
}

TEST(BoardGridLayout, CellsOffTheBoardAreEmptyAndIgnoreWrites) {
  BoardGrid grid;
  // Each coordinate has to be checked by itself: (0, 3) would give index 0 * 3 + 3 = 3, which
  // belongs to (1, 0), so a check on the index alone would let the write through.
  const Cells outside = {{-1, 0}, {3, 0}, {0, -1}, {0, 3}, {-1, -1}};
  for (const BoardGrid::Cell& cell : outside) {
    grid.Set(cell.x, cell.y, 6);
    EXPECT_FALSE(grid.Get(cell.x, cell.y).has_value());
  }
  EXPECT_TRUE(grid.IsEmpty());
}

TEST(BoardGridCheck, SendsDivisorsToNeighboursAndTheDividerToItself) {
  // 2 dropped beside 8.
  const BoardGrid::CheckResult check = makeGrid({{0, 0, 8}, {1, 0, 2}}).Check();
  ASSERT_TRUE(check.any);
  // The flag marks the request a divider sends to itself. The 2 sends a plain request to the 8 and
  // a flagged one to its own cell, so both cells count as divided.
  const std::vector<BoardGrid::Request> expected = {{{0, 0}, 2, false}, {{1, 0}, 2, true}};
  EXPECT_EQ(check.requests, expected);
  EXPECT_EQ(check.DivisorsAt(0, 0), std::vector<int>{2});
  EXPECT_EQ(check.DivisorsAt(1, 0), std::vector<int>{2});
  EXPECT_TRUE(check.DisappearsAt(1, 0));
  EXPECT_FALSE(check.DisappearsAt(0, 0));
  EXPECT_EQ(check.DividedCount(), 2);
}

TEST(BoardGridCheck, DivisorListsPerCase) {
  struct Expect {
    int x;
    int y;
    std::vector<int> divisors;
    bool disappears;
  };
  struct Case {
    const char* name;
    BoardGrid grid;
    std::vector<Expect> expected;  // every cell not listed receives nothing
  };
  // A divider sends its number to each neighbour it divides, and once to itself. In the row with
  // 2, 6 and 18, the 6 gets 2 from its left and its own 6 for dividing the 18. In the row with 3,
  // 9 and 6, the 9 would become 3 and could then divide the 6, but the check works from the
  // starting numbers, so the 6 receives nothing.
  const Case cases[] = {
      {"equal neighbours divide each other",
       makeGrid({{0, 0, 3}, {0, 1, 3}}),
       {{0, 0, {3, 3}, true}, {0, 1, {3, 3}, true}}},
      {"12 between 3 and 4",
       makeGrid({{0, 0, 3}, {1, 0, 12}, {2, 0, 4}}),
       {{0, 0, {3}, true}, {1, 0, {3, 4}, false}, {2, 0, {4}, true}}},
      {"every neighbour is examined, the divider counts itself once",
       makeGrid({{1, 1, 2}, {0, 1, 4}, {2, 1, 6}, {1, 0, 8}, {1, 2, 10}}),
       {{1, 1, {2}, true},
        {0, 1, {2}, false},
        {2, 1, {2}, false},
        {1, 0, {2}, false},
        {1, 2, {2}, false}}},
      {"a divider that is divided keeps both",
       makeGrid({{0, 0, 2}, {1, 0, 6}, {2, 0, 18}}),
       {{0, 0, {2}, true}, {1, 0, {2, 6}, true}, {2, 0, {6}, false}}},
      {"numbers are those of the board when the check began",
       makeGrid({{0, 0, 3}, {1, 0, 9}, {2, 0, 6}}),
       {{0, 0, {3}, true}, {1, 0, {3}, false}}},
      {"diagonals are not neighbours", makeGrid({{0, 0, 2}, {1, 1, 4}, {2, 2, 8}}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardGrid::CheckResult check = c.grid.Check();
    EXPECT_EQ(check.any, !c.expected.empty());
    for (int index = 0; index < BoardGrid::cCellCount; ++index) {
      const BoardGrid::Cell cell = BoardGrid::CellAt(index);
      // These defaults stand for a cell the row doesn't list, so a stray request to it fails the
      // test.
      std::vector<int> divisors;
      bool disappears = false;
      for (const Expect& e : c.expected) {
        if (e.x == cell.x && e.y == cell.y) {
          divisors = e.divisors;
          disappears = e.disappears;
        }
      }
      SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
      EXPECT_EQ(check.DivisorsAt(cell.x, cell.y), divisors);
      EXPECT_EQ(check.DisappearsAt(cell.x, cell.y), disappears);
    }
  }
}

TEST(BoardGridCheck, ApplyingGivesEachDividedBlockItsBestQuotient) {
  // The 12 receives 4 and 6. Their product 24 doesn't divide it, so the best quotient is 12 / 6 =
  // 2. The 4 and the 6 each divide themselves to 1, and the 25 is untouched, which makes three
  // divided blocks.
  BoardGrid grid = makeGrid({{0, 0, 4}, {1, 0, 12}, {2, 0, 6}, {2, 2, 25}});
  const int divided = grid.ApplyDivisions(grid.Check());
  EXPECT_EQ(divided, 3);
  EXPECT_EQ(grid, makeGrid({{0, 0, 1}, {1, 0, 2}, {2, 0, 1}, {2, 2, 25}}));
  EXPECT_FALSE(grid.AllBlocksAreOne());
  // ApplyDivisions leaves the ones on the board, so they can still be counted by AllBlocksAreOne
  // until this call removes them.
  grid.RemoveOnes();
  EXPECT_EQ(grid, makeGrid({{1, 0, 2}, {2, 2, 25}}));
}

// An empty board gives false, so a caller can't take it for a board whose blocks have all come
// down to one.
TEST(BoardGridCheck, AllBlocksAreOneNeedsBlocks) {
  EXPECT_FALSE(BoardGrid().AllBlocksAreOne());
  EXPECT_TRUE(makeGrid({{0, 0, 1}, {2, 2, 1}}).AllBlocksAreOne());
  EXPECT_FALSE(makeGrid({{0, 0, 1}, {2, 2, 2}}).AllBlocksAreOne());
}

TEST(BoardGridScore, PassScoreGrowsWithTheSquareOfTheCombo) {
  struct Case {
    int j;
    int combo;
    int expected;
  };
  // The rows fit 10 * (j - 1) * combo * combo, with nothing for j below 2: j = 3 and combo = 3
  // give 10 * 2 * 9 = 180. A result too large for an int stays at INT_MAX.
  const Case cases[] = {{0, 1, 0},  {1, 1, 0},   {2, 1, 10},   {3, 1, 20},
                        {2, 2, 40}, {3, 3, 180}, {9, 9, 6480}, {INT_MAX, INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE("j=" + std::to_string(c.j) + " combo=" + std::to_string(c.combo));
    EXPECT_EQ(BoardGrid::PassScore(c.j, c.combo), c.expected);
  }
}

TEST(BoardGridScore, PlacementScoresATenthOfTheNumber) {
  // The division drops the remainder, so 98 scores 9 and numbers below 10 score nothing.
  const std::pair<int, int> cases[] = {{98, 9}, {4, 0}, {10, 1}, {2000, 200}, {9, 0}};
  for (const auto& [number, expected] : cases) {
    EXPECT_EQ(BoardGrid::PlacementScore(number), expected) << number;
  }
}

TEST(BoardGridScore, AddScoreHoldsAtTheIntegerLimitsInsteadOfWrapping) {
  struct Case {
    int total;
    int points;
    int expected;
  };
  const Case cases[] = {{0, 0, 0},
                        {426, 9, 435},
                        {INT_MAX - 5, 9, INT_MAX},
                        {INT_MAX, INT_MAX, INT_MAX},
                        {INT_MIN + 1, -5, INT_MIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " + " + std::to_string(c.points));
    EXPECT_EQ(BoardGrid::AddScore(c.total, c.points), c.expected);
  }
}

TEST(BoardGridColor, DivisibleCellsAroundACell) {
  // Around (1,1): 3 left, 12 right, 5 below, 1 above.
  const BoardGrid grid = makeGrid({{0, 1, 3}, {2, 1, 12}, {1, 0, 5}, {1, 2, 1}, {0, 0, 6}});
  struct Case {
    int num;
    int x;
    int y;
    Cells expected;
  };
  // A neighbour counts when either number divides the other. The row at (-1, 0) would touch the 6
  // in (0, 0), so its empty result shows that a cell off the board is refused before its
  // neighbours are looked at.
  const Case cases[] = {
      {6, 1, 1, {{0, 1}, {2, 1}}},  // 3 divides 6, 6 divides 12; 1 never counts
      {5, 1, 1, {{1, 0}}},
      {1, 1, 1, {}},
      {7, 1, 1, {}},
      {24, 1, 1, {{0, 1}, {2, 1}}},
      {3, 0, 1, {{0, 0}}},  // a number on the cell itself is not its own neighbour
      {6, -1, 0, {}},
      {6, 3, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.num) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(grid.DivisibleCells(c.num, c.x, c.y), c.expected);
  }
}

TEST(BoardGridColor, RecolouringMarksEveryBlockInADividingRelation) {
  // The 1 lies beside both the 2 and the 5 yet marks neither and stays unmarked itself. The 9 and
  // the 5 are adjacent, but neither divides the other.
  const BoardGrid grid =
      makeGrid({{0, 0, 4}, {1, 0, 8}, {2, 2, 9}, {1, 2, 5}, {0, 2, 1}, {0, 1, 2}});
  std::array<bool, BoardGrid::cCellCount> expected{};
  expected[BoardGrid::Index(0, 0)] = true;  // 4 and 8, 4 and 2
  expected[BoardGrid::Index(1, 0)] = true;
  expected[BoardGrid::Index(0, 1)] = true;
  EXPECT_EQ(grid.DivisibleColorMap(), expected);
}

TEST(BoardGridCandidates, OnlyCandidatesThatDivideABlock) {
  struct Case {
    const char* name;
    BoardGrid grid;
    std::vector<int> candidates;
    std::vector<int> expected;
  };
  // A candidate is kept if it divides at least one block: 2 and 3 divide the 12, and 5 divides the
  // 25. The result follows the order of the candidates, not of the board.
  const Case cases[] = {
      {"12 and 25", makeGrid({{0, 0, 12}, {2, 2, 25}}), {2, 3, 5, 7, 11, 13}, {2, 3, 5}},
      {"candidate order kept", makeGrid({{0, 0, 12}, {2, 2, 25}}), {5, 13, 3, 2}, {5, 3, 2}},
      {"empty board", BoardGrid(), {2, 3, 5, 7, 11, 13}, {}},
      {"zero never divides", makeGrid({{1, 1, 6}}), {0, 2}, {2}},
      {"no candidates", makeGrid({{1, 1, 6}}), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.grid.GetDividableNumbers(c.candidates), c.expected);
  }
}

TEST(BoardGridSave, TextHasNineCommasInCellOrder) {
  // Every cell ends with a comma, the last one included. The 12 at (1, 2) has index 5, so five
  // commas come before it.
  EXPECT_EQ(makeGrid({{0, 0, 4}, {1, 2, 12}}).GetSaveData(), "4,,,,,12,,,,");
  EXPECT_EQ(BoardGrid::GetClearSaveDataStr(), ",,,,,,,,,");
  EXPECT_EQ(BoardGrid().GetSaveData(), BoardGrid::GetClearSaveDataStr());
}

TEST(BoardGridSave, RoundTripsKeepTheBoard) {
  const BoardGrid grids[] = {
      BoardGrid(),
      makeGrid({{0, 0, 4}, {1, 2, 12}}),
      makeGrid({{0, 0, 2},
                {0, 1, 3},
                {0, 2, 5},
                {1, 0, 7},
                {1, 1, 11},
                {1, 2, 13},
                {2, 0, 990},
                {2, 1, 2000},
                {2, 2, INT_MAX}}),
      makeGrid({{2, 2, 98}}),
  };
  for (const BoardGrid& grid : grids) {
    const std::string text = grid.GetSaveData();
    SCOPED_TRACE(text);
    BoardGrid loaded = makeGrid({{1, 1, 77}});  // loading replaces what was there
    const SaveTextReport report = loaded.SetSaveData(text);
    EXPECT_TRUE(report.Ok()) << report.Describe("board");
    EXPECT_EQ(loaded, grid);
    EXPECT_EQ(loaded.GetSaveData(), text);
  }
}

TEST(BoardGridSave, DamagedTextsKeepWhatCanBeRead) {
  struct Case {
    std::string text;
    std::string loaded;  // the board's text after loading
    std::vector<int> rejected;
    int found;
    bool trailing;
    bool ok;
  };
  // Rejected fields are listed by zero-based index and load as empty cells, while the readable
  // ones around them are kept. A field must be digits only, at least 2 and within int range, so 1,
  // 0, signs, spaces and overflowing numbers are rejected. An unfinished last field counts as
  // found only if it has text: "4,,,,,12" has six fields, but ",,,," has four. Anything after the
  // ninth field sets the trailing flag and is not loaded.
  const Case cases[] = {
      {"", ",,,,,,,,,", {}, 0, false, false},
      {"4,x,6,,,,,,,", "4,,6,,,,,,,", {1}, 9, false, false},
      {"4,,,,,12", "4,,,,,12,,,,", {}, 6, false, false},
      {"1,0,-5,2,,,,,,", ",,,2,,,,,,", {0, 1, 2}, 9, false, false},
      {"99999999999,,,,,,,,,4,", ",,,,,,,,,", {0}, 9, true, false},
      {"2147483647,-2147483649,,,,,,,,", "2147483647,,,,,,,,,", {1}, 9, false, false},
      {" 4,+4,4 ,4.0,0x4,,,,,", ",,,,,,,,,", {0, 1, 2, 3, 4}, 9, false, false},
      {"4,,,,,,,,,,7,8", "4,,,,,,,,,", {}, 9, true, false},
      {",,,,", ",,,,,,,,,", {}, 4, false, false},
      // Readable texts that GetSaveData would not write.
      {"2,3,4,5,6,7,8,9,10", "2,3,4,5,6,7,8,9,10,", {}, 9, false, true},
      {"012,,,,,,,,,", "12,,,,,,,,,", {}, 9, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    // The 9 in the last cell must be gone after every load, even of an empty text.
    BoardGrid grid = makeGrid({{2, 2, 9}});
    const SaveTextReport report = grid.SetSaveData(c.text);
    EXPECT_EQ(grid.GetSaveData(), c.loaded);
    EXPECT_EQ(report.rejectedFields, c.rejected);
    EXPECT_EQ(report.foundFields, c.found);
    EXPECT_EQ(report.expectedFields, 9);
    EXPECT_EQ(report.trailingText, c.trailing);
    EXPECT_EQ(report.Ok(), c.ok);
    // The description is empty exactly when the report is Ok, so a caller can use either to detect
    // damage.
    EXPECT_EQ(report.Describe("board").empty(), c.ok);
  }
}
