// The review prompt in the game scene: which try agains bring it up, what its
// three buttons do, and that "never" and "rate now" hold across a restart.
// Games end by a full board and are tried again with the result's button.
#include "services/AskReviewSceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/StateReport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flow/GameSceneManager.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;
using G = GameSceneManager;

constexpr const char* cFullBoard = "11,13,17,19,23,29,31,37,41,";
constexpr const char* cStoreAppLink = "market://details?id=com.pelno.Quolix";

std::vector<std::string> pressable(GameSceneRig& rig) {
  return app::StateReport::Build(rig.engine().scene())["buttons"].get<std::vector<std::string>>();
}

bool canPress(GameSceneRig& rig, const std::string& button) {
  const auto buttons = pressable(rig);
  return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

bool promptShown(GameSceneRig& rig) { return canPress(rig, "LaterButton"); }

// Ends the game on the board, declines the back steps a normal game offers, presses try again
// and waits until the result has faded out and a second more.
void tryAgain(GameSceneRig& rig) {
  rig.board().SetSaveData(cFullBoard);
  if (!rig.flow().IsTimeLimit()) {
    ASSERT_TRUE(rig.Until([&] { return canPress(rig, "TimedNoButton"); }, 4));
    ASSERT_TRUE(rig.Click("TimedNoButton"));
  }
  ASSERT_TRUE(rig.UntilState(G::eStateResult, 5));
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("TryAgainButton"));
  ASSERT_TRUE(rig.UntilState(G::eStateGame, 6));
  rig.Seconds(1);
}

AskReviewSceneManager& prompt() { return *AskReviewSceneManager::Instance(); }

TEST(AskReview, TryAgainsOneToThreeShowNothingTheFourthShowsItAndLaterStartsTheCountAgain) {
  GameSceneRig rig(true);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int n = 1; n <= 3; ++n) {
      tryAgain(rig);
      EXPECT_FALSE(promptShown(rig)) << "after try again " << n;
    }
    tryAgain(rig);
    ASSERT_TRUE(promptShown(rig)) << "after the fourth";
    EXPECT_EQ(pressable(rig),
              (std::vector<std::string>{"GoToReviewButton", "LaterButton", "NeverAskButton"}))
        << "the game below takes no input";
    ASSERT_TRUE(rig.Click("LaterButton"));
    rig.Seconds(1);
    EXPECT_FALSE(promptShown(rig));
    EXPECT_EQ(prompt().AskReviewCounter(), 0);
  }
  EXPECT_TRUE(rig.platform().OpenedUrls().empty()) << "later opens nothing";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AskReviewSceneManager::cIsNeverReviewKey, 0), 0);
}

TEST(AskReview, TimeLimitTryAgainsNeverShowItButCountSoTheNextNormalOneDoes) {
  auto prefs = GameSceneRig::PastTheTutorial();
  GameSceneRig rig(*prefs, 7);
  rig.StartFromTitle("TimeLimitModeButton");
  ASSERT_TRUE(rig.flow().IsTimeLimit());
  for (int n = 1; n <= 5; ++n) {
    tryAgain(rig);
    EXPECT_FALSE(promptShown(rig)) << "after time-limit try again " << n;
  }
  EXPECT_EQ(prompt().AskReviewCounter(), 5);

  // To the title and a normal game, whose first try again asks at once.
  rig.board().SetSaveData(cFullBoard);
  ASSERT_TRUE(rig.UntilState(G::eStateResult, 5));
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("ResultTitleButton"));
  rig.Seconds(1);
  rig.StartFromTitle("NormalModeButton");
  ASSERT_FALSE(rig.flow().IsTimeLimit());
  EXPECT_FALSE(promptShown(rig)) << "a game from the title is no try again";
  tryAgain(rig);
  EXPECT_TRUE(promptShown(rig));
}

TEST(AskReview, NeverAskAndRateNowHoldAcrossARestart) {
  struct Case {
    const char* button;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"NeverAskButton", {}},
      {"GoToReviewButton", {cStoreAppLink}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto prefs = GameSceneRig::PastTheTutorial();
    {
      GameSceneRig rig(*prefs, 7);
      rig.StartFromTitle("NormalModeButton");
      for (int n = 0; n < 4; ++n) tryAgain(rig);
      ASSERT_TRUE(promptShown(rig));
      ASSERT_TRUE(rig.Click(c.button));
      rig.Seconds(1);
      EXPECT_FALSE(promptShown(rig));
      EXPECT_EQ(rig.platform().OpenedUrls(), c.opened);
      EXPECT_TRUE(prompt().IsNever());
      for (int n = 0; n < 4; ++n) tryAgain(rig);
      EXPECT_FALSE(promptShown(rig)) << "not again in this run";
    }
    EXPECT_EQ(prefs->GetInt(AskReviewSceneManager::cIsNeverReviewKey), 1);

    GameSceneRig restarted(*prefs, 8);
    restarted.StartFromTitle("NormalModeButton");
    EXPECT_TRUE(prompt().IsNever()) << "read back at the start";
    for (int n = 0; n < 5; ++n) tryAgain(restarted);
    EXPECT_FALSE(promptShown(restarted)) << "nor after a restart";
  }
}

}  // namespace
