// The game scene's dialogs driven as a player drives them: opened by code,
// answered by pointer presses on their buttons, with the frames running.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/StateReport.h"
#include "engine/ui/RectTransform.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/scene/ProgressBar.h"
#include "pn/scene/ProgressBarCommonDialog.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/Config.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;
using PN::Scene::CommonDialogManager;
using PN::Scene::ProgressBarCommonDialog;
using Names = std::vector<std::string>;

// Each test gets a new scene, because googletest builds the fixture, and the rig with it, afresh.
// The rig exists before SetUp, so the switch to English reaches a scene already built, and the
// system language is restored before the rig is destroyed.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { PN::Scene::Config::ChangeLanguage("en"); }
  void TearDown() override { PN::Scene::Config::UseSystemLanguage(); }

  CommonDialogManager& dialog() { return *CommonDialogManager::Instance(); }
  ProgressBarCommonDialog& timed() { return *ProgressBarCommonDialog::Instance(); }

  // What a player can press now, as the driver reports it.
  Names pressable() {
    return app::StateReport::Build(rig.engine().scene())["buttons"].get<Names>();
  }
  // The end of the slide-in counts as open and the end of the slide-out as hidden. Tests wait for
  // these instead of counting frames, so they do not depend on the exact speed of the panel.
  bool open(PN::Scene::CommonDialogBase& d) { return d.sceneObj->IsFinishSlideIn(); }
  bool hidden(PN::Scene::CommonDialogBase& d) { return d.sceneObj->IsFinishSlideOut(); }
  // A press and release on the centre of the named object, through the event system.
  void Click(const std::string& name) { ASSERT_TRUE(rig.Click(name)) << name; }
  // The condition is tested before each frame, so one that already holds costs none. Running into
  // the limit is not reported; the caller has to check afterwards that the state was reached.
  void FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) rig.Frame();
  }

  GameSceneRig rig{true};
};

TEST_F(Dialogs, NoticeOpensWithItsSoundAndOnlyItsCloseButtonAndRunsTheExitActionOnceHidden) {
  auto* sound = PN::Audio::SoundManager::Instance();
  int exits = 0;
  dialog().SetDialog("Notice text", nullptr, nullptr);
  dialog().EnterNotationDialog();
  dialog().SetExitCompleteCallback([&] { ++exits; });
  ASSERT_FALSE(sound->SeRequestQueue().empty());
  EXPECT_EQ(sound->SeRequestQueue().back(), sound->GetSeIndex("click"));
  EXPECT_TRUE(pressable().empty())
      << "while it slides nothing of the dialog reacts and nothing below it is reached";
  FramesUntil([&] { return open(dialog()); });
  EXPECT_EQ(pressable(), Names{"DialogCloseButton"}) << "and the game below is covered";

  Click("DialogCloseButton");
  EXPECT_EQ(exits, 0) << "the exit action waits for the slide-out";
  FramesUntil([&] { return hidden(dialog()); });
  EXPECT_EQ(exits, 1);
  for (int i = 0; i < 30; ++i) rig.Frame();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(pressable(), (Names{"PauseButtonRoot", "SoundButton"})) << "the game takes input again";
}

TEST_F(Dialogs, YesRunsItsActionWithoutClosingAndNoRunsItsOwnOrCloses) {
  int yes = 0, no = 0;
  dialog().SetDialog(
      "Question?", [&] { ++yes; }, [&] { ++no; });
  dialog().EnterYesNoDialog();
  FramesUntil([&] { return open(dialog()); });
  EXPECT_EQ(pressable(), (Names{"DialogYesButton", "DialogNoButton"}));
  Click("DialogYesButton");
  Click("DialogNoButton");
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 1);
  EXPECT_TRUE(open(dialog())) << "the caller closes the dialog, not the dialog";

  // Replaces the text and actions while the dialog is open, without entering it again, so the next
  // press on no finds no action and falls back to closing.
  dialog().SetDialog("Question?", nullptr, nullptr);
  Click("DialogNoButton");
  FramesUntil([&] { return hidden(dialog()); });
  EXPECT_TRUE(hidden(dialog())) << "no without an action closes";
}

TEST_F(Dialogs, LoadingDialogOffersNothingToPress) {
  dialog().SetDialog("Loading…", nullptr, nullptr);
  dialog().EnterLoadingDialog();
  FramesUntil([&] { return open(dialog()); });
  EXPECT_TRUE(pressable().empty());
  EXPECT_TRUE(dialog().loadingObj->activeInHierarchy());
}

TEST_F(Dialogs, ClosingTwiceRunsTheExitActionOnce) {
  int exits = 0;
  dialog().SetDialog("x", nullptr, nullptr);
  dialog().EnterNotationDialog();
  FramesUntil([&] { return open(dialog()); });
  dialog().SetExitCompleteCallback([&] { ++exits; });
  // The second close comes three frames after the first, before the panel is waited for. It must
  // not make the action run again, and the 30 frames at the end leave room for a late repeat.
  dialog().ExitDialog();
  rig.Frames(3);
  dialog().ExitDialog();
  FramesUntil([&] { return hidden(dialog()); });
  rig.Frames(30);
  EXPECT_EQ(exits, 1);
}

// The first notice is closed with an exit action; a second one opens before
// the first has slid out and sets its own. Each action runs once, the second
// only when the second notice is closed.
TEST_F(Dialogs, NoticeOpenedWhileAnotherClosesKeepsBothExitActionsApart) {
  Names ran;
  dialog().SetDialog("first", nullptr, nullptr);
  dialog().EnterNotationDialog();
  FramesUntil([&] { return open(dialog()); });
  dialog().SetExitCompleteCallback([&] { ran.push_back("first"); });
  dialog().ExitDialog();
  // Only two frames pass, so the second notice is asked for while the first is still sliding out.
  // Its exit action must not replace the first one, which has yet to run.
  rig.Frames(2);
  dialog().SetDialog("second", nullptr, nullptr);
  dialog().EnterNotationDialog();
  dialog().SetExitCompleteCallback([&] { ran.push_back("second"); });
  FramesUntil([&] { return open(dialog()); });
  EXPECT_EQ(ran, Names{"first"}) << "the first close is over once the panel settles";
  EXPECT_EQ(dialog().Message(), "second");
  Click("DialogCloseButton");
  FramesUntil([&] { return hidden(dialog()); });
  rig.Frames(10);
  EXPECT_EQ(ran, (Names{"first", "second"}));
}

// The panel drops a slide asked from inside its own completion; a dialog
// opened by an exit action must still show.
TEST_F(Dialogs, NoticeOpenedByTheExitActionOfTheLastOneShows) {
  dialog().SetDialog("first", nullptr, nullptr);
  dialog().EnterNotationDialog();
  FramesUntil([&] { return open(dialog()); });
  dialog().SetExitCompleteCallback([&] {
    dialog().SetDialog("next", nullptr, nullptr);
    dialog().EnterNotationDialog();
  });
  Click("DialogCloseButton");
  // The first notice is waited out before the second is looked for, so the open panel checked
  // below is the one the exit action asked for.
  FramesUntil([&] { return hidden(dialog()); });
  FramesUntil([&] { return open(dialog()); });
  EXPECT_TRUE(open(dialog()));
  EXPECT_EQ(dialog().Message(), "next");
  EXPECT_EQ(pressable(), Names{"DialogCloseButton"});
}

TEST_F(Dialogs, TimedQuestionAnswersNoWhenItsBarIsEmpty) {
  int no = 0;
  timed().SetDialog(
      "Go back?", [] {}, [&] { ++no; });
  timed().EnterYesNoDialog();
  PN::Scene::ProgressBar& bar = *timed().bar;
  // Full, less the first step of the slide, which runs at once.
  EXPECT_GT(bar.CurrentWidth(), bar.DefaultBarSize() * 0.99f) << "starts full";
  // The bar runs from the moment of entering, not from the end of the slide-in. Half the duration
  // leaves it part full; the second half, with 0.1 s to spare, empties it and gives the answer.
  rig.Seconds(bar.duration / 2);
  EXPECT_GT(bar.CurrentWidth(), 0);
  EXPECT_LT(bar.CurrentWidth(), bar.DefaultBarSize());
  EXPECT_EQ(no, 0);
  rig.Seconds(bar.duration / 2 + 0.1);
  EXPECT_EQ(bar.CurrentWidth(), 0);
  EXPECT_EQ(no, 1);
  rig.Seconds(bar.duration);
  EXPECT_EQ(no, 1) << "once";
}

TEST_F(Dialogs, TimedQuestionStoppedNeverAnswersAndResetStartsAFullBarAgain) {
  int no = 0;
  timed().SetDialog(
      "Go back?", [&] { timed().StopBar(); }, [&] { ++no; });
  timed().EnterYesNoDialog();
  // The press waits for the panel to slide in, and the bar runs meanwhile, so it freezes below
  // full.
  FramesUntil([&] { return open(timed()); });
  PN::Scene::ProgressBar& bar = *timed().bar;
  Click("TimedYesButton");
  const float frozen = bar.CurrentWidth();
  rig.Seconds(bar.duration * 2);
  EXPECT_EQ(no, 0) << "a stopped bar never runs its action";
  EXPECT_EQ(bar.CurrentWidth(), frozen) << "it stays where it stopped";

  timed().ResetBar();
  EXPECT_GT(bar.CurrentWidth(), bar.DefaultBarSize() * 0.99f);
  rig.Seconds(bar.duration + 0.1);
  EXPECT_EQ(no, 1) << "the new slide runs the no action when empty";
}

TEST_F(Dialogs, TimedQuestionWithoutANoActionStaysOpenWhenEmpty) {
  timed().SetDialog("Go back?", nullptr, nullptr);
  timed().EnterYesNoDialog();
  rig.Seconds(timed().bar->duration + 0.5);
  EXPECT_TRUE(open(timed()));
  EXPECT_EQ(timed().bar->CurrentWidth(), 0);
}

TEST_F(Dialogs, ClosingTheTimedQuestionClearsItsActionsAndStopsItsBar) {
  int yes = 0, no = 0;
  timed().SetDialog(
      "Go back?", [&] { ++yes; }, [&] { ++no; });
  timed().EnterYesNoDialog();
  rig.Frames(5);
  timed().ExitDialog();
  // Checked without a frame in between: ExitDialog itself clears the actions and stops the bar,
  // not the end of the slide-out. Otherwise the bar could run empty during the close and answer.
  EXPECT_FALSE(timed().HasYesAction());
  EXPECT_FALSE(timed().HasNoAction());
  EXPECT_FALSE(timed().bar->IsSliding());
  rig.Seconds(timed().bar->duration + 0.5);
  EXPECT_EQ(no, 0);
}

// The rate is mapped onto the span between the minimum and the full width, with 0 a case of its
// own. With a full width of 100 and a minimum of 20, a rate of 0.5 gives 20 + 80 * 0.5 = 60, one
// just above 0 gives about 20, and 0 gives no bar.
struct RateCase {
  const char* name;
  float rate;
  float expectedShare;  // of the span above the minimum width; -1 for width 0
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

// Dialogs already derives from Test, so only the parameter interface is added; TestWithParam would
// bring in Test a second time.
class BarWidth : public Dialogs, public ::testing::WithParamInterface<RateCase> {};

TEST_P(BarWidth, FollowsTheRateAboveTheMinimumAndKeepsItsLeftEdge) {
  PN::Scene::ProgressBar& bar = *timed().bar;
  const float full = bar.DefaultBarSize();
  // The position is taken as the bar's centre, so the left edge lies half a width before it. When
  // the bar shrinks, its centre must move left by half of what it lost or the edge would drift:
  // from 100 to 60, that is 20.
  const float left = bar.barRect->transform()->localPosition().x - full / 2;
  bar.SetBarSizeByRate(GetParam().rate);
  const float width = bar.CurrentWidth();
  if (GetParam().expectedShare < 0) {
    EXPECT_EQ(width, 0);
  } else {
    EXPECT_NEAR(width, bar.barMinSize + (full - bar.barMinSize) * GetParam().expectedShare, 0.01);
  }
  EXPECT_NEAR(bar.barRect->transform()->localPosition().x - width / 2, left, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Rates, BarWidth,
                         ::testing::Values(RateCase{"ExactlyZeroIsNoBar", 0, -1},
                                           RateCase{"JustAboveZeroIsTheMinimum", 1e-6f, 0},
                                           RateCase{"HalfIsHalfTheSpan", 0.5f, 0.5f},
                                           RateCase{"OneIsFull", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogs, SlideBeyondFullFillsShowsFullForOneFrameThenGrowsFromEmpty) {
  PN::Scene::ProgressBar& bar = *timed().bar;
  bar.SetBarSizeByRate(0);
  int ends = 0;
  // 1.5 means one whole fill and then half of the next, all within one slide that ends once.
  bar.SlideTo(1.5f, [&] { ++ends; });
  std::vector<float> widths;
  // Allows two durations and one second more at 60 frames a second. The loop stops after the frame
  // in which the end action runs, so the last width stored is the final one.
  for (int i = 0; i < 60 * (2 * bar.duration + 1) && ends == 0; ++i) {
    rig.Frame();
    widths.push_back(bar.CurrentWidth());
  }
  ASSERT_EQ(ends, 1);
  const float full = bar.DefaultBarSize();
  auto firstFull = std::find(widths.begin(), widths.end(), full);
  ASSERT_NE(firstFull, widths.end()) << "fills";
  ASSERT_NE(firstFull + 1, widths.end());
  EXPECT_LT(*(firstFull + 1), full / 4) << "starts again from an empty bar";
  EXPECT_NEAR(widths.back(), bar.barMinSize + (full - bar.barMinSize) * 0.5f, 0.5)
      << "and ends at half";
}

// A slide whose end starts the next one: the next one is the running slide
// and stopping the bar stops it.
TEST_F(Dialogs, SlideStartedByTheEndOfTheLastOneCanBeStopped) {
  PN::Scene::ProgressBar& bar = *timed().bar;
  int second = 0;
  bar.SetBarSizeByRate(1);
  bar.SlideTo(0, [&] { bar.SlideTo(1, [&] { ++second; }); });
  // This is 0.2 s past the first slide, so the one started by its end action is now running. The
  // bar must let go of the finished slide before it runs that action; doing so afterwards would
  // forget the new slide, and StopSlide would have nothing to stop.
  rig.Seconds(bar.duration + 0.2);
  EXPECT_TRUE(bar.IsSliding());
  bar.StopSlide();
  rig.Seconds(bar.duration * 2);
  EXPECT_EQ(second, 0);
}

}  // namespace
