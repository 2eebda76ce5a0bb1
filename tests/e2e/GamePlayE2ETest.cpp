// The game played end to end through the headless driver of the built binary.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "e2e/ScriptRun.h"
#include "support/TestTempDir.h"

namespace {

using app::testing::TestTempDir;

using GameRun = e2e::ScriptRun;

// Seeds no prefs, so a fresh folder starts in the tutorial.
GameRun runGame(const TestTempDir& dir, const std::string& script,
                std::vector<std::string> extra = {}) {
  return e2e::RunScript(dir, script, extra);
}

TEST(GamePlayE2E, TutorialOpeningOnAFreshDataFolderLeavesAFiveAndScores63) {
  TestTempDir dir;
  // Each drop on its hint's cell once the hint is up: the tutorial explains the
  // first division for 6 s, and the chain, the keep slot and the end for 20.8 s
  // before play goes on.
  const GameRun run = runGame(dir,
                              "frames 1\nstate\nwait 0.5\n"
                              "drag stock cell 1 1\nwait 1\n"
                              "drag stock cell 1 2\nwait 7\n"
                              "drag stock cell 1 2\nwait 1\n"
                              "drag stock cell 1 0\nwait 22\n"
                              "state\nquit\n");
  ASSERT_EQ(run.code, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 2u) << run.errors;
  // The run is given no seed, so just the four opening blocks are compared; the rest of the queue
  // is left open.
  EXPECT_EQ(run.states[0]["stock"].get<std::string>().substr(0, 10), "24,4,10,3,");
  const auto& end = run.states[1];
  // The 4 divides the 24 at (1, 1) to 6 and vanishes, which frees (1, 2) for the 10. The 3 at (1,
  // 0) then divides the 6 to 2, and that 2 divides the 10 to 5. The 5 stays at (1, 2), which is
  // field 1 * 3 + 2 = 5 counted from 0.
  EXPECT_EQ(end["board"], ",,,,,5,,,,");
  EXPECT_EQ(end["score"], 63);
  EXPECT_EQ(end["dropCounter"], 4);
  EXPECT_EQ(end["keep"], 0);
  EXPECT_EQ(end["gameState"]["name"], "game") << "the tutorial is over";
}

TEST(GamePlayE2E, BotPlaysWholeGamesFromTheTutorialOnAndReportsEach) {
  TestTempDir dir;
  e2e::ChildProcess child(QUOLIX_BINARY, {"--headless", "--data-dir", (dir / "data").string(),
                                          "--bot", "2", "--seed", "5"});
  ASSERT_TRUE(child.started());
  std::vector<std::string> lines;
  while (auto line = child.ReadLine(std::chrono::seconds(60))) lines.push_back(*line);
  ASSERT_EQ(child.Wait(), 0) << child.errors();
  // Must hold before the lines are indexed below: 0 and 1 are the games, 2 is the summary.
  ASSERT_EQ(lines.size(), 3u) << "one line per game and a summary";
  for (int g = 0; g < 2; ++g) {
    const auto game = nlohmann::json::parse(lines[g]);
    EXPECT_EQ(game["game"], g + 1);
    EXPECT_GT(game["score"].get<int>(), 0);
    // A game ends on a full board of nine cells and a move adds at most one block, so fewer than
    // nine moves can't finish one.
    EXPECT_GE(game["moves"].get<int>(), 9);
    EXPECT_GE(game["largestCombo"].get<int>(), 1);
  }
  EXPECT_GT(nlohmann::json::parse(lines[2])["framesPerSecond"].get<double>(), 0);
}

TEST(GamePlayE2E, ABotOnTheKeysReportsWhereTheRingWasAfterEveryMove) {
  TestTempDir dir;
  e2e::ChildProcess child(QUOLIX_BINARY, {"--headless", "--data-dir", (dir / "data").string(),
                                          "--bot", "1", "--bot-keys", "--seed", "5"});
  ASSERT_TRUE(child.started());
  std::vector<nlohmann::json> moves, games;
  while (auto line = child.ReadLine(std::chrono::seconds(60))) {
    // A move's line has the key "move", while a game's report has "moves", a different key, so the
    // two kinds separate cleanly.
    auto j = nlohmann::json::parse(*line);
    (j.contains("move") ? moves : games).push_back(std::move(j));
  }
  ASSERT_EQ(child.Wait(), 0) << child.errors();
  ASSERT_EQ(games.size(), 2u) << "the game and the summary";
  EXPECT_EQ(games[0]["ringMisplaced"], 0);
  ASSERT_GE(moves.size(), games[0]["moves"].get<size_t>()) << "a line after every move";
  for (const auto& m : moves) {
    EXPECT_EQ(m["game"], 1);
    // After a move the ring belongs to the board's cursor, so no focus may be reported beside it.
    EXPECT_TRUE(m["focus"].is_null()) << m.dump();
    EXPECT_EQ(m["cursorShown"], true) << m.dump();
    // The cursor is compared with the target just when that is an array; other targets give no
    // cell to compare.
    if (m["to"].is_array()) {
      EXPECT_EQ(m["cursor"], m["to"]) << m.dump();
    }
    EXPECT_EQ(m["onBoard"], true) << m.dump();
  }
}

}  // namespace
