// Scores and results: rank letters, the week id on the engine clock, best
// scores per mode and per week, and the ranking's queue of a finished game.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "flow/GameSceneManager.h"
#include "ranking/PrefKeys.h"
#include "ranking/RankingSceneManager.h"
#include "ranking/WeekId.h"
#include "support/GameSceneRig.h"

namespace {

using engine::PlayerPrefs;
using game_test::GameSceneRig;

// The parse result is dereferenced at once, so the text must be a valid date and time in the form
// used below.
engine::Clock::DateTime at(const char* text) { return *engine::Clock::Parse(text); }

TEST(WeekIdOf, CountsWholeWeeksFromMondayFirstJanuary2018) {
  // The dates stand on both sides of a Monday midnight. 2018-12-31 is 364 days after the start,
  // exactly 52 weeks; 2026-12-24 is 3279 days after it, which is 468 weeks and three days.
  const std::pair<const char*, int> cases[] = {
      {"2018-01-01 00:00:00", 0},
      {"2018-01-07 23:59:00", 0},
      {"2018-01-07 23:59:59", 0},
      {"2018-01-08 00:00:00", 1},
      {"2018-01-14 23:59:59", 1},
      {"2018-01-15 00:00:00", 2},
      {"2018-12-31 00:00:00", 52},
      {"2026-12-24 01:00:00", 468},
      // Before the first Monday the day count truncates toward zero: six days stay in week 0.
      {"2017-12-26 00:00:00", 0},
      {"2017-12-25 00:00:00", -1}};
  for (const auto& [when, week] : cases) EXPECT_EQ(WeekId::Of(at(when)), week) << when;
}

TEST(WeekIdOf, CalcWeekIdReadsTheEngineClock) {
  GameSceneRig rig(true);
  engine::Clock::SetFixedStart(at("2018-01-07 23:59:00"));
  EXPECT_EQ(rig.flow().CalcWeekId(), 0);
  // 61 seconds after 23:59:00 is one second past midnight, already Monday 8 January and so week 1.
  rig.Seconds(61);
  EXPECT_EQ(rig.flow().CalcWeekId(), 1);
  // The fixed start is set through static calls and would outlive this test, so the system time is
  // put back for the tests that follow.
  engine::Clock::UseSystemTime();
}

struct RankCase {
  bool timeLimit;
  int score;
  const char* rank;
};

TEST(RankName, LastEntryWhoseLowestScoreIsReached) {
  // Scores come in pairs around a threshold: in the normal table 9 is still HHH and 10 is H, 15999
  // is SS and 16000 is SSS. The time limit table has lower thresholds, with SSS from 2000. A
  // negative score reaches no entry and gives an empty name.
  const RankCase cases[] = {
      {false, -1, ""},      {false, 0, "HHH"},     {false, 9, "HHH"},      {false, 10, "H"},
      {false, 149, "H"},    {false, 150, "G"},     {false, 3999, "B"},     {false, 4000, "A"},
      {false, 15999, "SS"}, {false, 16000, "SSS"}, {false, 999999, "SSS"}, {true, 99, "H"},
      {true, 100, "G"},     {true, 1999, "SS"},    {true, 2000, "SSS"},    {true, -5, ""}};
  for (const RankCase& c : cases)
    EXPECT_EQ(GameSceneManager::RankNameFor(GameSceneManager::RankInfos(c.timeLimit), c.score),
              c.rank)
        << (c.timeLimit ? "time limit " : "normal ") << c.score;
}

TEST(RankName, TheGameReadsTheCurrentScoreNotTheArgument) {
  GameSceneRig rig(true);
  rig.board().SetScore(1500);
  rig.Frame();
  // The argument 0 would give HHH in the normal table, so B can only come from the 1500 on the
  // board.
  EXPECT_EQ(rig.flow().getRankName(0), "B");
}

// Holds the rig through a pointer because the order matters: the clock must be fixed before the
// rig is built, and the rig must be gone before the clock returns to system time. A plain member
// would be built before SetUp runs.
class BestScores : public ::testing::Test {
 protected:
  // The game starts on a Sunday evening; each test then begins three seconds before
  // midnight, so crossing into Monday takes a few frames.
  void SetUp() override {
    engine::Clock::SetFixedStart(at("2018-01-07 23:58:00"));
    rig_ = std::make_unique<GameSceneRig>(true);
    // Fixed a second time because building the rig may use up engine time. Both starts lie in week
    // 0, so the change does not itself begin a new week.
    engine::Clock::SetFixedStart(at("2018-01-07 23:59:57"));
  }
  void TearDown() override {
    rig_.reset();
    engine::Clock::UseSystemTime();
  }
  GameSceneRig& rig() { return *rig_; }
  std::string bestLabel() { return engine::Find("BestText")->GetComponent<engine::Text>()->text; }

 private:
  std::unique_ptr<GameSceneRig> rig_;
};

TEST_F(BestScores, ANewNormalBestIsStoredUnderBothKeysAndShown) {
  // The stored best and the one the flow holds in memory are set separately, both to 40, so that
  // 41 beats either.
  PlayerPrefs::SetInt(GameSceneManager::BEST_SCORE_KEY, 40);
  rig().flow().SetBestScore(40);
  rig().board().SetScore(41);
  rig().Frame();
  EXPECT_TRUE(rig().flow().IsBestScoreUpdated());
  EXPECT_EQ(PlayerPrefs::GetInt(GameSceneManager::BEST_SCORE_KEY), 41);
  EXPECT_EQ(PlayerPrefs::GetInt(GameSceneManager::BEST_SCORE_V1_3_KEY), 41);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_KEY), 41);
  // The game is in normal mode, so the time limit best must stay untouched.
  EXPECT_EQ(PlayerPrefs::GetInt(GameSceneManager::BEST_SCORE_TIME_LIMIT_KEY), 0);
  EXPECT_EQ(bestLabel(), "41");
}

TEST_F(BestScores, EqualingTheBestIsNotANewBest) {
  rig().flow().SetBestScore(41);
  rig().board().SetScore(41);
  rig().Frame();
  EXPECT_FALSE(rig().flow().IsBestScoreUpdated());
  // SetBestScore changed only the value in memory. Had the equal score been taken as a new best,
  // the key would now hold 41.
  EXPECT_EQ(PlayerPrefs::GetInt(GameSceneManager::BEST_SCORE_KEY), 0) << "nothing written";
}

TEST_F(BestScores, TheFirstUpdateAfterMidnightSundayStartsANewWeek) {
  // Week 0 is the week of the fixture's Sunday, so these bests count as current until midnight.
  PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_WEEK_KEY, 0);
  PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_KEY, 900);
  PlayerPrefs::SetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY, 300);
  for (bool tl : {false, true}) {
    RankingSceneManager::setSendedScore(tl, 800);
    RankingSceneManager::setReservedSendingScore(tl, 950);
  }
  // The clock goes from 23:59:57 to 23:59:59 here, and to 00:00:01 on Monday with the next two
  // seconds. The change of week resets the bests as well as the sent and queued scores of both
  // modes.
  rig().Seconds(2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_KEY), 900) << "still Sunday";
  rig().Seconds(2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_WEEK_KEY), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_KEY), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY), 0);
  for (bool tl : {false, true}) {
    EXPECT_EQ(RankingSceneManager::getSendedScore(tl), 0);
    EXPECT_EQ(RankingSceneManager::getReservedSendingScore(tl), 0);
  }
}

TEST_F(BestScores, AWeekIdFromTheFutureLeavesTheWeekBestsAlone) {
  // 400 is far ahead of week 1, which the clock reaches below. A reset on any difference, instead
  // of on a later week, would wipe the 900 and the 800.
  PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_WEEK_KEY, 400);
  PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_KEY, 900);
  RankingSceneManager::setSendedScore(false, 800);
  rig().Seconds(4);  // past midnight
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_WEEK_KEY), 400);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_KEY), 900);
  EXPECT_EQ(RankingSceneManager::getSendedScore(false), 800);
}

// A game's score raises the week best of its own mode and leaves the other mode's alone: the
// two are kept under keys of their own, and only the stored file tells them apart.
TEST(WeekBest, EachModesScoreRaisesOnlyItsOwnWeekBest) {
  for (const bool timeLimit : {false, true}) {
    SCOPED_TRACE(timeLimit ? "time limit" : "normal");
    engine::Clock::SetFixedStart(at("2018-01-03 12:00:00"));  // a Wednesday: no week starts
    auto prefs = GameSceneRig::PastTheTutorial();
    GameSceneRig rig(*prefs, 7);
    rig.StartFromTitle(timeLimit ? "TimeLimitModeButton" : "NormalModeButton");
    ASSERT_EQ(rig.flow().IsTimeLimit(), timeLimit);
    if (timeLimit) rig.Seconds(4);  // the countdown
    // Storing the current week keeps the weekly reset from wiping the two bests set next.
    PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_WEEK_KEY, rig.flow().CalcWeekId());
    // The bests differ and 700 beats both, so a score written under the wrong mode's key would
    // show.
    PlayerPrefs::SetInt(PrefKeys::WEEK_BEST_KEY, 500);
    PlayerPrefs::SetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY, 300);
    rig.board().SetScore(700);
    rig.Frame();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_KEY), timeLimit ? 500 : 700);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY), timeLimit ? 700 : 300);
    // 600 would still beat the other mode's best, 500 or 300, so this also shows that the other
    // key stays untouched.
    rig.board().SetScore(600);  // below the week best: nothing lowers it
    rig.Frame();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_BEST_KEY), timeLimit ? 500 : 700);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY), timeLimit ? 700 : 300);
  }
  engine::Clock::UseSystemTime();
}

// A score handed to SetScore and the queued score expected after it; 0 means that nothing is
// queued.
struct QueueStep {
  int score;
  int queuedAfter;
};

TEST(RankingQueue, AScoreIsQueuedOnlyWhenItBeatsTheSentAndTheQueuedScore) {
  GameSceneRig rig(true);
  auto& ranking = *RankingSceneManager::Instance();
  RankingSceneManager::setSendedScore(false, 800);
  // The steps build on one another. 500 and 800 do not beat the sent 800; 900 does and is queued;
  // 850 beats the sent score but not the queued 900; 901 replaces it.
  const QueueStep steps[] = {{500, 0}, {800, 0}, {900, 900}, {850, 900}, {901, 901}};
  for (const QueueStep& s : steps) {
    ranking.SetScore(false, s.score);
    EXPECT_EQ(RankingSceneManager::getReservedSendingScore(false), s.queuedAfter) << s.score;
  }
  EXPECT_EQ(RankingSceneManager::getReservedSendingScore(true), 0) << "the other mode is apart";
  // Nothing has been sent or queued in time limit mode, so even 10 is enough to be queued there.
  ranking.SetScore(true, 10);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RANKING_TIME_LIMIT_RESERVED_SENDING_SCORE), 10);
  // Neither call takes a mode: both modes are emptied at once, which the loop below checks.
  ranking.ClearReservedSendedScore();
  ranking.ClearSendedScore();
  for (bool tl : {false, true}) {
    EXPECT_EQ(RankingSceneManager::getSendedScore(tl), 0);
    EXPECT_EQ(RankingSceneManager::getReservedSendingScore(tl), 0);
  }
}

}  // namespace
