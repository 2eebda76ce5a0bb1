/*
 * Plays the board scene with pointer drags and compares the save text, score, drop counter and
 * state afterwards. In the save text each of the nine cells ends with a comma, and the cell (x, y)
 * is field 3x + y counted from zero. Boards and stocks are loaded as text and given a frame or two
 * before they are used. Settle lets a move finish before its result is read.
 */
#include <gtest/gtest.h>

#include "board/rules/BoardGrid.h"
#include "pn/scene/ProgressBarCommonDialog.h"
#include "pn/translate/TranslateManager.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

// The rig is built without the finished-tutorial flag here, so the stock opens with the tutorial's
// 24. The 5 left in field 5 is the cell (1, 2), and the counter shows that the opening takes four
// placements.
TEST(BoardPlay, TutorialOpeningChainsToASingleFiveAndScores63) {
  GameSceneRig rig;
  EXPECT_EQ(rig.StockNumber(), 24);
  ASSERT_TRUE(rig.PlayTutorial());
  rig.Settle();
  EXPECT_EQ(rig.board().GetSaveData(), ",,,,,5,,,,");
  EXPECT_EQ(rig.board().Score(), 63);
  EXPECT_EQ(MFSlotController::GetDropCounter(), 4);
}

TEST(BoardPlay, DropOnOccupiedCellIsRefusedAndTheBlockReturns) {
  GameSceneRig rig(true);
  rig.DragToCell("stock", 0, 0);
  rig.Settle();
  // The first drop has already changed the counter, score and texts, so these copies are taken
  // after it; the refused drop must leave all four as they are.
  const int counter = MFSlotController::GetDropCounter();
  const int score = rig.board().Score();
  const std::string board = rig.board().GetSaveData();
  const std::string stockText = rig.stock().GetSaveData();
  rig.DragToCell("stock", 0, 0);
  rig.Settle();
  EXPECT_EQ(MFSlotController::GetDropCounter(), counter);
  EXPECT_EQ(rig.board().Score(), score);
  EXPECT_EQ(rig.board().GetSaveData(), board);
  EXPECT_EQ(rig.stock().GetSaveData(), stockText) << "the block went back and nothing slid";
}

TEST(BoardPlay, KeepSlotParksTheStockBlockWithoutCountingAndPlacesLaterWithScore) {
  GameSceneRig rig(true);
  const int first = rig.StockNumber();
  rig.Drag(rig.Point("stock"), rig.Point("keep"));
  rig.Settle();
  EXPECT_EQ(rig.keep().GetSaveData(), first);
  EXPECT_EQ(MFSlotController::GetDropCounter(), 0);
  EXPECT_EQ(rig.board().Score(), 0);
  EXPECT_NE(rig.StockNumber(), 0) << "the stock brought its next block";

  rig.DragToCell("keep", 2, 2);
  rig.Settle();
  EXPECT_EQ(rig.keep().GetSaveData(), 0);
  EXPECT_EQ(MFSlotController::GetDropCounter(), 1);
  // Only the placement scores, since the board was empty and nothing could divide. The division
  // drops the remainder: a 24 would score 2 and a number below 10 would score 0.
  EXPECT_EQ(rig.board().Score(), first / 10);
}

TEST(BoardPlay, FullBoardEndsTheGameOneSecondAfterTheLastDrop) {
  GameSceneRig rig(true);
  // Eight primes that divide nothing, with the ninth cell open.
  rig.board().SetSaveData("11,13,17,19,23,29,31,37,,");
  rig.Frames(2);
  // The stock holds primes as well, so the 41 dropped on the ninth cell neither divides a
  // neighbour nor is divided, and the board stays full.
  rig.stock().SetSaveData("41,43,47,53,59,61,67,71,73,79,83,89,97,101,103,");
  rig.Frames(1);
  rig.DragToCell("stock", 2, 2);
  const float dropTime = SlotController::lastDroppedTime;
  rig.Frames(3);
  EXPECT_EQ(rig.board().GetSaveData(), "11,13,17,19,23,29,31,37,41,");
  EXPECT_NE(rig.flow().State(), GameSceneManager::eStateResult);
  // Elapsed time is tested before each frame, so the result state is ruled out at every step up to
  // and including one second. The frame that passes the limit ends the loop, and the end is
  // required only two frames later.
  while (engine::Time::time() - dropTime <= 1.0f) {
    EXPECT_NE(rig.board().State(), MainFieldController::eStateResult);
    rig.Frame();
  }
  rig.Frames(2);
  EXPECT_EQ(rig.board().State(), MainFieldController::eStateResult);
  // The game flow took the end: a first end offers the back steps.
  EXPECT_EQ(PN::Scene::ProgressBarCommonDialog::Instance()->Message(),
            PN::Translate::TranslateManager::Instance().GetText("2300"));
}

TEST(BoardPlay, HoverOverEmptyCellColoursTheBlocksTheDraggedNumberWouldDivide) {
  GameSceneRig rig(true);
  // The 12 lies at (0, 0) and the 7 at (1, 0). A 4 held over (0, 1) touches the 12, which it
  // divides, while the 7 is neither beside that cell nor divisible by 4, so it keeps its normal
  // colour.
  rig.board().SetSaveData("12,,,7,,,,,,");
  rig.stock().SetSaveData("4,5,6,7,8,9,10,12,14,15,16,18,20,21,22,");
  rig.Frames(2);
  const engine::Vec2 from = rig.Point("stock");
  const engine::Vec2 over = rig.Point("cell", 0, 1);  // beside the 12 at (0,0)
  test_support::PointerDrag pointer(rig.engine(), [&rig] { rig.Frame(); });
  pointer.Press(from);
  pointer.MoveTo(from, over, 6);
  // The grab offset puts the block above the finger; the pointer is what hovers.
  auto faceOf = [&](int x, int y) {
    return rig.board()
        .BlockAt(x, y)
        ->gameObject()
        ->transform()
        ->Find("Face")
        ->gameObject()
        ->GetComponent<engine::Image>()
        ->color;
  };
  EXPECT_EQ(faceOf(0, 0), BlockController::colorDividable());
  EXPECT_EQ(faceOf(1, 0), BlockController::colorDrop());
  pointer.MoveTo(over, rig.Point("keep"), 1);
  EXPECT_EQ(faceOf(0, 0), BlockController::colorDrop()) << "leaving the cell clears the colours";
  pointer.Release(rig.Point("keep"));
  rig.Frame();
}

TEST(BoardPlay, BoardSaveTextRoundTripsThroughTheComponents) {
  GameSceneRig rig(true);
  rig.board().SetSaveData("4,,,,,12,,,,");
  rig.Frames(2);
  EXPECT_EQ(rig.board().GetSaveData(), "4,,,,,12,,,,");
  // A block loaded onto the board is fixed in its cell, unlike the one waiting in the stock.
  EXPECT_FALSE(rig.board().BlockAt(0, 0)->IsDraggable());
  rig.board().SetSaveData(MainFieldController::GetClearSaveDataStr());
  rig.Frames(1);
  EXPECT_EQ(rig.board().GetSaveData(), MainFieldController::GetClearSaveDataStr());
}

TEST(BoardPlay, MalformedBoardTextKeepsWhatCanBeRead) {
  GameSceneRig rig(true);
  // Field by field: 4 is kept, x is no number, 1 is not kept as a block, 99999999999 is beyond a
  // 32-bit int, the fifth is empty and 12 lands in field 5. The three fields missing at the end
  // read as empty cells.
  rig.board().SetSaveData("4,x,1,99999999999,,12");
  rig.Frames(2);
  EXPECT_EQ(rig.board().GetSaveData(), "4,,,,,12,,,,");
}

TEST(BoardPlay, NewGameEmptiesEverythingAndRefillsTheStock) {
  GameSceneRig rig(true);
  rig.DragToCell("stock", 1, 1);
  rig.Settle();
  rig.Drag(rig.Point("stock"), rig.Point("keep"));
  rig.Settle();
  // The pause menu's restart.
  ASSERT_TRUE(rig.Click("PauseButtonRoot"));
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("MenuRestartButton"));
  ASSERT_TRUE(rig.UntilState(GameSceneManager::eStateGame, 3));
  rig.Settle();
  EXPECT_EQ(rig.board().GetSaveData(), MainFieldController::GetClearSaveDataStr());
  EXPECT_EQ(rig.board().Score(), 0);
  EXPECT_EQ(rig.keep().GetSaveData(), 0);
  // A full stock text has fifteen numbers, so this is the count of one fresh refill, not one
  // carried on from the game before.
  EXPECT_EQ(rig.stock().BirthCounter(), 15);
  EXPECT_TRUE(rig.board().IsStableIdle());
  EXPECT_EQ(MFSlotController::GetDropCounter(), 0);
}

}  // namespace

namespace {

TEST(BoardPlay, WatchdogReturnsADraggedBlockOnceNoTouchIsSeenForFiveFrames) {
  game_test::GameSceneRig rig(true);
  const engine::Vec2 from = rig.Point("stock");
  test_support::PointerDrag pointer(rig.engine(), [&rig] { rig.Frame(); });
  pointer.Press(from);
  pointer.MoveTo(from, from + engine::Vec2{0, 240}, 4);
  ASSERT_TRUE(BlockController::blockBeginDragged);
  // The platform lost the touch without telling us (no release arrives).
  engine::Input::Reset();
  // These four frames and the single one below make exactly five without a touch, so a watchdog
  // that fires a frame early or late fails one of the two checks.
  rig.Frames(4);
  EXPECT_TRUE(BlockController::blockBeginDragged) << "four frames are not enough";
  rig.Frame();
  EXPECT_FALSE(BlockController::blockBeginDragged);
  EXPECT_NE(rig.StockNumber(), 0) << "the block is back in the stock slot";
}

}  // namespace
