// Keyboard play keeps its place: the first key only shows the board's cursor, the ring stays
// on the board through a drop that divides (no key then presses a button of the game's), the
// mouse hides the cursor until the next key, and a panel that comes by itself (an offer, the
// result) waits for a key before it shows the ring, so a key meant for the board presses none
// of its buttons.
#include <gtest/gtest.h>

#include <string>

#include "board/MFSlotController.h"
#include "engine/core/PointerGesture.h"
#include "engine/scene/Scene.h"
#include "scene/keyboard/FocusRing.h"
#include "scene/keyboard/KeyScreens.h"

namespace {

using engine::KeyCode;
using key_screens::G;
using key_screens::GameSceneRig;

bool dragging(GameSceneRig& rig) { return key_screens::Keyboard(rig).at("dragging").get<bool>(); }

// Frames until a keyboard drag under way has ended and the board has settled.
void settleKeys(GameSceneRig& rig) {
  rig.Until([&] { return !dragging(rig); }, 2);
  rig.Settle();
}

nlohmann::json cell(int x, int y) { return nlohmann::json{x, y}; }

// The board cursor's ring, shown or not.
engine::GameObject* cursorRing() {
  for (scene::FocusRing* r : engine::Scene::Current()->FindObjectsOfTypeAll<scene::FocusRing>())
    if (r->gameObject()->name() == "KeyboardCursor") return r->gameObject();
  return nullptr;
}

TEST(KeyboardPlay, TheFirstKeyOnlyShowsTheCursorAndTheNextSpaceDropsOnItsCell) {
  const struct {
    KeyCode first;
    int x, y;  // where the cursor shows
  } cases[] = {
      {KeyCode::Space, 1, 1},                           // on the middle cell
      {KeyCode::Return, 1, 1}, {KeyCode::Right, 1, 1},  // an arrow does not move it yet
      {KeyCode::Digit7, 0, 0},                          // a digit puts it on its cell
      {KeyCode::Digit3, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.first));
    GameSceneRig rig(true);
    ASSERT_FALSE(key_screens::Keyboard(rig).at("shown").get<bool>());
    rig.Key(c.first);
    rig.Frames(20);  // as long as a drop would take
    EXPECT_EQ(MFSlotController::GetDropCounter(), 0) << "nothing dropped";
    EXPECT_EQ(rig.board().GetSaveData(), ",,,,,,,,,");
    EXPECT_FALSE(dragging(rig));
    EXPECT_TRUE(key_screens::Keyboard(rig).at("shown").get<bool>());
    EXPECT_EQ(key_screens::Keyboard(rig).at("cursor"), cell(c.x, c.y));
    ASSERT_NE(cursorRing(), nullptr);
    EXPECT_TRUE(cursorRing()->activeInHierarchy());
    EXPECT_EQ(cursorRing()->transform()->parent()->gameObject()->name(),
              "Slot-" + std::to_string(c.x) + "-" + std::to_string(c.y));

    rig.Key(KeyCode::Space);
    settleKeys(rig);
    EXPECT_EQ(MFSlotController::GetDropCounter(), 1);
    EXPECT_NE(rig.board().BlockAt(c.x, c.y), nullptr) << "dropped on the cursor's cell";
  }
}

TEST(KeyboardPlay, TheRingStaysOnTheBoardThroughADropThatDividesAndNoKeyThenPressesAButton) {
  GameSceneRig rig(true);
  // A 3 dropped beside a 9 that sits beside a 6 and a 10: three chained passes.
  rig.board().SetSaveData("9,6,10,,,,,,,");
  rig.stock().SetSaveData("3,4,6,8,9,10,12,14,15,16,18,20,21,22,24,");
  rig.Frames(2);
  rig.Settle();
  rig.Key(KeyCode::Digit4);  // cell (1, 0), under the 9
  rig.Key(KeyCode::Space);
  ASSERT_TRUE(rig.Until([&] { return rig.board().currCombo() > 0; }, 2)) << "a chain began";
  int frames = 0;
  while (!(rig.board().IsStableIdle() && rig.stock().IsStable()) && frames < 600) {
    // Keys the player goes on pressing meanwhile, as a player would.
    if (frames % 20 == 5) rig.Key(KeyCode::Space);
    if (frames % 20 == 15) rig.Key(KeyCode::Digit4);
    rig.Frame();
    frames += 1;
    ASSERT_EQ(key_screens::Focus(rig), "") << "frame " << frames << ": no button is ringed";
    ASSERT_TRUE(key_screens::Keyboard(rig).at("shown").get<bool>()) << "frame " << frames;
    ASSERT_TRUE(cursorRing()->activeInHierarchy()) << "frame " << frames;
    ASSERT_EQ(rig.flow().State(), G::eStateGame) << "frame " << frames << ": no panel opened";
  }
  settleKeys(rig);
  EXPECT_EQ(key_screens::Focus(rig), "");
  EXPECT_EQ(key_screens::Keyboard(rig).at("cursor"), cell(1, 0));
  EXPECT_FALSE(key_screens::Open("Menu"));
  // And the next drop goes on the board.
  const int drops = MFSlotController::GetDropCounter();
  ASSERT_EQ(rig.board().BlockAt(2, 0), nullptr);
  rig.Key(KeyCode::Digit1);  // the bottom left cell, empty
  rig.Key(KeyCode::Space);
  settleKeys(rig);
  EXPECT_EQ(MFSlotController::GetDropCounter(), drops + 1);
  EXPECT_NE(rig.board().BlockAt(2, 0), nullptr);
}

TEST(KeyboardPlay, TheMouseHidesTheCursorAndTheNextKeyOnlyShowsItAgain) {
  GameSceneRig rig(true);
  rig.Key(KeyCode::Digit5);
  ASSERT_TRUE(cursorRing()->activeInHierarchy());
  rig.DragToCell("stock", 0, 0);  // the mouse
  rig.Settle();
  EXPECT_FALSE(key_screens::Keyboard(rig).at("shown").get<bool>());
  EXPECT_FALSE(cursorRing()->activeInHierarchy()) << "hidden while the mouse plays";
  rig.Key(KeyCode::Space);
  rig.Frames(20);
  EXPECT_EQ(MFSlotController::GetDropCounter(), 1) << "the first key after only shows it";
  EXPECT_TRUE(cursorRing()->activeInHierarchy());
  EXPECT_EQ(key_screens::Keyboard(rig).at("cursor"), cell(1, 1)) << "where it was";
  rig.Key(KeyCode::Space);
  settleKeys(rig);
  EXPECT_EQ(MFSlotController::GetDropCounter(), 2);
  EXPECT_NE(rig.board().BlockAt(1, 1), nullptr);

  // The focus ring too: Tab rings the pause button, a press of the mouse takes it away.
  rig.Key(KeyCode::Tab);
  ASSERT_EQ(key_screens::Focus(rig), "PauseButtonRoot");
  engine::PointerGesture::Click(rig.Point("keep")).Run(rig.engine(), [&] { rig.Frame(); });
  EXPECT_EQ(key_screens::Focus(rig), "");
  EXPECT_EQ(rig.flow().State(), G::eStateGame);
}

TEST(KeyboardPlay, APanelThatComesByItselfWaitsForAKeyBeforeItShowsTheRing) {
  GameSceneRig rig(true);
  rig.Key(KeyCode::Digit1);
  rig.Key(KeyCode::Space);
  settleKeys(rig);
  ASSERT_EQ(MFSlotController::GetDropCounter(), 1);
  // The board fills: the back-step offer comes a second later, while the keys play.
  rig.board().SetSaveData(key_screens::cFullBoard);
  ASSERT_TRUE(key_screens::UntilReady(rig, "TimedDialog"));
  rig.Seconds(0.5);
  EXPECT_EQ(key_screens::Focus(rig), "") << "no ring until a key comes";
  rig.Key(KeyCode::Space);  // meant for the board: it only shows the ring
  rig.Frames(3);
  EXPECT_EQ(key_screens::Focus(rig), "TimedNoButton") << "on the answer that changes nothing";
  EXPECT_TRUE(key_screens::Open("TimedDialog")) << "nothing was pressed";
  // Its bar runs out: the result comes by itself.
  ASSERT_TRUE(rig.UntilState(G::eStateResult, 20));
  ASSERT_TRUE(key_screens::UntilReady(rig, "Result"));
  rig.Seconds(1);
  EXPECT_EQ(key_screens::Focus(rig), "") << "no ring on the result until a key comes";
  rig.Key(KeyCode::Space);
  rig.Seconds(1);
  EXPECT_EQ(rig.flow().State(), G::eStateResult) << "no try again from one key";
  EXPECT_EQ(key_screens::Focus(rig), "TryAgainButton");
  rig.Key(KeyCode::Space);
  EXPECT_TRUE(rig.UntilState(G::eStateGame, 3));
}

// A button pressed from the keyboard that opens a panel, or Escape that closes one, leaves the
// keys on the buttons: what comes next is ringed at once, on its default button.
TEST(KeyboardPlay, APanelOpenedOrUncoveredByAKeyIsRingedAtOnce) {
  GameSceneRig rig(true);
  rig.Key(KeyCode::Tab);
  ASSERT_EQ(key_screens::Focus(rig), "PauseButtonRoot");
  rig.Key(KeyCode::Return);
  ASSERT_TRUE(key_screens::UntilReady(rig, "Menu"));
  rig.Frames(2);
  EXPECT_EQ(key_screens::Focus(rig), "MenuResumeButton");
  rig.Key(KeyCode::Down);
  rig.Key(KeyCode::Down);
  ASSERT_EQ(key_screens::Focus(rig), "MenuSettingsButton");
  rig.Key(KeyCode::Return);
  ASSERT_TRUE(key_screens::UntilReady(rig, "Settings"));
  rig.Frames(2);
  EXPECT_EQ(key_screens::Focus(rig), "SettingsSoundOn");
  rig.BackKey();
  ASSERT_TRUE(key_screens::UntilClosed(rig, "Settings"));
  rig.Frames(2);
  EXPECT_EQ(key_screens::Focus(rig), "MenuResumeButton") << "the menu under it, ringed again";
  // The mouse closes it instead: the game's board comes back with no ring.
  ASSERT_TRUE(rig.Click("MenuResumeButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  EXPECT_EQ(key_screens::Focus(rig), "");
}

}  // namespace
