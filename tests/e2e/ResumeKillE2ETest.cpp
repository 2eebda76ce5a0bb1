// Nothing lost: the game is played on one data folder by a run of the built
// binary after another, each killed with SIGKILL at a different moment of a
// move (settled, in the middle of a chain, while the stock slides, while
// frames run); every relaunch must put back exactly the last settled step,
// and the preference file must pass SQLite's integrity check.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GamePipe.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameSceneManager.h"
#include "support/TestTempDir.h"

namespace {

using app::testing::TestTempDir;
using e2e::GamePipe;
using nlohmann::json;

// A run on the data folder with its own seed.
GamePipe launch(const std::filesystem::path& data, int seed) {
  return GamePipe(data, {"--seed", std::to_string(seed), "--network", "on"});
}

// Where to drop: beside a block it divides (a chain follows) when asked and there is such a
// cell, else the first empty cell; nullopt on a full board.
std::optional<std::pair<int, int>> chooseCell(const json& state, bool want_division) {
  if (want_division)
    if (auto cell = GamePipe::ChooseCell(state, true)) return cell;
  return GamePipe::ChooseCell(state, false);
}

std::string dragTo(std::pair<int, int> cell) { return GamePipe::DragTo(cell); }

// What a saved step holds, as the driver reports it.
const char* const cStepFields[] = {
    "board", "stock", "keep", "score", "dropCounter", "dustbinThreshold", "birthCounter"};

json stepOf(const json& state) {
  json step;
  for (const char* f : cStepFields) step[f] = state.at(f);
  return step;
}

bool settled(const json& s) {
  return s.at("boardStableIdle").get<bool>() && s.at("stockStable").get<bool>() &&
         !s.at("stepPending").get<bool>();
}

std::string integrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

TEST(ResumeUnderKillE2E, FiftyKillsAtVariedMomentsEachResumeTheLastSettledStep) {
  TestTempDir dir;
  const auto data = dir / "data";
  {
    // A player past the tutorial: the first launch shows the title.
    auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
    prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
    prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
    prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
    ASSERT_TRUE(prefs->Commit());
  }
  std::mt19937 random(2018);
  std::optional<json> expected;  // the last settled step of the previous run
  bool lastGameOver = false;     // the previous run's game ended: the title comes next
  int resumed = 0;
  const char* const moments[] = {"between moves", "mid-chain", "mid-slide", "while frames run"};
  int killsAt[4] = {};

  for (int run = 0; run < 50; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    GamePipe game = launch(data, 100 + run);
    ASSERT_TRUE(game.started());
    std::optional<json> s = game.Ask("frames 2\n");
    ASSERT_TRUE(s && !s->is_discarded()) << game.errors();

    const int state = s->at("gameState").at("number").get<int>();
    if (state == GameSceneManager::eStateGame) {
      ASSERT_TRUE(expected && !lastGameOver) << "a game came back that no run left";
      EXPECT_EQ(stepOf(*s), *expected);
      ++resumed;
    } else {
      // The first launch, or the last game ended: a new game from the title.
      ASSERT_TRUE(!expected || lastGameOver) << s->dump();
      ASSERT_EQ(state, GameSceneManager::eStateTitle) << s->dump();
      s = game.Ask("wait 0.5\nclick NormalModeButton\nwait 1\n");
      ASSERT_TRUE(s && s->at("gameState").at("number") == GameSceneManager::eStateGame);
    }

    // A few settled moves; each is the step a kill must not lose.
    auto over = [&] {
      return s->at("gameState").at("number") != GameSceneManager::eStateGame ||
             !chooseCell(*s, false);
    };
    for (int move = 0; move < 1 + run % 3 && !over(); ++move) {
      s = game.Ask(dragTo(*chooseCell(*s, move % 2 == 0)));
      for (int i = 0; i < 40 && s && !settled(*s) && !over(); ++i) s = game.Ask("frames 15\n");
      ASSERT_TRUE(s);
    }
    lastGameOver = over();
    if (lastGameOver) {
      // The board filled up: the game ends (its offer declined) and the result clears its
      // steps.
      s = game.Ask("wait 2\nclick TimedNoButton\nwait 2\n");
      ASSERT_TRUE(s);
      EXPECT_EQ(s->at("gameState").at("number"), GameSceneManager::eStateResult);
      game.KillAndWait();
      continue;
    }
    ASSERT_TRUE(settled(*s)) << s->dump();
    expected = stepOf(*s);

    const int moment = run % 4;
    ++killsAt[moment];
    const auto cell = chooseCell(*s, moment == 1);
    if (moment == 0 || !cell) {
      game.KillAndWait();
    } else if (moment == 1 || moment == 2) {
      // Killed with the drop made and the board dividing or the stock sliding.
      const auto after = game.Ask(dragTo(*cell));
      ASSERT_TRUE(after);
      EXPECT_FALSE(settled(*after)) << "the kill comes before the step is saved";
      game.KillAndWait();
    } else {
      // Killed at some instant while frames run: before or after the move's step lands.
      game.Send(dragTo(*cell) + "frames 240\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 120));
      game.KillAndWait();
    }
    EXPECT_EQ(integrityOf(data / "prefs.sqlite3"), "ok");

    if (moment == 3 && cell) {
      // Whichever it was, the next run shows one of the two; learn which.
      GamePipe peek = launch(data, 9999);
      const auto p = peek.Ask("frames 2\n");
      ASSERT_TRUE(p);
      peek.KillAndWait();
      const json got = stepOf(*p);
      if (got != *expected) {
        // One move later: one more block placed, the stock's queue one place on.
        EXPECT_EQ(got.at("dropCounter").get<int>(), expected->at("dropCounter").get<int>() + 1);
        const auto before = GamePipe::Fields(expected->at("stock").get<std::string>());
        const auto now = GamePipe::Fields(got.at("stock").get<std::string>());
        ASSERT_EQ(before.size(), 15u);
        ASSERT_EQ(now.size(), 15u);
        EXPECT_EQ(std::vector(now.begin(), now.begin() + 14),
                  std::vector(before.begin() + 1, before.end()));
        expected = got;
      }
      EXPECT_EQ(integrityOf(data / "prefs.sqlite3"), "ok");
    }
  }
  RecordProperty("resumed", resumed);
  for (int m = 0; m < 4; ++m) RecordProperty(std::string("killed ") + moments[m], killsAt[m]);
  EXPECT_GE(resumed, 40) << "most runs resumed a game";
  for (int m = 0; m < 4; ++m) EXPECT_GE(killsAt[m], 10) << moments[m];
}

}  // namespace
