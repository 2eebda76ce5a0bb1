// Where a dragged block is drawn and which cell takes it: with the mouse the
// block stays under the pointer as it was grabbed, with a finger it shows
// above the finger; either way the highlighted cell is the one the drop goes to.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/GameSceneRig.h"

namespace {

using engine::Vec2;
using game_test::GameSceneRig;

struct Cell {
  int x, y;
  bool operator==(const Cell&) const = default;
};

void PrintTo(const Cell& c, std::ostream* os) { *os << "cell " << c.x << " " << c.y; }

// The board cell whose rectangle holds a screen point, if any.
std::optional<Cell> cellAt(GameSceneRig& rig, Vec2 screen) {
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      if (rig.board().Slot(x, y)->GetComponent<engine::RectTransform>()->ContainsWorldPoint(screen))
        return Cell{x, y};
  return std::nullopt;
}

// The cells showing the hover colour.
std::vector<Cell> highlighted(GameSceneRig& rig) {
  std::vector<Cell> cells;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      const MFSlotController* slot = rig.board().Slot(x, y);
      if (slot->GetComponent<engine::Image>()->color == slot->colorMouseOver)
        cells.push_back({x, y});
    }
  return cells;
}

// Presses at `from` and moves to `to` in steps, one a frame; does not release.
void pressAndMove(GameSceneRig& rig, Vec2 from, Vec2 to, bool touch) {
  test_support::PointerDrag pointer(
      rig.engine(), [&rig] { rig.Frame(); }, touch);
  pointer.Press(from);
  pointer.MoveTo(from, to, 8);
}

void release(GameSceneRig& rig, Vec2 at, bool touch) {
  test_support::PointerDrag(
      rig.engine(), [&rig] { rig.Frame(); }, touch)
      .Release(at);
  rig.Frame();
}

class MouseDragToEachCell : public ::testing::TestWithParam<Cell> {};

TEST_P(MouseDragToEachCell, TheBlocksDrawnCentreTheHighlightAndTheDropAreTheSameCell) {
  const Cell target = GetParam();
  GameSceneRig rig(true);
  BlockController* block = rig.stock().slot()->block();
  ASSERT_NE(block, nullptr);
  // Grabbed off its centre: the block keeps that offset from the pointer.
  const Vec2 grab{22, -17};  // pixels
  const Vec2 cellCentre = rig.Point("cell", target.x, target.y);
  pressAndMove(rig, rig.Point("stock") + grab, cellCentre + grab, false);

  const Vec2 drawn = block->transform()->position().XY();
  EXPECT_NEAR(drawn.x, cellCentre.x, 0.5f);
  EXPECT_NEAR(drawn.y, cellCentre.y, 0.5f);
  EXPECT_EQ(cellAt(rig, drawn), target) << "the block is drawn over the cell";
  EXPECT_EQ(highlighted(rig), std::vector<Cell>{target}) << "only that cell lights up";

  release(rig, cellCentre + grab, false);
  EXPECT_EQ(rig.board().BlockAt(target.x, target.y), block) << "and that cell takes the block";
  EXPECT_EQ(highlighted(rig), std::vector<Cell>{});
}

INSTANTIATE_TEST_SUITE_P(Board, MouseDragToEachCell,
                         ::testing::Values(Cell{0, 0}, Cell{0, 1}, Cell{0, 2}, Cell{1, 0},
                                           Cell{1, 1}, Cell{1, 2}, Cell{2, 0}, Cell{2, 1},
                                           Cell{2, 2}),
                         [](const auto& info) {
                           return "Cell" + std::to_string(info.param.x) +
                                  std::to_string(info.param.y);
                         });

TEST(MouseDrag, TheBlockDoesNotJumpWhenTheDragBegins) {
  GameSceneRig rig(true);
  BlockController* block = rig.stock().slot()->block();
  const Vec2 before = block->transform()->position().XY();
  const Vec2 press = rig.Point("stock") + Vec2{40, 30};
  test_support::PointerDrag pointer(rig.engine(), [&rig] { rig.Frame(); });
  pointer.Press(press);
  pointer.MoveTo(press, press + Vec2{12, 0}, 1);
  ASSERT_EQ(BlockController::blockBeginDragged.Get(), block);
  const Vec2 now = block->transform()->position().XY();
  EXPECT_NEAR(now.x, before.x + 12, 0.5f);
  EXPECT_NEAR(now.y, before.y, 0.5f);
  release(rig, rig.Point("stock"), false);
}

TEST(TouchDrag, TheBlockShowsAboveTheFingerAndTheCellUnderTheFingerTakesIt) {
  GameSceneRig rig(true);
  BlockController* block = rig.stock().slot()->block();
  const Vec2 finger = rig.Point("cell", 2, 1);
  pressAndMove(rig, rig.Point("stock"), finger, true);
  const Vec2 drawn = block->transform()->position().XY();
  EXPECT_NEAR(drawn.x, finger.x + BlockController::sGrabPosOffset.x, 0.5f);
  EXPECT_NEAR(drawn.y, finger.y + BlockController::sGrabPosOffset.y, 0.5f);
  EXPECT_EQ(highlighted(rig), (std::vector<Cell>{{2, 1}})) << "the cell under the finger";
  release(rig, finger, true);
  EXPECT_EQ(rig.board().BlockAt(2, 1), block);
}

// A slot knows its block by what it is, not by the name the template gave its object.
TEST(SlotBlock, ABlockIsFoundWhateverItsObjectIsNamedAndANamesakeIsNoBlock) {
  GameSceneRig rig(true);
  BlockController* block = rig.stock().slot()->block();
  ASSERT_NE(block, nullptr);
  block->gameObject()->SetName("Seven");
  EXPECT_EQ(rig.stock().slot()->block(), block);

  MFSlotController* cell = rig.board().Slot(1, 1);
  engine::CreateGameObject("Block(Clone)", cell->transform());
  EXPECT_EQ(cell->block(), nullptr) << "an object named like a block holds none";
  rig.DragToCell("stock", 1, 1);
  EXPECT_EQ(rig.board().BlockAt(1, 1), block) << "and the cell still takes a real one";
}

}  // namespace
