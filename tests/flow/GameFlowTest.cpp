// The game flow through the real scene: the launch decision, the tutorial,
// the title's modes, the back-step offers, the dustbin question, the quit
// question on the back key, and which games the next launch resumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/DFSlotController.h"
#include "board/DustbinFieldController.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/DialogSceneManager.h"
#include "flow/IntrodcutionManager.h"
#include "flow/ResumeManager.h"
#include "flow/TimeBarController.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/scene/ProgressBar.h"
#include "pn/scene/ProgressBarCommonDialog.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/Config.h"
#include "pn/translate/TranslateManager.h"
#include "ranking/PrefKeys.h"
#include "ranking/RankingSceneManager.h"
#include "support/GameSceneRig.h"
#include "support/LogCapture.h"

namespace {

using engine::PlayerPrefs;
using game_test::GameSceneRig;
using G = GameSceneManager;
using Record = ResumeManager::StepRecord;

// Eight primes and one more: a full board on which nothing divides.
constexpr const char* cFullBoard = "11,13,17,19,23,29,31,37,41,";

// Reads the table in whatever language is set at the moment of the call, so expected texts must be
// fetched under the same language as the shown ones.
std::string text(const char* id) { return PN::Translate::TranslateManager::Instance().GetText(id); }

// The message of the timed question, when it is open (sliding in or shown).
std::string offerShown() {
  // An instance not yet there, a dialog sliding out and a group with alpha 0 all read as no offer,
  // given as an empty string. Sliding out counts as closed at once, before the dialog has left the
  // screen.
  auto* offer = PN::Scene::ProgressBarCommonDialog::Instance();
  if (!offer || !offer->sceneObj ||
      offer->sceneObj->State() == PN::Scene::SlideInSceneObjController::eStateSlideOut)
    return "";
  const auto* group = offer->sceneObj->Group();
  return group && group->alpha > 0 ? offer->Message() : "";
}

// Stores a history of steps first..last whose records tell them apart (step i scores 100 + i
// and holds one block, 2 + i % 7, at cell (0,0)).
void storeHistory(int first, int last) {
  // Step 6, for example, holds block 8 (2 + 6), score 106, drop counter 6 and birth counter 21.
  // Blocks repeat every seven steps, so steps 3 and 10 both hold 5 and a test that must tell those
  // apart needs the score too.
  for (int i = first; i <= last; ++i) {
    Record r = Record::Cleared();
    r.mainFieldData = std::to_string(2 + i % 7) + ",,,,,,,,,";
    r.score = 100 + i;
    r.dropCounter = i;
    r.birthCounter = 15 + i;
    ResumeManager::StoreSlot(ResumeManager::SlotOf(i), r);
  }
  // The index names the step that a launch restores and that an offer counts back from, so it must
  // be the last one stored above.
  PlayerPrefs::SetInt(ResumeManager::cCurrStepIndexKey, last);
}

// Fills the board so the game ends one second later, as a last drop would.
void endTheGame(GameSceneRig& rig) {
  // Loads the full board directly, without a drop. The 1.5 s run past the second's wait, so on
  // return the offer or the result is already on its way.
  rig.board().SetSaveData(cFullBoard);
  rig.Seconds(1.5);
}

// Ends a normal game, declines the back steps and waits for the result.
void reachResult(GameSceneRig& rig) {
  // A failed ASSERT in here ends this helper alone; the calling test goes on with the failure
  // recorded.
  endTheGame(rig);
  ASSERT_TRUE(rig.Until([] { return !offerShown().empty(); }, 2));
  // offerShown() gives the message while the dialog still slides in, so a second passes before the
  // click for the slide to end.
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("TimedNoButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateResult, 3));
  rig.Seconds(1);
}

// Prefs of a player past the tutorial whose last game is over, installed for the test to add to.
std::unique_ptr<engine::Prefs> titlePrefs() {
  // Install() gets a bare pointer and the rig a reference, so the caller must keep the returned
  // pointer for the whole test, declared before the rig so that it is destroyed after it.
  auto prefs = GameSceneRig::PastTheTutorial();
  engine::PlayerPrefs::Install(prefs.get());
  return prefs;
}

// Drops blocks from the stock on empty cells, row by row, `count` times.
void placeBlocks(GameSceneRig& rig, int count) {
  // One drop a pass: the board settles, then the scan from (0,0) stops at the first empty cell,
  // with i / 3 as row and i % 3 as column (i = 5 is row 1, column 2). The scan starts afresh each
  // time because blocks that divide away can free earlier cells. On a full board the pass drops
  // nothing.
  for (int n = 0; n < count; ++n) {
    rig.Settle();
    for (int i = 0; i < 9; ++i)
      if (!rig.board().BlockAt(i / 3, i % 3)) {
        rig.DragToCell("stock", i / 3, i % 3);
        break;
      }
  }
  rig.Settle();
  rig.Frame();
}

TEST(GameFlowLaunch, FirstLaunchRunsTheTutorialThenNormalPlayGoesOnFromItsBoard) {
  GameSceneRig rig;
  // A rig made without arguments starts like a fresh install, in the tutorial, whose stock begins
  // with 24.
  EXPECT_EQ(rig.flow().State(), G::eStateIntroduction);
  EXPECT_TRUE(rig.flow().isFirstLaunch());
  EXPECT_EQ(rig.StockNumber(), 24);
  ASSERT_TRUE(rig.PlayTutorial());
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 25));
  // Whatever the key's name suggests, 1 stands for a first launch already done: the version tests
  // below store 1 to start past the tutorial.
  EXPECT_EQ(PlayerPrefs::GetInt(G::IS_FIRST_KEY), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IS_RESUMABLE), 1);
  EXPECT_TRUE(rig.flow().isTutorialFinished());
  EXPECT_FALSE(rig.flow().IsTimeLimit());
  // The save string has nine fields, each ended by a comma; here the sixth holds 5 and the others
  // are empty.
  EXPECT_EQ(rig.board().GetSaveData(), ",,,,,5,,,,");
  EXPECT_EQ(rig.board().Score(), 63);
  // Play goes on: any cell takes the next block.
  rig.Settle();
  rig.DragToCell("stock", 2, 2);
  EXPECT_EQ(MFSlotController::GetDropCounter(), 5);
}

TEST(GameFlowLaunch, DuringTheTutorialOnlyTheAnnouncedCellTakesABlockAndPauseIsOff) {
  GameSceneRig rig;
  rig.Settle();
  auto* pause = engine::Find("PauseButtonRoot")->GetComponent<engine::CanvasGroup>();
  EXPECT_FALSE(pause->interactable);
  // The cell announced first is (1,1), as the accepted drop at the end shows. A drop on (0,0) must
  // send the block back, so neither the drop counter nor the stock moves.
  rig.DragToCell("stock", 0, 0);
  EXPECT_EQ(MFSlotController::GetDropCounter(), 0) << "refused: not the hint's cell";
  EXPECT_EQ(rig.StockNumber(), 24) << "the block came back";
  rig.Click("PauseButtonRoot");
  EXPECT_EQ(rig.flow().State(), G::eStateIntroduction);
  rig.DragToCell("stock", 1, 1);
  EXPECT_EQ(MFSlotController::GetDropCounter(), 1);
}

// Each explanation that goes by itself stays long enough to be read: the first division's 6 s,
// the chain's 8 s, the keep slot's and the end's 6 s each; the last comes with the line that
// says the tutorial ends there.
TEST(GameFlowLaunch, TheTutorialsExplanationsStayToBeReadAndItsEndIsSaid) {
  GameSceneRig rig;
  auto* tutorial = IntrodcutionManager::Instance();
  const auto shown = [&](int text) { return tutorial->explainTexts[text]->activeSelf(); };
  // Measures from the moment of the call, so it must be called as soon as the text is seen. A text
  // that does not go ends the wait at 30 s, which the lower bounds alone would not notice; the
  // total time checked at the end catches it for the last three.
  const auto shownFor = [&](int text) {
    const float from = engine::Time::time();
    rig.Until([&] { return !shown(text); }, 30);
    return engine::Time::time() - from;
  };
  // The first division's explanation, from the second drop on.
  for (int i = 0; i < 2; ++i) {
    // A drop is taken only on the announced cell, so each one waits for its tutorial state: (1,1)
    // in 1, (1,2) in 2, then (1,2) again in 4 and (1,0) in 5.
    ASSERT_TRUE(rig.Until([&] { return tutorial->State() == (i == 0 ? 1 : 2); }));
    rig.Settle();
    rig.DragToCell("stock", 1, i == 0 ? 1 : 2);
  }
  ASSERT_TRUE(rig.Until([&] { return shown(0); }, 1));
  EXPECT_GE(shownFor(0), 6.0f);
  for (int i = 2; i < 4; ++i) {
    ASSERT_TRUE(rig.Until([&] { return tutorial->State() == (i == 2 ? 4 : 5); }));
    rig.Settle();
    rig.DragToCell("stock", 1, i == 2 ? 2 : 0);
  }
  ASSERT_EQ(MFSlotController::GetDropCounter(), 4);
  const float fourth = engine::Time::time();
  ASSERT_TRUE(rig.Until([&] { return shown(2); }, 2));
  EXPECT_GE(shownFor(2), 8.0f) << "the chain's";
  // Checked in the frame the chain's text goes: the next one must already be up, with no empty gap
  // between them.
  ASSERT_TRUE(shown(3));
  EXPECT_GE(shownFor(3), 6.0f) << "the keep slot's";
  ASSERT_TRUE(shown(4));
  EXPECT_TRUE(shown(IntrodcutionManager::explainTextsEnd)) << "the end is said with the last";
  const auto* end = tutorial->explainTexts[IntrodcutionManager::explainTextsEnd]
                        ->GetComponentInChildren<engine::Text>();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->text, text("1718"));
  EXPECT_GE(shownFor(4), 6.0f) << "the end's";
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 2));
  // 0.8 + 8 + 6 + 6 s; each wait ends on the first frame past it, and each state is taken
  // on the frame after its request.
  EXPECT_GE(engine::Time::time() - fourth, 20.8f);
  // The fourth drop is the zero point. Without the lower bound a text could be cut short, and
  // without this upper one the waits could pile up; twelve frames, 0.2 s, are allowed for the
  // state changes.
  EXPECT_LE(engine::Time::time() - fourth, 20.8f + 12.0f / 60);
  EXPECT_TRUE(engine::Find("PauseButtonRoot")->GetComponent<engine::CanvasGroup>()->interactable);
}

struct LaunchCase {
  const char* name;
  int storedVersion;
  int resumable;
  int expectedState;
  bool stepsKept;  // the stored game comes back on the board
  bool tutorialFinishedAfter;
};
// Cases print their names, so test names and listings read the same in every build.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class GameFlowLaunchVersions : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(GameFlowLaunchVersions, ResumesOnlyAReadableResumableGame) {
  const LaunchCase& c = GetParam();
  auto prefs = engine::Prefs::InMemory();
  engine::PlayerPrefs::Install(prefs.get());
  PlayerPrefs::SetInt(G::IS_FIRST_KEY, 1);
  PlayerPrefs::SetInt(G::APP_VERSION_KEY, c.storedVersion);
  // The flag is stored just for the two versions the game can read. The two unknown versions
  // therefore start without it, and the true their cases expect must come from the launch itself;
  // with no version stored it stays false.
  if (c.storedVersion == G::cAppVersion || c.storedVersion == G::cReadableOldVersion)
    PlayerPrefs::SetInt(G::IS_TUTORIAL_FINISHED_KEY, 1);
  PlayerPrefs::SetInt(PrefKeys::IS_RESUMABLE, c.resumable);
  PlayerPrefs::SetInt(G::NUM_USING_BACK_STEP_COUNT_KEY, 1);
  storeHistory(0, 6);

  GameSceneRig rig(*prefs, 7);
  rig.Frames(3);
  EXPECT_EQ(rig.flow().State(), c.expectedState);
  // The version is rewritten in every case, even over a later one, so the next launch sees the
  // current version.
  EXPECT_EQ(PlayerPrefs::GetInt(G::APP_VERSION_KEY), G::cAppVersion);
  EXPECT_EQ(rig.flow().isTutorialFinished(), c.tutorialFinishedAfter);
  if (c.stepsKept) {
    EXPECT_EQ(rig.board().GetSaveData(), "8,,,,,,,,,") << "step 6";
    EXPECT_EQ(rig.board().Score(), 106);
    EXPECT_EQ(MFSlotController::GetDropCounter(), 6);
    EXPECT_EQ(rig.flow().NumUsingBackStepCount(), 1);
    EXPECT_FALSE(rig.flow().IsTimeLimit());
  } else {
    // A game that is not resumed must leave no record behind, or a back step in the next game
    // could bring its board back.
    for (int slot = 0; slot < ResumeManager::cMaxBackSteps; ++slot)
      EXPECT_EQ(ResumeManager::LoadSlot(slot), Record::Cleared()) << "slot " << slot;
  }
}

// A game comes back when the flag is 1 and the version is the current or the older readable one.
// Each of the other cases breaks one of the two conditions and lands on the title.
INSTANTIATE_TEST_SUITE_P(
    Flow, GameFlowLaunchVersions,
    ::testing::Values(
        LaunchCase{"ThisVersionResumable", G::cAppVersion, 1, G::eStateGame, true, true},
        LaunchCase{"OlderReadableVersionResumable", G::cReadableOldVersion, 1, G::eStateGame, true,
                   true},
        LaunchCase{"ThisVersionNotResumable", G::cAppVersion, 0, G::eStateTitle, false, true},
        LaunchCase{"NoVersionStoredResumable", 0, 1, G::eStateTitle, false, false},
        LaunchCase{"UnknownVersionResumable", 20171201, 1, G::eStateTitle, false, true},
        LaunchCase{"FutureVersionResumable", 20990101, 1, G::eStateTitle, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameFlowLaunch, AStoredBackStepCountBeyondTwoMeansNoOfferIsLeft) {
  // 7 is above the limit and is read as cMaxUsingBackStep; -3 is below zero and is read as 0. Both
  // must be reported once in the log, and neither may be taken as it stands.
  for (const int stored : {7, -3}) {
    auto prefs = titlePrefs();
    PlayerPrefs::SetInt(PrefKeys::IS_RESUMABLE, 1);
    PlayerPrefs::SetInt(G::NUM_USING_BACK_STEP_COUNT_KEY, stored);
    storeHistory(0, 3);
    test_support::LogCapture log;
    GameSceneRig rig(*prefs, 7);
    rig.Frames(3);
    const int expected = stored > 0 ? G::cMaxUsingBackStep : 0;
    EXPECT_EQ(rig.flow().NumUsingBackStepCount(), expected) << stored;
    EXPECT_EQ(log.Count("GameSceneManager: numUsingBackStepCount holds " + std::to_string(stored) +
                        ", read as " + std::to_string(expected)),
              1);
    // With -3 read as 0 both offers are still left, so just the 7 goes on to the end of a game.
    if (stored > 0) {
      endTheGame(rig);
      EXPECT_TRUE(rig.UntilState(G::eStateResult, 3)) << "no offer left: the result at once";
    }
  }
}

TEST(GameFlowLaunch, AnUpgradeMarksTheTutorialFinishedSoItsNumbersAreNotDealt) {
  auto prefs = engine::Prefs::InMemory();
  engine::PlayerPrefs::Install(prefs.get());
  PlayerPrefs::SetInt(G::IS_FIRST_KEY, 1);
  PlayerPrefs::SetInt(G::APP_VERSION_KEY, G::cReadableOldVersion);
  GameSceneRig rig(*prefs, 7);
  EXPECT_TRUE(rig.flow().isTutorialFinished());
  rig.StartFromTitle("NormalModeButton");
  // Ten characters are the length of the tutorial's opening stock with its commas. No finished
  // flag was stored above, so unless the launch sets it, a normal game would be dealt these
  // numbers.
  EXPECT_NE(rig.stock().GetSaveData().substr(0, 10), "24,4,10,3,");
}

TEST(GameFlowLaunch, RankingFlagAndVersionAreStoredAtEveryLaunch) {
  auto prefs = engine::Prefs::InMemory();
  {
    // The first launch reads the flag before it stores it, so it sees false; the second, on the
    // same prefs, sees what the first one stored. The inner block closes the first rig so that the
    // launches run one after the other.
    GameSceneRig rig(*prefs, 7);
    EXPECT_FALSE(rig.flow().isRankingImplemented());
  }
  GameSceneRig rig(*prefs, 7);
  EXPECT_TRUE(rig.flow().isRankingImplemented());
  EXPECT_EQ(PlayerPrefs::GetInt(G::IS_RANKING_IMPLEMENTED_KEY), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(G::APP_VERSION_KEY), G::cAppVersion);
}

TEST(GameFlowBackSteps, TwoOffersGoBackTenThenFiveAndTheThirdEndShowsTheResult) {
  GameSceneRig rig(true);
  // The first offer goes back ten steps, from 20 to 10, so steps 10 to 20 are all the history it
  // needs.
  storeHistory(10, 20);
  endTheGame(rig);
  ASSERT_TRUE(rig.Until([] { return !offerShown().empty(); }, 2));
  EXPECT_EQ(offerShown(), text("2300"));
  // A lookup that finds nothing and echoes the id would make the comparison above pass on both
  // sides, so the text is checked to be a real one.
  EXPECT_NE(text("2300"), "[2300]");
  EXPECT_EQ(rig.flow().State(), G::eStateGame) << "the offer is asked during play";
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("TimedYesButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  rig.Settle();
  EXPECT_EQ(rig.board().GetSaveData(), std::to_string(2 + 10 % 7) + ",,,,,,,,,") << "step 10";
  EXPECT_EQ(rig.board().Score(), 110);
  EXPECT_EQ(rig.flow().NumUsingBackStepCount(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(G::NUM_USING_BACK_STEP_COUNT_KEY), 1);
  rig.Seconds(1);
  rig.Settle();
  EXPECT_EQ(PlayerPrefs::GetInt(ResumeManager::cCurrStepIndexKey), 11)
      << "the restored state is written as the next step";
  // Play resumes: the board takes drops, each a step.
  placeBlocks(rig, 6);
  // Step 10 came back with drop counter 10, and six drops make 16. The step index was 11 after the
  // restore, so six more steps make 17.
  EXPECT_EQ(MFSlotController::GetDropCounter(), 16);
  const int stored = PlayerPrefs::GetInt(ResumeManager::cCurrStepIndexKey);
  EXPECT_EQ(stored, 17);
  // The second offer goes back five, to step 12. The record is read now, before the end of the
  // game and the restore can write over the slot.
  const Record fiveBack = ResumeManager::LoadSlot(ResumeManager::SlotOf(stored - 5));

  endTheGame(rig);
  ASSERT_TRUE(rig.Until([] { return !offerShown().empty(); }, 2));
  EXPECT_EQ(offerShown(), text("2301"));
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("TimedYesButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  rig.Settle();
  EXPECT_EQ(rig.board().GetSaveData(), fiveBack.mainFieldData);
  EXPECT_EQ(rig.board().Score(), fiveBack.score);
  EXPECT_EQ(MFSlotController::GetDropCounter(), fiveBack.dropCounter);
  EXPECT_EQ(rig.flow().NumUsingBackStepCount(), 2);

  // The count stands at 2, its limit, so this end goes straight to the result.
  endTheGame(rig);
  ASSERT_TRUE(rig.UntilState(G::eStateResult, 3));
  EXPECT_EQ(offerShown(), "") << "no third offer";
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IS_RESUMABLE), 0);
}

// Seconds the offer's bar takes to empty.
float offerSeconds() { return PN::Scene::ProgressBarCommonDialog::Instance()->bar->duration; }

TEST(GameFlowBackSteps, TheOfferLeavesTenSecondsToReadAndLettingTheBarRunOutIsNo) {
  GameSceneRig rig(true);
  storeHistory(0, 12);
  // A score no step holds: the history's scores run from 100 to 112, so 321 in the queue can have
  // come from this game alone.
  rig.board().SetScore(321);
  endTheGame(rig);
  ASSERT_TRUE(rig.Until([] { return !offerShown().empty(); }, 2));
  rig.Seconds(10);
  EXPECT_EQ(offerShown(), text("2300")) << "still asking after ten seconds";
  EXPECT_EQ(rig.flow().State(), G::eStateGame);
  // Ten seconds of the bar have gone already, so the whole duration as a limit leaves ample time
  // for the dialog to slide out.
  ASSERT_TRUE(rig.UntilState(G::eStateResult, offerSeconds()));
  EXPECT_EQ(rig.flow().NumUsingBackStepCount(), 0);
  EXPECT_EQ(rig.board().GetSaveData(), cFullBoard) << "nothing went back";
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IS_RESUMABLE), 0);
  EXPECT_EQ(RankingSceneManager::getReservedSendingScore(false), 321) << "queued for the ranking";
  EXPECT_EQ(ResumeManager::LoadSlot(0), Record::Cleared()) << "the result clears the history";
}

TEST(GameFlowBackSteps, TheOffersBarWaitsWhileTheQuitQuestionIsOpen) {
  GameSceneRig rig(true);
  storeHistory(0, 12);
  endTheGame(rig);
  ASSERT_TRUE(rig.Until([] { return !offerShown().empty(); }, 2));
  rig.Seconds(1);
  auto& bar = *PN::Scene::ProgressBarCommonDialog::Instance()->bar;
  rig.BackKey();
  ASSERT_TRUE(rig.UntilState(G::eStateConfirmQuit, 1));
  // The width is kept to compare: ten seconds behind the question must not move it at all, hence
  // the exact comparison, and half a second after the close it must be smaller.
  const float held = bar.CurrentWidth();
  EXPECT_GT(held, 0);
  rig.Seconds(10);
  EXPECT_EQ(rig.flow().State(), G::eStateConfirmQuit) << "the offer was not answered meanwhile";
  EXPECT_EQ(bar.CurrentWidth(), held);
  EXPECT_EQ(offerShown(), text("2300"));

  rig.BackKey();
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 2));
  rig.Seconds(0.5);
  EXPECT_LT(bar.CurrentWidth(), held) << "the bar goes on from where it stood";
  EXPECT_EQ(offerShown(), text("2300"));
  ASSERT_TRUE(rig.UntilState(G::eStateResult, offerSeconds() + 1))
      << "and its running out is still no";
  EXPECT_EQ(rig.flow().NumUsingBackStepCount(), 0);
}

TEST(GameFlowBackSteps, AnsweredLateInItsBarTheOfferStillGoesBack) {
  GameSceneRig rig(true);
  storeHistory(0, 12);
  endTheGame(rig);
  ASSERT_TRUE(rig.Until([] { return !offerShown().empty(); }, 2));
  rig.Seconds(9);
  ASSERT_TRUE(rig.Click("TimedYesButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  rig.Settle();
  EXPECT_EQ(rig.flow().NumUsingBackStepCount(), 1);
  // Step 12 less ten is step 2, whose block is 4.
  EXPECT_EQ(rig.board().GetSaveData(), std::to_string(2 + 2 % 7) + ",,,,,,,,,") << "step 2";
}

// A press that began on the offer (its buttons, or its dim layer over the result's try-again
// button below) and is released once the offer has closed and the result has come presses
// nothing: not the offer's answer, and not the result's button under the release.
struct LateReleaseCase {
  const char* name;
  const char* pressOn;   // the object at whose centre the press lands
  double pressAt;        // seconds before the bar runs out (below 0: after, as it slides away)
  bool releaseOnResult;  // released over the result's try-again button, else where pressed
};
void PrintTo(const LateReleaseCase& c, std::ostream* os) { *os << c.name; }

class GameFlowOfferRelease : public ::testing::TestWithParam<LateReleaseCase> {};

TEST_P(GameFlowOfferRelease, APressOnTheOfferReleasedAfterItClosedPressesNothingBelow) {
  const LateReleaseCase& c = GetParam();
  GameSceneRig rig(true);
  storeHistory(0, 12);
  // The board is set without endTheGame(), whose 1.5 s would blur the timing: the wait below ends
  // on the frame the bar is seen running, and the press is timed from there.
  rig.board().SetSaveData(cFullBoard);
  auto& offer = *PN::Scene::ProgressBarCommonDialog::Instance();
  ASSERT_TRUE(rig.Until([&] { return offer.IsBarRunning(); }, 2));
  // With 0.5 the press comes half a second before the bar is empty; with -0.05 it comes 0.05 s
  // after, while the offer slides away. The check that follows makes sure of the side.
  rig.Seconds(offerSeconds() - c.pressAt);
  ASSERT_EQ(offer.IsBarRunning(), c.pressAt > 0);
  // In the dim layer cases this is the try-again button's own centre while the offer still covers
  // it, so the press lands on the layer above.
  const auto at = engine::DebugHooks::ScreenCentreOf(c.pressOn);
  ASSERT_TRUE(at);
  using T = engine::InputEvent::Type;
  rig.engine().QueueInput({.type = T::PointerDown, .position = *at});
  rig.Frame();
  // Held while the bar runs out, the offer slides away and the result fades in.
  ASSERT_TRUE(rig.UntilState(G::eStateResult, std::max(c.pressAt, 0.0) + 2));
  rig.Seconds(2);
  const auto tryAgain = engine::DebugHooks::ScreenCentreOf("TryAgainButton");
  ASSERT_TRUE(tryAgain);
  const engine::Vec2 release = c.releaseOnResult ? *tryAgain : *at;
  // The move gets a frame of its own, so the release comes with the pointer already over its
  // target.
  rig.engine().QueueInput({.type = T::PointerMove, .position = release});
  rig.Frame();
  rig.engine().QueueInput({.type = T::PointerUp, .position = release});
  rig.Frames(30);
  EXPECT_EQ(rig.flow().State(), G::eStateResult) << "nothing on the result was pressed";
  EXPECT_EQ(rig.flow().NumUsingBackStepCount(), 0) << "the offer was not taken";
  EXPECT_EQ(rig.board().GetSaveData(), cFullBoard);
  // The result still answers a press of its own.
  ASSERT_TRUE(rig.Click("TryAgainButton"));
  EXPECT_TRUE(rig.UntilState(G::eStateGame, 3));
}

// The cases pair what is pressed with when, before or after the bar runs out, and with where the
// pointer is let go. In the dim layer cases the place pressed is already that of the try-again
// button, so releaseOnResult is false.
INSTANTIATE_TEST_SUITE_P(
    Flow, GameFlowOfferRelease,
    ::testing::Values(LateReleaseCase{"GoBackReleasedOverTryAgain", "TimedYesButton", 0.5, true},
                      LateReleaseCase{"GoBackReleasedWhereItWas", "TimedYesButton", 0.5, false},
                      LateReleaseCase{"NoThanksReleasedOverTryAgain", "TimedNoButton", 0.5, true},
                      LateReleaseCase{"GoBackPressedAsItSlidesAway", "TimedYesButton", -0.05, true},
                      LateReleaseCase{"DimLayerOverTryAgainPressedBeforeTheEnd", "TryAgainButton",
                                      0.5, false},
                      LateReleaseCase{"DimLayerOverTryAgainPressedAsItSlidesAway", "TryAgainButton",
                                      -0.05, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameFlowModes, ATimeLimitGameNeverOffersBackStepsNorShowsTheDustbin) {
  auto prefs = titlePrefs();
  GameSceneRig rig(*prefs, 7);
  rig.StartFromTitle("TimeLimitModeButton");
  ASSERT_TRUE(rig.flow().IsTimeLimit());
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IS_RESUMABLE), 0);
  rig.Seconds(4);  // the countdown
  // 45 is more than the 37 drops at which the dustbin tests find it shown in a normal game, so the
  // mode must be what hides it.
  MFSlotController::SetDropCounter(45);
  rig.Seconds(2);
  EXPECT_EQ(DustbinFieldController::Instance()->Visibility(), "hidden");
  endTheGame(rig);
  ASSERT_TRUE(rig.UntilState(G::eStateResult, 3));
  EXPECT_EQ(offerShown(), "");
}

TEST(GameFlowModes, TryAgainIsNotResumedButAModeFromTheTitleIsAndTellsTheReviewPrompt) {
  GameSceneRig rig(true);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IS_RESUMABLE), 1) << "normal mode from the title";
  // Collects one entry per event, so the check below also fails if the event fires twice.
  std::vector<bool> triedAgain;  // what the review prompt is told
  rig.flow().events.triedAgain.Subscribe(
      [&](bool time_limit) { triedAgain.push_back(time_limit); });
  reachResult(rig);
  ASSERT_TRUE(rig.Click("TryAgainButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  EXPECT_EQ(triedAgain, std::vector<bool>{false}) << "once the result has faded out";
  // Stored as 0 for the retry, so a launch in the middle of it would open the title instead of the
  // game.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IS_RESUMABLE), 0) << "try again";
  EXPECT_EQ(PlayerPrefs::GetInt(G::NUM_USING_BACK_STEP_COUNT_KEY), 0) << "a new game";
}

// The result's caption and mode label come from the text table in the player's language.
struct ResultCase {
  const char* language;
  bool timeLimit;
  bool newBest;
  const char* caption;  // the id of the caption over the score
  const char* mode;     // the id of the mode's name
  // In English, the captions exactly as the design words them; nullptr elsewhere.
  const char* captionShown = nullptr;
  const char* modeShown = nullptr;
};
void PrintTo(const ResultCase& c, std::ostream* os) {
  *os << c.language << (c.timeLimit ? " timeLimit" : " normal") << (c.newBest ? " newBest" : "");
}
class GameFlowResultTexts : public ::testing::TestWithParam<ResultCase> {
 protected:
  // Runs before the test makes its rig, so the scene is built in this language. The setting
  // outlives the test unless TearDown() puts the system's language back.
  void SetUp() override { PN::Scene::Config::ChangeLanguage(GetParam().language); }
  void TearDown() override { PN::Scene::Config::UseSystemLanguage(); }
};

TEST_P(GameFlowResultTexts, CaptionAndModeAreTheLanguagesOwn) {
  const ResultCase& c = GetParam();
  auto prefs = titlePrefs();
  GameSceneRig rig(*prefs, 7);
  rig.StartFromTitle(c.timeLimit ? "TimeLimitModeButton" : "NormalModeButton");
  if (c.timeLimit) rig.Seconds(4);  // the countdown
  // 120 points beat the best score of fresh prefs, so the newBest cases need nothing here. The
  // others get 100000 in both modes' records, whichever mode is played.
  if (!c.newBest) {
    rig.flow().SetBestScore(100000);
    rig.flow().SetBestScoreTimeLimit(100000);
  }
  rig.board().SetScore(120);
  rig.Frame();  // the flow reads the score, as in the second a game waits after its last drop
  // A time-limit game goes to the result at once, while a normal one first asks the back-step
  // question, which reachResult() declines.
  if (c.timeLimit) {
    endTheGame(rig);
    ASSERT_TRUE(rig.UntilState(G::eStateResult, 3));
  } else {
    reachResult(rig);
  }
  auto shown = [](const char* name) {
    return engine::Find(name)->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(shown("ResultScoreLabel"), text(c.caption));
  EXPECT_EQ(shown("ResultModeText"), "- " + text(c.mode) + " -");
  if (c.captionShown) {
    EXPECT_EQ(shown("ResultScoreLabel"), c.captionShown);
    EXPECT_EQ(shown("ResultModeText"), c.modeShown);
  }
  EXPECT_EQ(rig.flow().IsBestScoreUpdated(), c.newBest);
}

INSTANTIATE_TEST_SUITE_P(Flow, GameFlowResultTexts,
                         ::testing::Values(ResultCase{"ja", false, true, "1402", "1405"},
                                           ResultCase{"ja", true, false, "1401", "1406"},
                                           ResultCase{"en", false, false, "1401", "1405", "Score",
                                                      "- Normal Mode -"},
                                           ResultCase{"en", true, true, "1402", "1406",
                                                      "New Best Score", "- Time Limit Mode -"},
                                           ResultCase{"ko", true, true, "1402", "1406"},
                                           ResultCase{"zh-Hans", false, true, "1402", "1405"},
                                           ResultCase{"zh-Hant", true, true, "1402", "1406"}),
                         [](const auto& info) {
                           const ResultCase& c = info.param;
                           std::string name = c.language;
                           // GoogleTest takes only letters, digits and underscores in such names,
                           // so zh-Hans becomes zh_Hans.
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name + (c.timeLimit ? "_TimeLimit" : "_Normal") +
                                  (c.newBest ? "_NewBest" : "_Score");
                         });

TEST(GameFlowModes, PauseMenuResumesAndRestartsTheGame) {
  GameSceneRig rig(true);
  // One drop tells the two ways apart: resuming must keep the counter at 1, restarting must bring
  // it to 0 and empty the board.
  rig.DragToCell("stock", 0, 0);
  rig.Settle();
  ASSERT_TRUE(rig.Click("PauseButtonRoot"));
  EXPECT_EQ(rig.flow().State(), G::eStateMenu);
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("MenuResumeButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  EXPECT_EQ(MFSlotController::GetDropCounter(), 1) << "the same game";
  ASSERT_TRUE(rig.Click("PauseButtonRoot"));
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("MenuRestartButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  rig.Settle();
  EXPECT_EQ(MFSlotController::GetDropCounter(), 0);
  EXPECT_EQ(rig.board().GetSaveData(), MainFieldController::GetClearSaveDataStr());
}

// The pause menu stops no clock: in a time-limit game its words say the clock runs on, and
// it does; a normal game has no clock and the menu says nothing of one.
TEST(GameFlowModes, ThePauseMenuOfATimeLimitGameSaysItsClockKeepsRunningAndItDoes) {
  auto prefs = titlePrefs();
  GameSceneRig rig(*prefs, 7);
  // True when the note exists, is active along with its parents, and carries the clock text. A
  // note that is absent or switched off counts as not shown.
  const auto noteShown = [] {
    engine::GameObject* note = engine::Find("MenuClockNote");
    return note && note->activeInHierarchy() &&
           note->GetComponent<engine::Text>()->text == text("1306");
  };
  rig.StartFromTitle("TimeLimitModeButton");
  rig.Seconds(4);  // the countdown
  ASSERT_TRUE(rig.Click("PauseButtonRoot"));
  rig.Seconds(1);
  EXPECT_TRUE(noteShown());
  const float before = rig.flow().timeBar->TimeLeft();
  rig.Seconds(3);
  EXPECT_NEAR(rig.flow().timeBar->TimeLeft(), before - 3, 0.05f) << "the clock ran on";
  ASSERT_TRUE(rig.Click("MenuResumeButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  endTheGame(rig);
  ASSERT_TRUE(rig.UntilState(G::eStateResult, 3));
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("ResultTitleButton"));
  // The normal game follows in the same scene, so the note shown for the time-limit game has to be
  // taken away again.
  rig.StartFromTitle("NormalModeButton");
  ASSERT_TRUE(rig.Click("PauseButtonRoot"));
  rig.Seconds(1);
  EXPECT_FALSE(noteShown()) << "a normal game has no clock";
}

struct BackKeyCase {
  const char* name;
  int state;  // where the back key is pressed
};
// Cases print their names, so test names and listings read the same in every build.
void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.name; }

class GameFlowBackKey : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(GameFlowBackKey, OpensAndClosesTheQuitQuestionAndReturnsToTheRememberedState) {
  const BackKeyCase& c = GetParam();
  // Empty prefs lead to the tutorial, and prefs past it to the title. From the title, normal mode
  // leads to play, and reachResult() goes on from there to the result.
  auto prefs = c.state == G::eStateIntroduction ? engine::Prefs::InMemory() : titlePrefs();
  GameSceneRig rig(*prefs, 7);
  if (c.state != G::eStateTitle && c.state != G::eStateIntroduction)
    rig.StartFromTitle("NormalModeButton");
  if (c.state == G::eStateResult) reachResult(rig);
  ASSERT_TRUE(rig.UntilState(c.state, 3));
  rig.Seconds(1);
  auto* quit = DialogSceneManager::Instance();
  rig.BackKey();
  EXPECT_EQ(rig.flow().State(), G::eStateConfirmQuit);
  rig.Seconds(1);
  EXPECT_TRUE(quit->sceneObj->gameObject()->activeSelf());
  EXPECT_EQ(quit->text->text, text("50000"));
  rig.BackKey();
  ASSERT_TRUE(rig.UntilState(c.state, 3));
  EXPECT_FALSE(quit->sceneObj->gameObject()->activeSelf()) << "closed once slid out";
  EXPECT_FALSE(rig.platform().IsQuitRequested());

  // The no button does the same, and yes ends the application.
  rig.BackKey();
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("QuitNoButton"));
  ASSERT_TRUE(rig.UntilState(c.state, 3));
  rig.BackKey();
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("QuitYesButton"));
  EXPECT_TRUE(rig.platform().IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Flow, GameFlowBackKey,
                         ::testing::Values(BackKeyCase{"DuringPlay", G::eStateGame},
                                           BackKeyCase{"OnTheTitle", G::eStateTitle},
                                           BackKeyCase{"OnTheResult", G::eStateResult},
                                           BackKeyCase{"InTheTutorial", G::eStateIntroduction}),
                         [](const auto& info) { return std::string(info.param.name); });

// A game that ends behind the quit question: the question stays the state until it is
// closed, the back key still closes it, and play goes on with what happened meanwhile.
TEST(GameFlowBackKey, AGameEndingBehindTheQuestionWaitsForItsClose) {
  auto prefs = titlePrefs();
  {
    GameSceneRig rig(*prefs, 7);
    rig.StartFromTitle("TimeLimitModeButton");
    rig.Seconds(4);  // the countdown
    rig.BackKey();
    endTheGame(rig);  // the time-limit game ends: the result comes at once
    rig.Seconds(2);
    // After 3.5 s the game is over, yet the state must still be the question's; the result comes
    // once the question is closed.
    EXPECT_EQ(rig.flow().State(), G::eStateConfirmQuit);
    rig.BackKey();
    ASSERT_TRUE(rig.UntilState(G::eStateResult, 2)) << "the back key closed the question";
    EXPECT_TRUE(rig.Click("TryAgainButton"));
  }
  {
    GameSceneRig rig(*prefs, 7);
    rig.StartFromTitle("NormalModeButton");
    rig.BackKey();
    endTheGame(rig);  // a normal game ends: the offer opens behind the question and waits
    ASSERT_TRUE(rig.Until([] { return !offerShown().empty(); }, 2));
    rig.Seconds(8);
    EXPECT_EQ(rig.flow().State(), G::eStateConfirmQuit);
    EXPECT_EQ(offerShown(), text("2300")) << "its bar has not run out";
    rig.BackKey();
    ASSERT_TRUE(rig.UntilState(G::eStateGame, 2));
    rig.Seconds(1);
    EXPECT_TRUE(rig.Click("TimedYesButton"));
    EXPECT_TRUE(rig.UntilState(G::eStateBackStepAccepted, 1));
  }
}

TEST(GameFlowBackKey, PressedWhileTheQuestionSlidesInItClosesAgain) {
  GameSceneRig rig(true);
  rig.BackKey();
  // No time passes between the two keys beyond what BackKey() itself runs, so the question is
  // still sliding in.
  rig.BackKey();
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3));
  EXPECT_FALSE(DialogSceneManager::Instance()->sceneObj->gameObject()->activeSelf());
}

// --- the dustbin ---------------------------------------------------------------------------

class GameFlowDustbin : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_ = std::make_unique<GameSceneRig>(true);
    // Board and stock are set by hand so that the numbers are known: 48 is the block to be dragged
    // and 5 the next one.
    rig().board().SetSaveData("11,13,,,,,,,,");
    rig().stock().SetSaveData("48,5,7,11,13,17,19,23,29,31,37,41,43,47,53,");
    // The bin's count stands at 30 before a throw, so 37 drops are enough for it to appear. If the
    // ASSERT below fails, GoogleTest skips the test body.
    MFSlotController::SetDropCounter(37);
    rig().Seconds(2);
    ASSERT_TRUE(DustbinFieldController::Instance()->isAppearing());
  }
  GameSceneRig& rig() { return *rig_; }
  PN::Scene::CommonDialogManager& dialog() { return *PN::Scene::CommonDialogManager::Instance(); }

 private:
  std::unique_ptr<GameSceneRig> rig_;
};

std::string caption(const char* button) {
  // A button's label is a separate object, named after the button with Label added.
  return engine::Find(std::string(button) + "Label")->GetComponent<engine::Text>()->text;
}

TEST_F(GameFlowDustbin, TheQuestionNamesTheNumberAndYesThrowsTheBlockAway) {
  rig().Drag(rig().Point("stock"), rig().Point("dustbin"));
  EXPECT_EQ(rig().flow().State(), G::eStateMenu);
  EXPECT_EQ(dialog().Message(), "Throw away the \"48\" block?") << "no advert plays here";
  EXPECT_EQ(engine::Find("DustBinQuestionText")->GetComponent<engine::Text>()->text,
            dialog().Message());
  EXPECT_EQ(caption("DialogYesButton"), text("1601"));
  EXPECT_EQ(caption("DialogNoButton"), text("1602"));
  rig().Seconds(1);
  ASSERT_TRUE(rig().Click("DialogYesButton"));
  ASSERT_TRUE(rig().UntilState(G::eStateGame, 3));
  rig().Settle();
  EXPECT_EQ(rig().StockNumber(), 5) << "the next block came";
  EXPECT_FALSE(BlockController::blockInDustbin);
  auto& dustbin = *DustbinFieldController::Instance();
  // The next offer comes 50 drops after the throw: 37 + 50 = 87.
  EXPECT_EQ(dustbin.NextDustbinEnableCount(), 87);
  EXPECT_FALSE(dustbin.isAppearing());
  // The step is looked up a frame later, by which time the new count must be stored.
  rig().Frame();
  EXPECT_EQ(ResumeManager::LoadSlot(
                ResumeManager::SlotOf(PlayerPrefs::GetInt(ResumeManager::cCurrStepIndexKey)))
                .dustBinCount,
            87)
      << "a step was saved";
  EXPECT_EQ(MFSlotController::GetDropCounter(), 37) << "a throw is no placement";
}

TEST_F(GameFlowDustbin, NoSendsTheBlockBackAndTheDialogClosesOnlyOnceItHasArrived) {
  rig().Drag(rig().Point("stock"), rig().Point("dustbin"));
  rig().Seconds(1);
  ASSERT_TRUE(rig().Click("DialogNoButton"));
  // Read right after the click, while the block is travelling and its slot is still empty.
  BlockController* travelling = rig().stock().slot()->block();
  EXPECT_EQ(travelling, nullptr) << "still on its way back";
  EXPECT_TRUE(dialog().sceneObj->IsStateIdle() && !dialog().sceneObj->IsFinishSlideOut());
  // The order of the waits matters: the block must arrive first and the dialog go after it. Until
  // then the dialog stays up and idle, as the check above shows.
  ASSERT_TRUE(rig().Until([&] { return rig().StockNumber() == 48; }, 3));
  ASSERT_TRUE(rig().Until([&] { return dialog().sceneObj->IsFinishSlideOut(); }, 3));
  ASSERT_TRUE(rig().UntilState(G::eStateGame, 3));
  EXPECT_TRUE(DustbinFieldController::Instance()->isAppearing()) << "still offered";
  // 30 is the count from before the question, so declining must not push the bin's next offer back
  // the way a throw does.
  EXPECT_EQ(DustbinFieldController::Instance()->NextDustbinEnableCount(), 30);
}

TEST_F(GameFlowDustbin, AThrownKeepBlockLeavesTheKeepSlotEmptyAndTheStockAsItWas) {
  rig().Drag(rig().Point("stock"), rig().Point("keep"));
  rig().Settle();
  ASSERT_EQ(rig().keep().GetSaveData(), 48);
  // Copied after 48 has moved to the keep slot and the stock has settled. A throw from the keep
  // slot must not draw another block from the stock.
  const std::string stock = rig().stock().GetSaveData();
  rig().Drag(rig().Point("keep"), rig().Point("dustbin"));
  rig().Seconds(1);
  ASSERT_TRUE(rig().Click("DialogYesButton"));
  ASSERT_TRUE(rig().UntilState(G::eStateGame, 3));
  rig().Settle();
  EXPECT_EQ(rig().keep().GetSaveData(), 0);
  EXPECT_EQ(rig().stock().GetSaveData(), stock);
}

// The back key in the very frame a request is applied (the yes's release and Escape in one
// frame): the flow takes the request in that frame's step, then the key, and the quit question
// returns to where the request was leading, so play goes on with it applied.
void pressWithTheBackKey(GameSceneRig& rig, const char* button) {
  const auto at = engine::DebugHooks::ScreenCentreOf(button);
  ASSERT_TRUE(at) << button;
  using T = engine::InputEvent::Type;
  rig.engine().QueueInput({.type = T::PointerDown, .position = *at});
  rig.Frame();
  rig.engine().QueueInput({.type = T::PointerUp, .position = *at});
  rig.engine().QueueInput({.type = T::KeyDown, .key = engine::KeyCode::Escape});
  rig.Frame();
  // The key goes up again so that a later BackKey() is a new press.
  rig.engine().QueueInput({.type = T::KeyUp, .key = engine::KeyCode::Escape});
  rig.Frame();
}

TEST_F(GameFlowDustbin, ABackKeyInTheFrameTheThrowAwayIsAppliedLosesNothing) {
  rig().Drag(rig().Point("stock"), rig().Point("dustbin"));
  rig().Seconds(1);
  pressWithTheBackKey(rig(), "DialogYesButton");
  EXPECT_EQ(rig().flow().State(), G::eStateConfirmQuit);
  EXPECT_FALSE(BlockController::blockInDustbin) << "the throw was applied in that frame";
  rig().Seconds(1);
  rig().BackKey();
  ASSERT_TRUE(rig().UntilState(G::eStateGame, 3)) << "and play goes on after the question";
  rig().Settle();
  EXPECT_EQ(rig().StockNumber(), 5) << "the next block came";
  EXPECT_EQ(DustbinFieldController::Instance()->NextDustbinEnableCount(), 87);
  // The flow runs its play state again: the score label follows the board.
  rig().board().SetScore(250);
  rig().Frames(2);
  EXPECT_EQ(engine::Find("ScoreText")->GetComponent<engine::Text>()->text, "250");
}

TEST(GameFlowBackSteps, ABackKeyInTheFrameTheBackStepsAreAppliedLosesNothing) {
  GameSceneRig rig(true);
  storeHistory(10, 20);
  endTheGame(rig);
  ASSERT_TRUE(rig.Until([] { return !offerShown().empty(); }, 2));
  rig.Seconds(1);
  pressWithTheBackKey(rig, "TimedYesButton");
  EXPECT_EQ(rig.flow().State(), G::eStateConfirmQuit);
  EXPECT_EQ(rig.flow().NumUsingBackStepCount(), 1) << "the steps went back in that frame";
  rig.Seconds(1);
  rig.BackKey();
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 3)) << "and play goes on after the question";
  rig.Settle();
  EXPECT_EQ(rig.board().GetSaveData(), std::to_string(2 + 10 % 7) + ",,,,,,,,,") << "step 10";
  // A score no step holds, so both the label and the flow must have read it from the board after
  // play resumed.
  rig.board().SetScore(250);
  rig.Frames(2);
  EXPECT_EQ(engine::Find("ScoreText")->GetComponent<engine::Text>()->text, "250");
  EXPECT_EQ(rig.flow().GetCurrentScore(), 250);
}

// The next question the common dialog asks has its own answers again.
TEST_F(GameFlowDustbin, TheAnswersCaptionsLastOnlyForTheDustbinsQuestion) {
  rig().Drag(rig().Point("stock"), rig().Point("dustbin"));
  rig().Seconds(1);
  ASSERT_TRUE(rig().Click("DialogNoButton"));
  ASSERT_TRUE(rig().UntilState(G::eStateGame, 3));
  // Asked after the dustbin's question has closed. It must show the default answers, texts 1000
  // and 1001, in place of the dustbin's 1601 and 1602.
  dialog().SetDialog("Restart?", nullptr, nullptr);
  dialog().EnterYesNoDialog();
  EXPECT_EQ(caption("DialogYesButton"), text("1000"));
  EXPECT_EQ(caption("DialogNoButton"), text("1001"));
}

// Where no advert plays, the question is the player's language's own and mentions none.
class GameFlowDustbinLanguages : public ::testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { PN::Scene::Config::UseSystemLanguage(); }
};

TEST_P(GameFlowDustbinLanguages, TheQuestionIsInThePlayersLanguageAndMentionsNoAdvert) {
  GameSceneRig rig(true);
  PN::Scene::Config::ChangeLanguage(GetParam());
  const std::string question = DFSlotController::Question(48);
  // The number must be filled in, and no #{ of an unfilled placeholder may be left.
  EXPECT_NE(question.find("48"), std::string::npos) << question;
  EXPECT_EQ(question.find("#{"), std::string::npos) << question;
  // Outside Japanese BuildQuestion() gives the English wording, so this alone would miss a
  // translated mention of adverts. The words for them in the five languages are therefore looked
  // for as well.
  EXPECT_EQ(question.find(DFSlotController::BuildQuestion(48, GetParam())), std::string::npos);
  for (const char* advert : {"ads", "広告", "광고", "广告", "廣告"})
    EXPECT_EQ(question.find(advert), std::string::npos) << question;
  // A missing translation that fell back on English would pass the checks so far, so the same
  // question is asked again in English and must differ.
  if (std::string(GetParam()) != "en") {
    PN::Scene::Config::ChangeLanguage("en");
    EXPECT_NE(question, DFSlotController::Question(48)) << "not the English text";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, GameFlowDustbinLanguages,
                         ::testing::Values("ja", "en", "ko", "zh-Hans", "zh-Hant"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Where a throw plays an advert, the question says so.
TEST(GameFlowDustbinQuestion, WhereAdvertsPlayJapaneseAndEveryOtherLanguage) {
  // Only ja is worded separately. Even ko, zh-Hans and zh-Hant, which have their own question
  // where no advert plays, get the English one here, as does de.
  EXPECT_EQ(DFSlotController::BuildQuestion(48, "ja"),
            "\"48\"を捨てますか?\n(動画広告が始まります。)");
  for (const char* lang : {"en", "ko", "zh-Hans", "zh-Hant", "de"})
    EXPECT_EQ(DFSlotController::BuildQuestion(48, lang),
              "Will you throw away \"48\"?\n(Movie ads will start.)")
        << lang;
}

}  // namespace
