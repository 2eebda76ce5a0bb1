// Whole runs of the built binary through the game flow: a three-minute game
// from the title to its result, the week changing at midnight during play,
// and the bot playing from the tutorial on.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "e2e/GamePipe.h"
#include "e2e/ScriptRun.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameSceneManager.h"
#include "ranking/PrefKeys.h"
#include "support/TestTempDir.h"

namespace {

using app::testing::TestTempDir;
using nlohmann::json;
using G = GameSceneManager;

using RunResult = e2e::ScriptRun;

// The midnight script below runs for over a minute of game time, so this hands RunScript 120
// seconds in place of its default last argument.
RunResult runScript(const TestTempDir& dir, const std::string& script,
                    std::vector<std::string> extra) {
  return e2e::RunScript(dir, script, extra, std::chrono::seconds(120));
}

// A player past the tutorial; `extra` sets more integer keys.
void seedPrefs(const TestTempDir& dir, std::vector<std::pair<std::string_view, int>> extra = {}) {
  // This must be the file under the folder the binary gets as its data folder, and it must be
  // written before the launch.
  auto prefs = engine::Prefs::Open(dir / "data" / "prefs.sqlite3");
  prefs->SetInt(G::IS_FIRST_KEY, 1);
  prefs->SetInt(G::IS_TUTORIAL_FINISHED_KEY, 1);
  prefs->SetInt(G::APP_VERSION_KEY, G::cAppVersion);
  // These come last, so an extra key repeating one of the three above would replace its value.
  for (auto [key, value] : extra) prefs->SetInt(key, value);
  prefs->Commit();
}

int stateOf(const json& s) { return s.at("gameState").at("number").get<int>(); }

TEST(GameFlowE2E, AThreeMinuteGameCountsDownRunsOneEightyRunningSecondsAndShowsTheResult) {
  TestTempDir dir;
  seedPrefs(dir);
  e2e::GamePipe game(dir / "data", {"--seed", "5"});
  ASSERT_TRUE(game.started());
  auto s = game.Ask("wait 0.5\nclick TimeLimitModeButton\n");
  ASSERT_TRUE(s) << game.errors();
  // The state is asked for in the same batch as the click, so its time is the origin for measuring
  // the countdown.
  const double clickedAt = s->at("time").get<double>();

  // Frame by frame to the result, with drops during the first minute, beside a block they
  // divide when the board offers one (each sets off a chain, which pauses the timer).
  double countdownEnd = -1, finishedAt = -1, resultAt = -1;
  // The full time is 180 s. The -1 values above mean "not seen yet", so each moment is recorded
  // once, at its first state.
  double lastLeft = 180, lastT = clickedAt, paused = 0, running = 0;
  int drops = 0;
  // The 300 s are game time, not real time: 3 s of countdown, 180 s of play and 4 s to the result
  // leave about 113 s for pauses in chains.
  while (s && resultAt < 0 && lastT < clickedAt + 300) {
    const double t = s->at("time").get<double>();
    const double left = s->at("timeLeft").get<double>();
    // The first state below 180 already has a frame counted off, so the countdown ended one frame
    // (1/60 s) earlier.
    if (countdownEnd < 0 && left < 180) countdownEnd = t - 1.0 / 60;
    if (countdownEnd > 0 && finishedAt < 0) {
      // Summing the decreases also covers a drag that takes several frames. countdownEnd was set
      // just above in the same pass, so the first frame's decrease is included and the sum can
      // reach the whole 180.
      if (left < lastLeft) running += lastLeft - left;
      // An unchanged value means no time was counted since the last state, so the whole interval
      // goes to the pauses. Zero is left out because the timer rests there after the end.
      if (left == lastLeft && left > 0) {
        EXPECT_EQ(s->at("boardState").get<int>(), 2) << "the timer stood still at " << t;
        paused += t - lastT;
      }
    }
    if (finishedAt < 0 && stateOf(*s) == G::eStateFinished) finishedAt = t;
    if (resultAt < 0 && stateOf(*s) == G::eStateResult) resultAt = t;
    lastLeft = left;
    lastT = t;
    const bool settled = s->at("boardStableIdle").get<bool>() && s->at("stockStable").get<bool>();
    // With true, ChooseCell gives nullopt when no empty cell offers a division, even if the board
    // has room.
    auto cell = e2e::GamePipe::ChooseCell(*s, true);
    // Without a division to make, a block goes on the first empty cell while the board has room.
    int blocks = 0;
    // An empty cell is an empty field: "7,,,,,,,,11," counts as 2 blocks.
    for (const auto& f : e2e::GamePipe::Fields(s->at("board").get<std::string>()))
      blocks += !f.empty();
    // Stopping at six blocks keeps at least three of the nine cells free, so these drops don't
    // fill the board and end the game before its time is up.
    if (!cell && blocks < 6) cell = e2e::GamePipe::ChooseCell(*s, false);
    if (countdownEnd > 0 && left > 120 && drops < 8 && settled && cell &&
        stateOf(*s) == G::eStateGame) {
      s = game.Ask(e2e::GamePipe::DragTo(*cell));
      ++drops;
    } else {
      // Single frames let the moments above be read to within 1/60 s.
      s = game.Ask("frames 1\n");
    }
  }
  ASSERT_TRUE(s) << game.errors();
  EXPECT_EQ(game.QuitAndWait(), 0) << game.errors();

  // Recorded ahead of the timing checks, so the report has the figures even when one of them
  // fails.
  RecordProperty("countdown_s", std::to_string(countdownEnd - clickedAt));
  RecordProperty("running_s", std::to_string(running));
  RecordProperty("paused_in_chains_s", std::to_string(paused));
  RecordProperty("timer_start_to_banner_s", std::to_string(finishedAt - countdownEnd));
  RecordProperty("banner_to_result_s", std::to_string(resultAt - finishedAt));
  // The countdown: the full time stands still for the 3 s of its animation.
  EXPECT_NEAR(countdownEnd - clickedAt, 3.0, 0.1);
  EXPECT_GE(drops, 3);
  EXPECT_GT(paused, 1.0) << "the chains paused the timer";
  // The tolerance can be tight because the sum is made of the game's own timeLeft values.
  EXPECT_NEAR(running, 180.0, 1e-3);
  ASSERT_GT(finishedAt, 0);
  // Game time from start to banner is counted time plus pauses: with 10 s of chains it would be
  // 190 s. The 0.1 s allows for drags in which the timer both ran and stood still.
  EXPECT_NEAR(finishedAt - countdownEnd, 180.0 + paused, 0.1);
  // The banner's text animation (1 s), then 3 s, then the result.
  ASSERT_GT(resultAt, 0);
  EXPECT_NEAR(resultAt - finishedAt, 1.0 + 3.0, 0.1);
  EXPECT_EQ(s->at("mode"), "timeLimit");
  EXPECT_EQ(s->at("timeLeft"), 0.0);
  EXPECT_FALSE(s->at("resumable").get<bool>());
}

TEST(GameFlowE2E, PlayingAcrossMidnightIntoMondayClearsTheWeekBestsAtTheFirstScoreUpdate) {
  TestTempDir dir;
  // Nonzero values in week 0, so that the zeros read back at the end can come only from the
  // clearing.
  seedPrefs(dir, {{PrefKeys::WEEK_BEST_WEEK_KEY, 0},
                  {PrefKeys::WEEK_BEST_KEY, 900},
                  {PrefKeys::WEEK_TIME_LIMIT_BEST_KEY, 400},
                  {PrefKeys::RANKING_SENDED_SCORE, 800},
                  {PrefKeys::RANKING_RESERVED_SENDING_SCORE, 950}});
  // The waits add up to 41.5 s at the second state, still Sunday 23:59, and to 66.5 s at the
  // third, past midnight into Monday 8 January, which is week 1.
  const RunResult run = runScript(dir,
                                  "wait 0.5\nclick NormalModeButton\nwait 1\nstate\n"
                                  "drag stock cell 0 0\nwait 40\nstate\nwait 25\nstate\n",
                                  {"--clock", "2018-01-07 23:59:00", "--seed", "3"});
  ASSERT_EQ(run.code, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 3u);
  EXPECT_EQ(run.states[0].at("weekId"), 0);
  EXPECT_TRUE(run.states[1].at("clock").get<std::string>().starts_with("2018-01-07 23:59:"));
  EXPECT_EQ(run.states[1].at("weekId"), 0);
  EXPECT_EQ(run.states[2].at("weekId"), 1);
  const int score = run.states[2].at("score").get<int>();

  // Opened after the run has exited, so these are the values the game left on disk.
  auto prefs = engine::Prefs::Open(dir / "data" / "prefs.sqlite3");
  EXPECT_EQ(prefs->GetInt(PrefKeys::WEEK_BEST_WEEK_KEY), 1);
  EXPECT_EQ(prefs->GetInt(PrefKeys::WEEK_BEST_KEY), score) << "cleared, then this game's score";
  EXPECT_EQ(prefs->GetInt(PrefKeys::WEEK_TIME_LIMIT_BEST_KEY), 0);
  EXPECT_EQ(prefs->GetInt(PrefKeys::RANKING_SENDED_SCORE), 0);
  EXPECT_EQ(prefs->GetInt(PrefKeys::RANKING_RESERVED_SENDING_SCORE), 0);
}

TEST(GameFlowE2E, ABotPlaysFromTheTutorialAndThenThreeMinuteGames) {
  for (const char* mode : {"normal", "timeLimit"}) {
    // A fresh folder for each mode with no prefs seeded, so both runs begin with the tutorial.
    TestTempDir dir;
    e2e::ChildProcess child(QUOLIX_BINARY, {"--headless", "--data-dir", (dir / "data").string(),
                                            "--bot", "2", "--mode", mode, "--seed", "5"});
    ASSERT_TRUE(child.started());
    std::vector<json> lines;
    // ReadLine gives nullopt both at the end of the output and after 120 s of silence; the exit
    // code and the line count below tell a finished run from a broken one.
    while (auto line = child.ReadLine(std::chrono::seconds(120)))
      lines.push_back(json::parse(*line));
    ASSERT_EQ(child.Wait(), 0) << child.errors();
    ASSERT_EQ(lines.size(), 3u) << "one line per game and a summary";
    for (int g = 0; g < 2; ++g) {
      EXPECT_EQ(lines[g].at("mode"), mode);
      EXPECT_TRUE(lines[g].at("finished").get<bool>());
      EXPECT_GT(lines[g].at("score").get<int>(), 0);
    }
  }
}

}  // namespace
