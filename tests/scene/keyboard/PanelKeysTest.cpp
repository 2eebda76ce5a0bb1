// Escape closes the topmost panel first (the pause menu, the settings, the licences, the
// ranking, the name entry, the share panel, the review prompt, the rules card) and leaves what
// was under it as it was; with nothing open it asks whether to quit. And the desktop's own
// keys: Ctrl+N a new game (asking first while one is under way), Ctrl+Q the quit question,
// F1 the rules, which change nothing of the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/MFSlotController.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "flow/DialogSceneManager.h"
#include "flow/ResumeManager.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/translate/TranslateManager.h"
#include "scene/keyboard/KeyScreens.h"
#include "scene/play/RulesCard.h"

namespace {

using engine::KeyCode;
using key_screens::G;
using key_screens::GameSceneRig;

// Expected texts are looked up by id at run time, so the comparisons hold for whatever wording the
// loaded translation gives.
std::string text(const char* id) { return PN::Translate::TranslateManager::Instance().GetText(id); }

// Uses InstanceOrNull, so it can be called before the dialog's manager exists: a missing manager
// or a missing sceneObj counts as "not asked", and otherwise the active flag of its game object
// decides.
bool quitAsked() {
  auto* quit = DialogSceneManager::InstanceOrNull();
  return quit && quit->sceneObj && quit->sceneObj->gameObject()->activeSelf();
}

struct PanelCase {
  const char* name;
  const char* panel;  // the panel's root, which carries its keys
  // Also decides which rig the test builds and which flow state it expects once the panel has
  // closed.
  bool fromTitle;     // opened over the title (else over a game under play)
  std::function<void(GameSceneRig&)> open;
  // The test reads its first character to see whether there is one, so it must be "" and never
  // null.
  const char* below;  // a panel that stays open under it, or ""
};

class EscapeOnAPanel : public ::testing::TestWithParam<PanelCase> {};
// GoogleTest finds this by argument lookup and prints the case's name in its messages; without it
// a failing case would be shown as the raw bytes of the struct.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

// Each case runs the same course: open the panel, press Escape once and see that this panel took
// it, see that the flow and any panel below are unharmed, then press on until nothing is open and
// the quit question comes.
TEST_P(EscapeOnAPanel, ClosesItAndLeavesWhatWasUnderItAsItWas) {
  const PanelCase& c = GetParam();
  // Declared before the rig that is built on it, so it is destroyed after the rig.
  std::unique_ptr<engine::Prefs> prefs =
      c.fromTitle ? GameSceneRig::PastTheTutorial() : engine::Prefs::InMemory();
  std::unique_ptr<GameSceneRig> rig = c.fromTitle ? std::make_unique<GameSceneRig>(*prefs, 7)
                                                  : std::make_unique<GameSceneRig>(true);
  if (c.fromTitle) {
    ASSERT_TRUE(key_screens::UntilReady(*rig, "Title"));
  }
  c.open(*rig);
  ASSERT_TRUE(key_screens::UntilReady(*rig, c.panel)) << "it opened";
  // Read only now because opening a panel can itself change the state, as the pause menu does;
  // what must survive the Escape is the state with the panel open.
  const int state = rig->flow().State();

  rig->BackKey();
  // A panel that closes is not proof enough: another handler could have closed it, so the taker of
  // the key must be the panel's own root.
  EXPECT_EQ(rig->KeyTaker(), c.panel);
  ASSERT_TRUE(key_screens::UntilClosed(*rig, c.panel));
  // Gives a quit question that comes up late, after the panel has gone, time to appear before it
  // is ruled out.
  rig->Seconds(0.5);
  EXPECT_FALSE(quitAsked()) << "the back key did not ask to quit";
  if (*c.below) {
    EXPECT_TRUE(key_screens::Open(c.below)) << c.below << " stays";
  }
  // Three outcomes: over the title the state stays the title; closing the pause menu resumes the
  // game, which may take up to two seconds; any other panel leaves the recorded state. The
  // settings over the pause menu fall under the last, so the menu state must still hold there.
  if (c.fromTitle) {
    EXPECT_EQ(rig->flow().State(), G::eStateTitle);
  } else if (std::string(c.panel) == "Menu") {
    EXPECT_TRUE(rig->UntilState(G::eStateGame, 2)) << "the game goes on";
  } else {
    EXPECT_EQ(rig->flow().State(), state);
  }

  // With the panel gone (and any under it closed too), the back key asks whether to quit.
  if (*c.below) {
    // One Escape closes one panel. With the settings over the pause menu this is the second of
    // three presses: the settings, the menu, then the quit question.
    rig->BackKey();
    ASSERT_TRUE(key_screens::UntilClosed(*rig, c.below));
  }
  // The checks follow without any waiting, so the state and the dialog must have changed by the
  // time BackKey returns.
  rig->BackKey();
  EXPECT_EQ(rig->KeyTaker(), "GameSceneManager");
  EXPECT_EQ(rig->flow().State(), G::eStateConfirmQuit);
  EXPECT_TRUE(quitAsked());
}

// ASSERT_TRUE needs a function that returns void, and it leaves only this helper: after a failed
// click the test goes on, and its own wait for the panel is what stops it.
void click(GameSceneRig& rig, const char* button) { ASSERT_TRUE(rig.Click(button)) << button; }

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters, digits and underscores, so a new PanelCase needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(
    Panels, EscapeOnAPanel,
    ::testing::Values(
        PanelCase{"ThePauseMenu", "Menu", false,
                  [](GameSceneRig& rig) { click(rig, "PauseButtonRoot"); }, ""},
        PanelCase{"TheSettingsOverTheTitle", "Settings", true,
                  [](GameSceneRig& rig) { click(rig, "TitleSettingsButton"); }, ""},
        PanelCase{"TheSettingsOverThePauseMenu", "Settings", false,
                  [](GameSceneRig& rig) {
                    click(rig, "PauseButtonRoot");
                    // The settings button belongs to the menu, so the menu has to be ready before
                    // it can be clicked.
                    key_screens::UntilReady(rig, "Menu");
                    click(rig, "MenuSettingsButton");
                  },
                  "Menu"},
        PanelCase{"TheLicences", "LicensePanel", true,
                  [](GameSceneRig& rig) { click(rig, "LicenseButton"); }, ""},
        PanelCase{"TheRanking", "RankingPanel", true, key_screens::OpenRanking, ""},
        PanelCase{"TheNameEntry", "InputNamePanel", false,
                  [](GameSceneRig&) { InputNameSceneManager::Instance()->Enter(); }, ""},
        PanelCase{"TheSharePanel", "SharePanel", false,
                  [](GameSceneRig&) {
                    // Opened through its controller instead of a button, so the content is made up
                    // here; only the text is filled in.
                    engine::Platform::ShareContent content;
                    content.text = "Quolix 120";
                    engine::FindObjectOfType<SharePanelController>()->Show(content);
                  },
                  ""},
        PanelCase{"TheReviewPrompt", "AskReviewPanel", false,
                  [](GameSceneRig&) { AskReviewSceneManager::Instance()->AskToReview(); }, ""},
        PanelCase{"TheRulesCardFromTheTitle", "HowToPlay", true,
                  [](GameSceneRig& rig) { click(rig, "HowToPlayButton"); }, ""},
        PanelCase{"TheRulesCardInPlay", "HowToPlay", false,
                  [](GameSceneRig& rig) { rig.Key(KeyCode::F1); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Ctrl+N ---------------------------------------------------------------------------------

bool restartAsked() {
  // That a CommonDialog is open does not tell which question it puts, so its message is compared
  // as well.
  auto* dialog = PN::Scene::CommonDialogManager::Instance();
  return key_screens::Open("CommonDialog") && dialog->Message() == text("1304");
}

TEST(NewGameKey, InPlayItAsksFirstNoKeepsTheGameAndYesStartsAFreshOne) {
  GameSceneRig rig(true);
  // Puts a block on the board, and a score is set below, so that "kept" and "fresh" can be told
  // apart: an untouched game would look the same after either answer.
  rig.DragToCell("stock", 0, 0);
  rig.Settle();
  rig.board().SetScore(40);
  // Taken after the drop has settled and the score is set, so any later difference comes from the
  // key or the dialog.
  const std::string board = rig.board().GetSaveData();
  const int best = rig.flow().BestScore();

  rig.CtrlKey(KeyCode::N);
  ASSERT_TRUE(key_screens::UntilReady(rig, "CommonDialog"));
  EXPECT_TRUE(restartAsked()) << "the pause menu's restart question";
  ASSERT_TRUE(rig.Click("DialogNoButton"));
  ASSERT_TRUE(key_screens::UntilClosed(rig, "CommonDialog"));
  // Lets a restart that was wrongly set off by the "no" run its course before the board is
  // compared.
  rig.Seconds(0.5);
  EXPECT_EQ(rig.board().GetSaveData(), board) << "no: the game goes on as it was";
  EXPECT_EQ(rig.board().Score(), 40);
  EXPECT_EQ(rig.flow().State(), G::eStateGame);

  // Asks again in the same game, which also shows that an earlier "no" does not silence the
  // question.
  rig.CtrlKey(KeyCode::N);
  ASSERT_TRUE(key_screens::UntilReady(rig, "CommonDialog"));
  ASSERT_TRUE(rig.Click("DialogYesButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  rig.Settle();
  // The saved board writes a comma after each cell's entry, so commas with nothing between them
  // mean that no cell holds a block.
  EXPECT_EQ(rig.board().GetSaveData(), ",,,,,,,,,") << "yes: a fresh board";
  EXPECT_EQ(rig.board().Score(), 0);
  EXPECT_EQ(MFSlotController::GetDropCounter(), 0);
  // At least, not equal: the best was read before the restart, and the 40 points may have raised
  // it since.
  EXPECT_GE(rig.flow().BestScore(), best) << "the best is kept";
  EXPECT_FALSE(rig.flow().IsTimeLimit());
}

TEST(NewGameKey, OnTheTitleAndTheResultItStartsAtOnceInTheModeLastPlayed) {
  // Owns the rig, so it must outlive the reference taken from it.
  key_screens::TitleLaunch launch;
  GameSceneRig& rig = *launch.rig;
  rig.CtrlKey(KeyCode::N);
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3)) << "from the title, no question";
  // No time-limit game has been played yet in this test, so the new one must be a normal game; the
  // last part below checks the other mode.
  EXPECT_FALSE(rig.flow().IsTimeLimit());

  key_screens::ReachResult(rig);
  rig.CtrlKey(KeyCode::N);
  // Shows that the shortcut handler took the key, and not the result screen or its focused button.
  EXPECT_EQ(rig.KeyTaker(), "ShortcutKeys");
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3)) << "from the result: try again";
  rig.Settle();
  EXPECT_EQ(rig.board().GetSaveData(), ",,,,,,,,,");
  EXPECT_FALSE(key_screens::Open("CommonDialog"));

  // A time-limit game last: the title's Ctrl+N starts another one.
  key_screens::ReachResult(rig);
  ASSERT_TRUE(rig.Click("ResultTitleButton"));
  // The state alone is not enough before a click: each screen is also waited for until it is
  // ready, here and after the result.
  ASSERT_TRUE(key_screens::UntilReady(rig, "Title"));
  ASSERT_TRUE(rig.Click("TimeLimitModeButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  rig.Seconds(4);                                    // the countdown
  rig.board().SetSaveData(key_screens::cFullBoard);  // a full board ends it
  ASSERT_TRUE(rig.UntilState(G::eStateResult, 3));
  ASSERT_TRUE(key_screens::UntilReady(rig, "Result"));
  ASSERT_TRUE(rig.Click("ResultTitleButton"));
  ASSERT_TRUE(key_screens::UntilReady(rig, "Title"));
  // Pressed on the title, not in the game just played, so the mode has to be remembered across the
  // return to the title.
  rig.CtrlKey(KeyCode::N);
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  EXPECT_TRUE(rig.flow().IsTimeLimit());
}

TEST(NewGameKey, DuringTheTutorialItDoesNothing) {
  GameSceneRig rig;  // a first launch
  ASSERT_EQ(rig.flow().State(), G::eStateIntroduction);
  rig.CtrlKey(KeyCode::N);
  // A dialog or a restart would need some frames to show, so the checks wait a second before they
  // take nothing as the answer.
  rig.Seconds(1);
  EXPECT_EQ(rig.flow().State(), G::eStateIntroduction);
  EXPECT_FALSE(key_screens::Open("CommonDialog"));
  EXPECT_EQ(rig.StockNumber(), 24) << "the tutorial's numbers go on";
}

// --- Ctrl+Q ---------------------------------------------------------------------------------

TEST(QuitKey, AsksWhetherToQuitOverWhatIsOpenAndNeverClosesTheQuestion) {
  // Two panels are stacked first, the settings over the pause menu, to show that Ctrl+Q reaches
  // the flow through both.
  GameSceneRig rig(true);
  rig.Click("PauseButtonRoot");
  ASSERT_TRUE(key_screens::UntilReady(rig, "Menu"));
  rig.Click("MenuSettingsButton");
  ASSERT_TRUE(key_screens::UntilReady(rig, "Settings"));
  rig.CtrlKey(KeyCode::Q);
  EXPECT_EQ(rig.flow().State(), G::eStateConfirmQuit);
  ASSERT_TRUE(key_screens::UntilReady(rig, "QuitDialog"));
  // The key must not work as a toggle: the second press comes while the question is ready to take
  // input.
  rig.CtrlKey(KeyCode::Q);
  rig.Seconds(1);
  EXPECT_EQ(rig.flow().State(), G::eStateConfirmQuit) << "a second Ctrl+Q leaves it open";
  EXPECT_TRUE(quitAsked());
  rig.BackKey();  // the question's own Escape closes it
  // The flow goes back to the state it had before the question, here the menu and not the game,
  // since the pause menu is still open beneath the settings.
  ASSERT_TRUE(rig.UntilState(G::eStateMenu, 3));
  EXPECT_TRUE(key_screens::Open("Settings")) << "what was open under it still is";
  EXPECT_FALSE(rig.platform().IsQuitRequested());
  rig.CtrlKey(KeyCode::Q);
  ASSERT_TRUE(key_screens::UntilReady(rig, "QuitDialog"));
  // Only this answer requests the quit; the Escape above closed the same question without doing
  // so.
  ASSERT_TRUE(rig.Click("QuitYesButton"));
  EXPECT_TRUE(rig.platform().IsQuitRequested());
}

// --- F1 -------------------------------------------------------------------------------------

TEST(RulesKey, ShowsTheRulesOverAGameAndChangesNothingOfItsSavedStepsOrBests) {
  GameSceneRig rig(true);
  rig.DragToCell("stock", 1, 1);
  rig.Settle();
  rig.Seconds(1);
  // These values are read once the drop has settled and another second has passed, so that nothing
  // the drop itself changes or saves is put down to F1.
  const std::string board = rig.board().GetSaveData();
  const std::string stock = rig.stock().GetSaveData();
  const int score = rig.board().Score();
  const int step = engine::PlayerPrefs::GetInt(ResumeManager::cCurrStepIndexKey);
  // The slot is worked out from the step index, so the index and the slot's content are both
  // compared later: a new save would move the one or alter the other.
  const auto saved = ResumeManager::LoadSlot(ResumeManager::SlotOf(step));
  const int best = engine::PlayerPrefs::GetInt(G::BEST_SCORE_KEY);

  rig.Key(KeyCode::F1);
  ASSERT_TRUE(key_screens::UntilReady(rig, "HowToPlay"));
  EXPECT_EQ(engine::Find("HowToPlayTitle")->GetComponent<engine::Text>()->text, text("1108"));
  EXPECT_EQ(engine::Find("HowToPlayMove")->GetComponent<engine::Text>()->text, text("1730"));
  rig.Key(KeyCode::Digit7);
  rig.Key(KeyCode::Space);  // rings the card's close button: the first key only shows the ring
  rig.Seconds(1);
  EXPECT_EQ(rig.board().GetSaveData(), board) << "the board under the card takes no key";
  EXPECT_TRUE(key_screens::Open("HowToPlay"));
  EXPECT_EQ(key_screens::Focus(rig), "HowToPlayCloseButton");
  // The close button has the focus by now, so Return presses it and the card closes without the
  // pointer.
  rig.Key(KeyCode::Return);
  ASSERT_TRUE(key_screens::UntilClosed(rig, "HowToPlay"));
  rig.Seconds(0.5);
  EXPECT_EQ(rig.board().GetSaveData(), board);
  EXPECT_EQ(rig.stock().GetSaveData(), stock);
  EXPECT_EQ(rig.board().Score(), score);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ResumeManager::cCurrStepIndexKey), step);
  EXPECT_EQ(ResumeManager::LoadSlot(ResumeManager::SlotOf(step)), saved);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(G::BEST_SCORE_KEY), best);
  EXPECT_EQ(rig.flow().State(), G::eStateGame);
  // Play goes on.
  rig.DragToCell("stock", 0, 0);
  // The first drop went to (1, 1), so cell (0, 0) was still empty and a block there can only come
  // from this drag.
  EXPECT_NE(rig.board().BlockAt(0, 0), nullptr);
}

}  // namespace
