/*
 * Plays single drags in a real game scene and checks what each one changed. Each table row builds
 * a fresh rig, may put a block in the keep slot, takes a Snapshot, drags, lets the scene settle
 * and compares a second Snapshot with the first. The two tests after the table cover moments a
 * settled before-and-after comparison would miss: a drop made while the stock is still sliding,
 * and the save request raised by a board drop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow/ResumeManager.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

// What a drop changed: the counters and texts before and after it settled.
struct Snapshot {
  int dropCounter, score, birthCounter, keep, stockNumber;
  std::string board, previews;

  // The stock's save text starts with the current number and a comma, and the rest is the queue.
  // Cutting at the first comma lets a row tell a moved queue from a change to the current block
  // alone.
  static Snapshot Of(GameSceneRig& rig) {
    std::string stock = rig.stock().GetSaveData();
    // The previews: everything after the current block's field.
    const auto comma = stock.find(',');
    return {MFSlotController::GetDropCounter(),
            rig.board().Score(),
            rig.stock().BirthCounter(),
            rig.keep().GetSaveData(),
            rig.StockNumber(),
            rig.board().GetSaveData(),
            comma == std::string::npos ? stock : stock.substr(comma + 1)};
  }
};

struct DropCase {
  const char* name;
  const char* from;  // "stock" or "keep"
  const char* to;    // "cell", "keep", "stock" or "nowhere"
  bool keepFilled;   // a 35 waits in the keep slot first
  // Expected changes.
  int dropCounter, birthCounter;
  // keepEmptyAfter is the state after the drop, not a change: StockBackToStock expects true
  // because the keep slot was empty all along.
  bool keepEmptyAfter, stockSlides;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropTable : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropTable, AcceptsAndSetsOffExactlyWhatTheRowSays) {
  const DropCase& c = GetParam();
  GameSceneRig rig(true);
  if (c.keepFilled) {
    rig.keep().SetSaveData(35);
    rig.Frames(2);
  }
  const Snapshot before = Snapshot::Of(rig);
  // Cell rows aim at (1, 1), the cell looked up again below when a placement is expected.
  const engine::Vec2 to = std::string(c.to) == "cell"      ? rig.Point("cell", 1, 1)
                          : std::string(c.to) == "nowhere" ? engine::Vec2{20, 20}
                                                           : rig.Point(c.to);
  // A drag back to where it began leaves the slot and comes back: a drag
  // that never moved would be a click.
  const engine::Vec2 from = rig.Point(c.from);
  const engine::Vec2 away{20, 20};  // empty background
  const bool dragged = std::string(c.from) == c.to ? rig.DragVia(from, away, to)
                                                   : rig.DragVia(from, (from + to) * 0.5f, to);
  EXPECT_TRUE(dragged) << "the block was picked up";
  rig.Settle();
  const Snapshot after = Snapshot::Of(rig);

  EXPECT_EQ(after.dropCounter - before.dropCounter, c.dropCounter);
  EXPECT_EQ(after.birthCounter - before.birthCounter, c.birthCounter);
  // The keep slot's save value is 0 when it holds nothing.
  EXPECT_EQ(after.keep == 0, c.keepEmptyAfter);
  EXPECT_EQ(after.previews != before.previews, c.stockSlides);
  if (c.dropCounter > 0) {
    // The number comes from the earlier snapshot, since by now the source slot has been emptied or
    // refilled. For KeepToCell it is 35, which scores 35 / 10 = 3.
    const int placed = std::string(c.from) == "keep" ? before.keep : before.stockNumber;
    EXPECT_NE(rig.board().BlockAt(1, 1), nullptr);
    EXPECT_EQ(after.score - before.score, placed / 10) << "an empty board divides nothing";
  } else {
    EXPECT_EQ(after.board, before.board) << "nothing reached the board";
    EXPECT_EQ(after.score, before.score);
  }
  EXPECT_FALSE(BlockController::blockBeginDragged) << "no drag is left hanging";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DropTable,
    ::testing::Values(
        // name, from, to, keep filled, drop counter, productions, keep empty, stock slides
        DropCase{"StockToCell", "stock", "cell", false, 1, 1, true, true},
        DropCase{"KeepToCell", "keep", "cell", true, 1, 0, true, false},
        DropCase{"StockToEmptyKeep", "stock", "keep", false, 0, 1, false, true},
        DropCase{"StockToFullKeepIsRefused", "stock", "keep", true, 0, 0, false, false},
        DropCase{"KeepBackToKeep", "keep", "keep", true, 0, 0, false, false},
        DropCase{"StockBackToStock", "stock", "stock", false, 0, 0, true, false},
        DropCase{"KeepToOccupiedStockIsRefused", "keep", "stock", true, 0, 0, false, false},
        DropCase{"StockToNowhereReturns", "stock", "nowhere", false, 0, 0, true, false},
        DropCase{"KeepToNowhereReturns", "keep", "nowhere", true, 0, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// There is no Settle() after the board drop, so the second drag arrives while the stock slot is
// empty. The production count is read after the first drop, so its equality at the end covers the
// rest of the slide.
TEST(DropTable, KeepBlockDroppedIntoTheEmptyStockSlotDuringTheSlideBecomesTheCurrentBlock) {
  GameSceneRig rig(true);
  rig.keep().SetSaveData(35);
  rig.Frames(2);
  rig.DragToCell("stock", 1, 1);
  const int productions = rig.stock().BirthCounter();
  ASSERT_EQ(rig.stock().slot()->block(), nullptr) << "the slide has begun";
  rig.Drag(rig.Point("keep"), rig.Point("stock"));
  rig.Settle();
  EXPECT_EQ(rig.StockNumber(), 35);
  EXPECT_EQ(rig.keep().GetSaveData(), 0);
  EXPECT_EQ(rig.stock().BirthCounter(), productions) << "the slide ended without a new number";
}

// The request is checked without settling first, so it must already be raised when DragToCell
// returns. The check before the drag shows that a new rig starts without one.
TEST(DropTable, BoardDropRequestsASavedStep) {
  GameSceneRig rig(true);
  EXPECT_FALSE(ResumeManager::Instance()->IsUpdateRequested());
  rig.DragToCell("stock", 0, 2);
  EXPECT_TRUE(ResumeManager::Instance()->IsUpdateRequested());
}

}  // namespace
