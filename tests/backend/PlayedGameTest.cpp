// A whole game played through the headless driver with the game pointed at the live
// backend, as a player does it: the title's normal mode, a game to its result, the
// result's ranking button and the name entry. Its final score is queued at the result,
// sent when the ranking opens, and stored on the server in this installation's record
// with the game's week id; the list fetched then is what the next launch shows from its
// cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "backend/LiveBackend.h"
#include "e2e/GamePipe.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameSceneManager.h"
#include "support/TestTempDir.h"

using backend_testing::Call;
using backend_testing::LiveBackend;

namespace {

// A player past the tutorial, so the launch shows the title.
void SeedPastTheTutorial(const std::filesystem::path& data) {
  auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
  prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
  prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
  prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
  prefs->Commit();
}

std::string FlowState(const nlohmann::json& state) {
  return state.value("gameState", nlohmann::json::object()).value("name", "");
}

TEST(PlayedGameTest,
     AFinishedGamesScoreArrivesWithItsWeekAndTheNextLaunchShowsTheListFromItsCache) {
  auto backend = LiveBackend::Find();
  ASSERT_TRUE(backend.has_value());
  app::testing::TestTempDir data;
  SeedPastTheTutorial(data.path());
  e2e::GamePipe game(data.path(), {"--seed", "3", "--lang", "ko", "--backend", backend->url});
  ASSERT_TRUE(game.started());

  auto state = game.Ask("wait 0.5\nclick NormalModeButton\nwait 1\n");
  ASSERT_TRUE(state) << game.errors();
  // Drops on the first empty cell, settled each time, until the board is full; the offers
  // to take moves back are declined.
  for (int move = 0; move < 400 && state && FlowState(*state) != "result"; ++move) {
    const auto buttons = state->value("buttons", nlohmann::json::array());
    if (std::find(buttons.begin(), buttons.end(), "TimedNoButton") != buttons.end()) {
      state = game.Ask("click TimedNoButton\nwait 1\n");
    } else if (auto cell = e2e::GamePipe::ChooseCell(*state, false);
               cell && FlowState(*state) == "game") {
      state = game.Ask(e2e::GamePipe::DragTo(*cell) + "wait 1.5\n");
    } else {
      state = game.Ask("wait 0.5\n");
    }
  }
  ASSERT_TRUE(state) << game.errors();
  ASSERT_EQ(FlowState(*state), "result") << state->dump();
  const int score = state->value("score", -1);
  const int week = state->value("weekId", -1);
  ASSERT_GT(score, 0);
  EXPECT_EQ((*state)["ranking"]["normal"]["queued"], score);

  std::mt19937 random(std::random_device{}());
  const std::string name = "e2e" + std::to_string(random() % 1000000);
  state = game.Ask("click ResultRankingButton\nwait 1\nclick NameField\ntype " + name +
                   "\nclick NameConfirmButton\nwait 3\n");
  // The answers come in real time (the first request also loads libcurl) while the headless
  // frames run as fast as they can: the game is given frames until the list shows, or half
  // a minute has passed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (state && (*state)["ranking"].value("state", "") != "show" &&
         std::chrono::steady_clock::now() < deadline)
    state = game.Ask("wait 0.5\n");
  ASSERT_TRUE(state) << game.errors();
  EXPECT_EQ((*state)["ranking"]["normal"]["sent"], score) << (*state)["ranking"].dump();
  EXPECT_EQ((*state)["ranking"]["normal"]["queued"], 0);
  EXPECT_EQ((*state)["ranking"]["state"], "show");
  // The fetch that follows the send lists the new record.
  bool listed = false;
  for (const auto& row : (*state)["ranking"]["shown"]) listed |= row["name"] == name;
  EXPECT_TRUE(listed) << (*state)["ranking"].dump();
  const nlohmann::json fetched = (*state)["ranking"]["shown"];
  EXPECT_EQ(game.QuitAndWait(), 0) << game.errors();

  // The next launch, within the receive interval: the title's ranking button shows the list
  // read back from the cache, and asks the backend nothing (no loading, no notice).
  e2e::GamePipe again(data.path(), {"--seed", "3", "--lang", "ko", "--backend", backend->url});
  ASSERT_TRUE(again.started());
  auto reopened = again.Ask("wait 0.5\nclick TitleRankingButton\nwait 2\n");
  ASSERT_TRUE(reopened) << again.errors();
  EXPECT_EQ((*reopened)["ranking"]["state"], "show");
  EXPECT_EQ((*reopened)["ranking"]["shown"], fetched);
  const auto panels = reopened->value("panels", nlohmann::json::array());
  EXPECT_EQ(std::find(panels.begin(), panels.end(), "CommonDialog"), panels.end())
      << reopened->dump();
  EXPECT_EQ(again.QuitAndWait(), 0) << again.errors();

  const std::string where = nlohmann::json{{"Name", name}}.dump();
  std::string escaped;
  for (unsigned char c : where) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    escaped += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(buf);
  }
  // Clients may ask only for a week's top 100; the test looks the record up by its name
  // with the master key.
  auto found = Call(*backend, "GET", "/classes/WeeklyHighScore?where=" + escaped, nullptr, "",
                    {backend->MasterKeyHeader()});
  ASSERT_EQ(found.status, 200) << found.body.dump();
  ASSERT_EQ(found.body["results"].size(), 1u) << found.body.dump();
  EXPECT_EQ(found.body["results"][0]["Score"], score);
  EXPECT_EQ(found.body["results"][0]["Week"], week);
  std::printf("played game: %d points in week %d, on the backend as %s\n", score, week,
              found.body["results"][0].dump().c_str());
}

}  // namespace
