// A whole game played through the headless driver with the game pointed at the live
// backend: its final score is queued, sent when the ranking opens, and stored on the
// server in this installation's record with the game's week id.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "app/TestTempDir.h"
#include "backend/LiveBackend.h"
#include "e2e/ChildProcess.h"

using backend_testing::Call;
using backend_testing::LiveBackend;

namespace {

nlohmann::json State(e2e::ChildProcess& game) {
  if (!game.Write("state\n")) return nullptr;
  auto line = game.ReadLine(std::chrono::seconds(60));
  return line ? nlohmann::json::parse(*line, nullptr, false) : nlohmann::json();
}

// The first empty cell of the board's save text (cells in scan order: x outer, y inner).
std::optional<std::pair<int, int>> FirstEmptyCell(const std::string& board) {
  std::stringstream in(board);
  std::string cell;
  for (int i = 0; i < 9 && std::getline(in, cell, ','); ++i) {
    if (cell.empty()) return std::make_pair(i / 3, i % 3);
  }
  return std::nullopt;
}

TEST(PlayedGameTest, AFinishedGamesScoreArrivesOnTheBackendWithItsWeek) {
  auto backend = LiveBackend::Find();
  ASSERT_TRUE(backend.has_value());
  app::testing::TestTempDir data;
  e2e::ChildProcess game(QUOLIX_BINARY,
                         {"--headless", "--seed", "3", "--lang", "ko", "--data-dir",
                          data.path().string(), "--backend", backend->url, "--script", "-"});
  ASSERT_TRUE(game.started());
  game.Write("frames 5\n");

  nlohmann::json state = State(game);
  for (int move = 0; move < 300 && state.value("gameState", nlohmann::json())["name"] == "game";
       ++move) {
    if (auto cell = FirstEmptyCell(state.value("board", ""))) {
      game.Write("drag stock cell " + std::to_string(cell->first) + " " +
                 std::to_string(cell->second) + "\n");
    }
    game.Write("wait 1.5\n");
    state = State(game);
    ASSERT_TRUE(state.is_object()) << game.errors();
  }
  game.Write("wait 12\n");  // past the end of the game and any offer to take moves back
  state = State(game);
  ASSERT_GT(state.value("gamesFinished", 0), 0) << state.dump();
  const int score = state.value("score", -1);
  const int week = state.value("weekId", -1);
  ASSERT_GT(score, 0);
  EXPECT_EQ(state["ranking"]["normal"]["queued"], score);

  std::mt19937 random(std::random_device{}());
  const std::string name = "e2e" + std::to_string(random() % 1000000);
  game.Write("click RankingButton\nwait 1\nclick NameField\ntype " + name +
             "\nclick NameConfirmButton\nwait 3\n");
  state = State(game);
  EXPECT_EQ(state["ranking"]["normal"]["sent"], score) << state["ranking"].dump();
  EXPECT_EQ(state["ranking"]["normal"]["queued"], 0);
  EXPECT_EQ(state["ranking"]["state"], "show");
  game.Write("quit\n");
  EXPECT_EQ(game.Wait(), 0) << game.errors();

  const std::string where = nlohmann::json{{"Name", name}}.dump();
  std::string escaped;
  for (unsigned char c : where) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    escaped += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(buf);
  }
  auto found = Call(*backend, "GET", "/classes/WeeklyHighScore?where=" + escaped);
  ASSERT_EQ(found.status, 200) << found.body.dump();
  ASSERT_EQ(found.body["results"].size(), 1u) << found.body.dump();
  EXPECT_EQ(found.body["results"][0]["Score"], score);
  EXPECT_EQ(found.body["results"][0]["Week"], week);
  std::printf("played game: %d points in week %d, on the backend as %s\n", score, week,
              found.body["results"][0].dump().c_str());
}

}  // namespace
