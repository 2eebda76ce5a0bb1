// A record played back in the window (quolix --replay) on SDL's offscreen video driver: at
// every speed and however long a shown frame takes to draw, the replay runs the game's own
// fixed steps and reaches the end the record has (the score, the stored steps and the final
// state's digest), at the speed's pace of real time; a record changed by hand does not play
// back there either.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "app/Options.h"
#include "app/RecordPlayer.h"
#include "app/ReplayWindow.h"
#include "app/ScopedEnv.h"
#include "app/WindowFrontEnd.h"
#include "e2e/ChildProcess.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameSceneManager.h"
#include "record/RecordCodec.h"
#include "support/TestTempDir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// One time-limit game of the bot, recorded once for every case.
class ReplayWindowRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testing::TestTempDir;
    const fs::path data = dir_->path() / "data";
    {
      auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
      prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
      prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
      prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
      prefs->Commit();
    }
    e2e::ChildProcess bot(QUOLIX_BINARY, {"--headless", "--data-dir", data.string(), "--bot", "1",
                                          "--mode", "timeLimit", "--seed", "33", "--clock",
                                          "2026-01-07 09:30:00", "--network", "on"});
    while (auto line = bot.ReadLine(std::chrono::seconds(240))) {
      const auto report = nlohmann::json::parse(*line, nullptr, false);
      if (!report.contains("record")) continue;
      std::ifstream in(report.at("record").get<std::string>(), std::ios::binary);
      record_.assign(std::istreambuf_iterator<char>(in), {});
    }
    bot.Wait();
    const RecordPlayer::Result headless = RecordPlayer::Play(record_, Options{});
    steps_ = headless.ok ? headless.steps : 0;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
  static inline testing::TestTempDir* dir_ = nullptr;
  static inline std::string record_;
  static inline long steps_ = 0;  // the steps the headless verifier played
};

struct Pacing {
  const char* name;
  int speed;
  double drawSeconds;  // what each look at the clock finds passed: two a shown frame
};

TEST_F(ReplayWindowRun, ReachesTheRecordsEndAtEverySpeedAndDrawCostAtTheSpeedsPace) {
  ASSERT_GT(steps_, 600) << "the bot's game was recorded and verifies headless";
  const Pacing pacings[] = {
      {"twice, no time to draw (two steps a shown frame)", 2, 0.0},
      {"four times, a 30 Hz draw (8 steps a frame)", 4, 1.0 / 60},
      {"twice, a 0.2 s draw (24 steps a frame)", 2, 0.1},
  };
  for (const Pacing& p : pacings) {
    SCOPED_TRACE(p.name);
    double now = 0;
    ReplayWindow::Pace pace;
    pace.speed = p.speed;
    pace.clock = [&] { return now += p.drawSeconds; };
    pace.wait = [&](double seconds) { now += seconds; };
    pace.holdEnd = false;
    EXPECT_EQ(ReplayWindow::Run(record_, Options{}, pace), 0);
    // Real time passed as the speed has it: the recorded steps at `speed` steps a 1/60 s
    // (the launch's frames before the game's first reachable frame add a little).
    const double expected = static_cast<double>(steps_) / 60.0 / p.speed;
    EXPECT_GT(now, expected * 0.95);
    EXPECT_LT(now, expected * 1.25);
  }
}

TEST_F(ReplayWindowRun, ARecordWithAnotherScoreDoesNotPlayBack) {
  ASSERT_FALSE(record_.empty());
  auto decoded = RecordCodec::Decode(record_);
  ASSERT_TRUE(std::holds_alternative<GameRecord>(decoded));
  GameRecord changed = std::get<GameRecord>(decoded);
  std::get<GameRecord::End>(changed.entries.back().what).score += 10;
  double now = 0;
  ReplayWindow::Pace pace;
  pace.speed = 4;
  pace.clock = [&] { return now += 1.0 / 60; };
  pace.wait = [&](double seconds) { now += seconds; };
  pace.holdEnd = false;
  EXPECT_EQ(ReplayWindow::Run(RecordCodec::Encode(changed), Options{}, pace), 1);
}

}  // namespace
}  // namespace app
