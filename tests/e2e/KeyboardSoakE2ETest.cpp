// Minutes of random play keys (the digits, Space, K and D) in time-limit games through the
// headless driver, the state line read after every key, as a player mashing the keys would
// press them. While a game is under way the flow stays in play until the game's own end (its
// time, or a full board), no button is ringed and the board's cursor shows: no key opens a
// panel nobody asked for. On the result a new game comes only from two keys, the first of
// which showed the ring on try again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "board/rules/BoardGrid.h"
#include "e2e/GamePipe.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameSceneManager.h"
#include "support/TestTempDir.h"

namespace {

using app::testing::TestTempDir;
using nlohmann::json;

std::string flowName(const json& s) { return s.at("gameState").at("name").get<std::string>(); }
std::string focus(const json& s) {
  return s.at("focus").is_null() ? "" : s.at("focus").get<std::string>();
}

bool boardFull(const json& s) {
  BoardGrid grid;
  grid.SetSaveData(s.at("board").get<std::string>());
  return grid.BlockCount() == BoardGrid::cCellCount;
}

TEST(KeyboardSoakE2E, MinutesOfRandomPlayKeysOpenNoPanelAndStartNoGameNobodyAskedFor) {
  TestTempDir dir;
  const auto data = dir / "data";
  {
    std::filesystem::create_directories(data);
    auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
    prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
    prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
    prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
    prefs->Commit();
  }
  e2e::GamePipe game(data, {"--seed", "3", "--clock", "2024-03-04 10:00:00", "--network", "off"});
  ASSERT_TRUE(game.started());
  // The title: Tab rings Normal, Down the time-limit button, Enter presses it.
  auto s = game.Ask("wait 1\nkey tab\nkey down\n");
  ASSERT_TRUE(s) << game.errors();
  ASSERT_EQ(focus(*s), "TimeLimitModeButton");
  s = game.Ask("key return\nwait 4\n");
  ASSERT_TRUE(s && flowName(*s) == "game" && s->at("mode") == "timeLimit") << game.errors();

  const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "space", "space", "k", "d"};
  const char* waits[] = {"", "", "wait 0.1\n", "wait 0.3\n", "wait 1\n"};
  std::mt19937 random(20);
  json before = *s;
  int games = 1, results = 0;
  bool pressed = false;  // a Space came while try again was ringed
  double gameSeconds = 0;
  constexpr int cKeys = 2000;
  for (int i = 0; i < cKeys && !::testing::Test::HasFatalFailure(); ++i) {
    const std::string key = keys[random() % std::size(keys)];
    const std::string wait = waits[random() % std::size(waits)];
    const auto after = game.Ask("key " + key + "\n" + wait);
    ASSERT_TRUE(after) << game.errors();
    const json& a = *after;
    gameSeconds = a.at("time").get<double>();
    const std::string was = flowName(before), now = flowName(a);
    const std::string at = "key " + std::to_string(i) + " (" + key + "): " + was + " -> " + now;
    EXPECT_TRUE(now == "game" || now == "finished" || now == "result" || now == "resultFadeOut")
        << at << ": a state no key was asked for, panels " << a.at("panels").dump();
    if (was == "game" && now == "game") {
      EXPECT_LE(a.at("timeLeft").get<double>(), before.at("timeLeft").get<double>() + 1e-3)
          << at << ": the clock went back, a new game nobody asked for";
      EXPECT_EQ(focus(a), "") << at << ": the ring left the board";
      EXPECT_TRUE(a.at("keyboard").at("shown").get<bool>()) << at;
    }
    if (was == "game" && now != "game") {
      EXPECT_TRUE(a.at("timeLeft").get<double>() <= 0.05 || boardFull(before) || boardFull(a))
          << at << ": the game ended before its time with room on the board";
    }
    // A press goes through the event system in the frames after its key, so the state may
    // leave the result a key later.
    if (was == "result" && focus(before) == "TryAgainButton" && key == "space") pressed = true;
    if (was == "result" && now != "result") {
      ++games;
      EXPECT_TRUE(pressed) << at << ": left the result with no Space on a ringed try again";
      pressed = false;
    }
    if (was != "result" && now == "result") ++results;
    before = a;
  }
  RecordProperty("games", games);
  RecordProperty("results", results);
  RecordProperty("gameSeconds", std::to_string(gameSeconds));
  EXPECT_GE(gameSeconds, 300.0) << "minutes of keys";
  EXPECT_GE(results, 2) << "the keys played games to their ends";
  EXPECT_EQ(game.QuitAndWait(), 0) << game.errors();
}

}  // namespace
