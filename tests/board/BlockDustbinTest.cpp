/*
 * Runs a block through the dustbin and back, and a divided block through its removal, by stepping
 * the scene frame by frame. Both trips take time, so each test looks at the block before and after
 * the wait ends. Ref handles show whether the block still exists, which a raw pointer cannot tell.
 */
#include <gtest/gtest.h>

#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

// Starts a drag of the stock block and leaves the pointer held over empty space.
BlockController* grabStockBlock(GameSceneRig& rig, engine::Vec2 to) {
  const engine::Vec2 from = rig.Point("stock");
  // The drag outlives this helper because no release is queued; the caller has to end it with a
  // PointerUp.
  test_support::PointerDrag pointer(rig.engine(), [&rig] { rig.Frame(); });
  pointer.Press(from);
  pointer.MoveTo(from, to, 6);
  return BlockController::blockBeginDragged.Get();
}

TEST(BlockDustbin, BlockTravelsInShrinksToNothingAndComesBackToItsSlotOnDecline) {
  GameSceneRig rig(true);
  const engine::Vec2 bin{270, 200};  // empty space between the stock and the keep slot
  BlockController* block = grabStockBlock(rig, bin);
  ASSERT_NE(block, nullptr);
  engine::Ref<BlockController> ref(block);
  // What the dustbin slot does with a block dropped on it.
  BlockController::blockInDustbin = block;
  block->GoToDustbin({bin.x, bin.y, 0});
  rig.engine().QueueInput({.type = engine::InputEvent::Type::PointerUp, .position = bin});
  rig.Frame();
  EXPECT_EQ(block->transform()->parent()->gameObject()->name(), "Canvas")
      << "a block in the dustbin does not go back at the end of the drag";

  rig.Seconds(2);
  ASSERT_TRUE(ref);
  EXPECT_EQ(block->GetState(), BlockController::cState_DustbinIdle);
  EXPECT_EQ(block->transform()->localScale().x, 0.0f);
  EXPECT_NEAR(block->transform()->position().x, bin.x, 0.5f);

  int called = 0;
  block->BackFromDustbin([&called] { ++called; });
  rig.Frames(5);
  EXPECT_EQ(called, 0) << "the callback waits for the end of the trip";
  rig.Seconds(3);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(block->GetState(), BlockController::cState_Idle);
  EXPECT_EQ(rig.stock().slot()->block(), block);
  EXPECT_EQ(block->transform()->localScale().x, 1.0f);
  EXPECT_EQ(block->transform()->localPosition(), (engine::Vec3{0, 0, 0}));
  // This pointer is static, so it is cleared here instead of being left on a block of this rig's
  // scene.
  BlockController::blockInDustbin = nullptr;
}

TEST(BlockDustbin, DividingBlockReachingOneHidesAtOnceAndIsRemovedAfterTheWait) {
  GameSceneRig rig(true);
  rig.board().SetSaveData("7,,,,,,,,,");
  rig.Frames(2);
  BlockController* seven = rig.board().BlockAt(0, 0);
  engine::Ref<BlockController> ref(seven);
  seven->RequestDisappear();
  rig.Frame();
  EXPECT_TRUE(seven->IsBeingDivided());
  EXPECT_EQ(seven->number, 1);
  rig.Frame();
  auto* face = seven->transform()->Find("Face")->gameObject()->GetComponent<engine::Image>();
  EXPECT_FALSE(face->enabled()) << "hidden while it waits to vanish";
  // 0.8 s, even with the frame before it, stays short of 0.9 s; another 0.3 s brings the wait to
  // about 1.1 s.
  rig.Seconds(0.8);
  EXPECT_TRUE(ref);
  rig.Seconds(0.3);
  EXPECT_FALSE(ref) << "removed once 0.9 s have passed";
}

}  // namespace
