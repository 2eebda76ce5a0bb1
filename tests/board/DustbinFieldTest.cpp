// The dustbin panel: when it slides in and out (the placements since the game
// began or the last throw, and the network where a throw plays an advert), and
// when it takes drops.
#include <gtest/gtest.h>

#include "board/DustbinFieldController.h"
#include "engine/ui/CanvasGroup.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

DustbinFieldController& dustbin() { return *DustbinFieldController::Instance(); }
// The canvas group's raycast flag decides whether the pointer can hit the panel, and so whether a
// block can be dropped on it.
bool takesDrops() { return dustbin().GetComponent<engine::CanvasGroup>()->blocksRaycasts; }
float panelX() { return dustbin().transform()->localPosition().x; }

// Places one block on the first empty cell of the board.
void placeOne(GameSceneRig& rig) {
  // Cells are tried in save text order. On a full board nothing is dropped and the counter stays
  // put, so callers need a free cell.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      if (!rig.board().BlockAt(x, y)) {
        rig.DragToCell("stock", x, y);
        rig.Settle();
        return;
      }
}

TEST(DustbinField, SlidesInAtThe30thPlacementAndTakesDropsOnlyOnceFullyIn) {
  GameSceneRig rig(true);
  rig.board().SetSaveData("11,13,17,,,,,,,");
  // Two placements follow: the first makes 29 and must leave the panel hidden, the second makes 30
  // and starts the slide.
  MFSlotController::SetDropCounter(28);
  placeOne(rig);
  rig.Frames(30);
  EXPECT_EQ(dustbin().Visibility(), "hidden");
  EXPECT_FLOAT_EQ(panelX(), dustbin().disappearX);

  placeOne(rig);
  ASSERT_EQ(MFSlotController::GetDropCounter(), 30);
  rig.Frame();
  int frames = 0;
  // isAppearing() turns true only when the panel is fully in; during the slide it is false while
  // Visibility() says "appearing". The cap of 300 frames keeps a panel that never arrives from
  // hanging the test.
  while (!dustbin().isAppearing() && frames < 300) {
    EXPECT_EQ(dustbin().Visibility(), "appearing");
    EXPECT_FALSE(takesDrops()) << "while sliding in";
    rig.Frame();
    ++frames;
  }
  EXPECT_GT(frames, 10) << "a slide, not a jump";
  EXPECT_EQ(dustbin().Visibility(), "shown");
  EXPECT_TRUE(takesDrops());
  EXPECT_FLOAT_EQ(panelX(), dustbin().appearX);
}

// A platform where a throw into the dustbin plays an advert.
class AdvertPlatform : public engine::HeadlessPlatform {
 public:
  bool PlaysAdverts() const override { return true; }
};

TEST(DustbinField, WhereAdvertsPlayANetworkLossSlidesItOutAndItsReturnBringsItBack) {
  // Declared before the rig so that it is destroyed after it, as the rig is handed a pointer to
  // it.
  AdvertPlatform platform;
  GameSceneRig rig(true, 7, 540, 960, &platform);
  MFSlotController::SetDropCounter(30);
  rig.Seconds(2);
  ASSERT_TRUE(dustbin().isAppearing());
  platform.SetNetworkReachableOverride(false);
  rig.Frame();
  // One frame is enough to stop the drops, while the slide out is given two seconds before its
  // position is checked.
  EXPECT_FALSE(dustbin().isAppearing());
  EXPECT_FALSE(takesDrops()) << "at once";
  rig.Seconds(2);
  EXPECT_FLOAT_EQ(panelX(), dustbin().disappearX);
  platform.SetNetworkReachableOverride(true);
  rig.Seconds(2);
  EXPECT_TRUE(dustbin().isAppearing());
}

TEST(DustbinField, WhereNoAdvertPlaysItComesAndStaysWithoutANetwork) {
  GameSceneRig rig(true);
  ASSERT_FALSE(rig.platform().PlaysAdverts());
  rig.platform().SetNetworkReachableOverride(false);
  MFSlotController::SetDropCounter(29);
  rig.Seconds(2);
  EXPECT_EQ(dustbin().Visibility(), "hidden") << "not before its placement";
  MFSlotController::SetDropCounter(30);
  rig.Seconds(2);
  EXPECT_EQ(dustbin().Visibility(), "shown");
  EXPECT_TRUE(takesDrops());
}

TEST(DustbinField, AfterAThrowAt37ItComesBackAtThe87thPlacement) {
  GameSceneRig rig(true);
  MFSlotController::SetDropCounter(37);
  // The next threshold here is the counter plus 50, 37 + 50 = 87. Without it the counter would
  // still be past the first threshold of 30.
  dustbin().ChangeToNextDustbinCount();
  dustbin().Disappear();
  EXPECT_EQ(dustbin().NextDustbinEnableCount(), 87);
  MFSlotController::SetDropCounter(86);
  rig.Seconds(2);
  EXPECT_EQ(dustbin().Visibility(), "hidden");
  MFSlotController::SetDropCounter(87);
  rig.Seconds(2);
  EXPECT_EQ(dustbin().Visibility(), "shown");
}

TEST(DustbinField, ResetParamsHidesItAtOnceWithTheFirstThreshold) {
  GameSceneRig rig(true);
  MFSlotController::SetDropCounter(60);
  rig.Seconds(2);
  // 77 differs from the starting 30, so the last check proves that the reset restored the
  // threshold.
  dustbin().SetNextDustbinEnableCount(77);
  // No frame runs between the reset and the checks, so the panel has to jump to its hidden place
  // without sliding.
  dustbin().ResetParams();
  EXPECT_FALSE(dustbin().isAppearing());
  EXPECT_FALSE(takesDrops());
  EXPECT_FLOAT_EQ(panelX(), dustbin().disappearX);
  EXPECT_EQ(dustbin().NextDustbinEnableCount(), 30);
}

}  // namespace
