// The keyboard on the game's buttons: Tab and the arrows move a ring between
// what a player could press, Enter presses the ringed button through the
// event system, the mouse hides the ring; over a game under play Tab reaches
// the game's own buttons and an arrow hands the keys back to the board.
#include <gtest/gtest.h>

#include <string>

#include "app/StateReport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameSceneManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "scene/keyboard/FocusRing.h"
#include "support/GameSceneRig.h"

namespace {

using engine::KeyCode;
using game_test::GameSceneRig;
using G = GameSceneManager;

class KeyFocus : public ::testing::Test {
 protected:
  // The ringed button's name, "" for none.
  std::string focus() {
    const auto state = app::StateReport::Build(rig.engine().scene());
    return state.at("focus").is_null() ? "" : state.at("focus").get<std::string>();
  }
  nlohmann::json keyboard() { return app::StateReport::Build(rig.engine().scene()).at("keyboard"); }
  void UntilMenuOpen() {
    ASSERT_TRUE(rig.Until([] {
      auto* menu = engine::Scene::Current()->Find("Menu");
      auto* slide = menu ? menu->GetComponent<PN::Scene::SlideInSceneObjController>() : nullptr;
      return slide && slide->IsFinishSlideIn();
    }));
  }

  GameSceneRig rig{true};
};

TEST_F(KeyFocus, InPlayTabRingsTheGamesButtonsInTurnThenNoneAndAnArrowHandsTheKeysBack) {
  ASSERT_EQ(rig.flow().State(), G::eStateGame);
  EXPECT_EQ(focus(), "") << "no ring before a key";
  const struct {
    KeyCode key;
    bool shift;
    const char* ringed;
  } steps[] = {
      {KeyCode::Tab, false, "PauseButtonRoot"},  // top left first
      {KeyCode::Tab, false, "SoundButton"},      // then top right
      {KeyCode::Tab, false, ""},                 // then the board's turn
      {KeyCode::Tab, true, "SoundButton"},       // Shift+Tab goes back
      {KeyCode::Tab, true, "PauseButtonRoot"},
  };
  for (const auto& s : steps) {
    rig.Key(s.key, s.shift);
    EXPECT_EQ(focus(), s.ringed) << (s.shift ? "shift+tab" : "tab");
  }
  rig.Key(KeyCode::Right);
  EXPECT_EQ(focus(), "") << "an arrow gives the keys back to the board";
  EXPECT_EQ(keyboard().at("shown"), true) << "whose cursor shows";
  rig.Key(KeyCode::Tab);
  rig.Key(KeyCode::Digit5);
  EXPECT_EQ(focus(), "") << "and so does a digit";
  EXPECT_EQ(keyboard().at("cursor"), (nlohmann::json{1, 1}));
  EXPECT_EQ(rig.flow().State(), G::eStateGame) << "nothing was pressed";
}

TEST_F(KeyFocus,
       EnterOnThePauseButtonOpensTheMenuRingedOnResumeWhereArrowsAndTabMoveAndEnterPresses) {
  rig.Key(KeyCode::Tab);
  ASSERT_EQ(focus(), "PauseButtonRoot");
  rig.Key(KeyCode::Return);
  rig.Frames(2);  // the press and the release of the click
  EXPECT_EQ(rig.flow().State(), G::eStateMenu) << "Enter pressed the pause button";
  UntilMenuOpen();
  EXPECT_EQ(focus(), "MenuResumeButton") << "the ring moves on to the menu's default button";

  // The ring is drawn round the ringed button, as its last child.
  engine::GameObject* ring = rig.engine().scene().Find("KeyFocusRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeInHierarchy());
  EXPECT_EQ(ring->transform()->parent()->gameObject()->name(), "MenuResumeButton");
  const auto* button =
      ring->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>();
  const auto& r = *ring->GetComponent<scene::FocusRing>();
  EXPECT_EQ(ring->GetComponent<engine::RectTransform>()->sizeDelta.x,
            button->Size().x + 2 * (r.gap + r.thickness));

  const struct {
    KeyCode key;
    bool shift;
    const char* ringed;
  } steps[] = {
      {KeyCode::Down, false, "MenuRestartButton"},
      {KeyCode::Down, false, "MenuSettingsButton"},
      {KeyCode::Down, false, "MenuSettingsButton"},  // nothing further down: it stays
      {KeyCode::Up, false, "MenuRestartButton"},
      {KeyCode::Up, false, "MenuResumeButton"},
      {KeyCode::Tab, false, "MenuRestartButton"},
      {KeyCode::Tab, false, "MenuSettingsButton"},
      // Past the last, round to the first (the sound switch lies under the menu's dim layer).
      {KeyCode::Tab, false, "MenuResumeButton"},
      {KeyCode::Tab, true, "MenuSettingsButton"},  // before the first, round to the last
      {KeyCode::Up, false, "MenuRestartButton"},
      {KeyCode::Up, false, "MenuResumeButton"},
  };
  for (const auto& s : steps) {
    rig.Key(s.key, s.shift);
    EXPECT_EQ(focus(), s.ringed);
  }
  EXPECT_EQ(rig.flow().State(), G::eStateMenu) << "moving presses nothing";
  rig.Key(KeyCode::Space);
  rig.Frames(2);
  EXPECT_NE(rig.flow().State(), G::eStateMenu) << "Space pressed Resume";
  EXPECT_TRUE(rig.UntilState(G::eStateGame, 5));
  EXPECT_EQ(focus(), "") << "back over the board the ring goes";
}

TEST_F(KeyFocus, TheMouseHidesTheRingAndTheFirstKeyAfterOnlyShowsItAgain) {
  ASSERT_TRUE(rig.Click("PauseButtonRoot"));
  UntilMenuOpen();
  EXPECT_EQ(focus(), "") << "opened with the mouse: no ring";
  rig.Key(KeyCode::Down);
  EXPECT_EQ(focus(), "MenuResumeButton") << "the first key shows the ring on the default button";
  rig.Key(KeyCode::Down);
  EXPECT_EQ(focus(), "MenuRestartButton");

  // A press of the mouse on the menu's card, beside its buttons.
  ASSERT_TRUE(rig.Click("MenuTitle"));
  EXPECT_EQ(focus(), "");
  rig.Key(KeyCode::Return);
  EXPECT_EQ(focus(), "MenuResumeButton") << "Enter with no ring shows it, pressing nothing";
  rig.Frames(3);
  EXPECT_EQ(rig.flow().State(), G::eStateMenu);
}

}  // namespace

namespace {

// The keys on the title: shown for the first seconds each time the title comes up.
TEST(TitleKeyHints, ShowForEightSecondsThenFadeAndShowAgainWhenTheTitleComesBack) {
  auto prefs = GameSceneRig::PastTheTutorial();
  GameSceneRig rig(*prefs, 3);
  ASSERT_TRUE(rig.UntilState(G::eStateTitle, 5));
  engine::GameObject* hints = rig.engine().scene().Find("TitleKeyHints");
  ASSERT_NE(hints, nullptr);
  const auto alpha = [hints] { return hints->GetComponent<engine::CanvasGroup>()->alpha; };
  rig.Seconds(4);
  EXPECT_EQ(alpha(), 1.0f);
  rig.Seconds(5.5);
  EXPECT_EQ(alpha(), 0.0f) << "gone after eight seconds and a one-second fade";

  rig.StartFromTitle("NormalModeButton");
  ASSERT_TRUE(rig.Click("PauseButtonRoot"));
  rig.Seconds(1);
  rig.flow().GoToTitle();
  ASSERT_TRUE(rig.UntilState(G::eStateTitle, 5));
  rig.Seconds(1);
  EXPECT_EQ(alpha(), 1.0f) << "the title came back: the keys show again";
}

}  // namespace
