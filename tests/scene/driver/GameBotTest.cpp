/*
 * Tests the bot's choice of move apart from its play. The first tests hand GameBot::Choose a small
 * board and the numbers on offer, then look only at the Move it returns. The others start the
 * whole game in a GameSceneRig, let Play drive it by pointer or by keys, and compare the per-game
 * reports with the game's own counters.
 */
#include <gtest/gtest.h>

#include "board/MainFieldController.h"
#include "board/rules/BoardGrid.h"
#include "scene/driver/GameBot.h"
#include "services/AskReviewSceneManager.h"
#include "support/GameSceneRig.h"

namespace {

using scene::GameBot;
using Move = GameBot::Move;

// Each triple is x, y and the block's number; cells not listed stay as BoardGrid creates them.
BoardGrid grid(std::initializer_list<std::tuple<int, int, int>> cells) {
  BoardGrid g;
  for (auto [x, y, n] : cells) g.Set(x, y, n);
  return g;
}

TEST(GameBot, ChoosesTheDropThatDividesOverOneThatDoesNot) {
  // A 4 beside the 24 divides it; anywhere else it just sits.
  const Move m = GameBot::Choose(grid({{1, 1, 24}}), 4, 7, 9);
  EXPECT_EQ(m.from, Move::From::Stock);
  EXPECT_EQ(m.to, Move::To::Cell);
  // A distance of exactly 1 means a shared side: (0, 1) gives 1 + 0 and passes, while the diagonal
  // (0, 0) gives 1 + 1 and fails.
  const bool besideTheBlock = (std::abs(m.x - 1) + std::abs(m.y - 1)) == 1;
  EXPECT_TRUE(besideTheBlock) << m.x << "," << m.y;
}

TEST(GameBot, UsesTheKeptBlockWhenItScoresMore) {
  // 5 divides 30 and 7 does not. The 30 sits in a corner, so just two cells touch it and either
  // will do.
  const Move m = GameBot::Choose(grid({{0, 0, 30}}), 7, 5, 9);
  EXPECT_EQ(m.from, Move::From::Keep);
  EXPECT_TRUE((m.x == 0 && m.y == 1) || (m.x == 1 && m.y == 0));
}

TEST(GameBot, ParksTheBlockWhenTheNextOneIsFarBetter) {
  // Nothing divides with 11; the next number 6 clears the 12.
  const Move m = GameBot::Choose(grid({{1, 1, 12}, {0, 0, 35}}), 11, 0, 6);
  EXPECT_EQ(m.to, Move::To::Keep);
}

TEST(GameBot, PlaysWholeGamesThroughThePointerInput) {
  game_test::GameSceneRig rig(true, 3);
  GameBot bot(rig.engine());
  const auto reports = bot.Play(2);
  ASSERT_EQ(reports.size(), 2u);
  for (const auto& r : reports) {
    EXPECT_TRUE(r.finished);
    // A drop fills at most one of the nine cells, so fewer than nine moves cannot fill the board.
    EXPECT_GE(r.moves, 9) << "a game ends only on a full board";
    EXPECT_GT(r.score, 0);
    EXPECT_GE(r.largestCombo, 1);
  }
  EXPECT_EQ(rig.flow().GamesFinished(), 2);
}

// Twenty whole games with the keys alone, from the title's mode button through each result's
// try again and the review prompt's Later: after every move no button is ringed and the
// board's cursor shows on the cell the block went to.
TEST(GameBot, TwentyGamesWithTheKeysAloneKeepTheRingOnTheBoardAfterEveryMove) {
  // The rig is built on these prefs, so they are declared first and destroyed last.
  auto prefs = game_test::GameSceneRig::PastTheTutorial();
  game_test::GameSceneRig rig(*prefs, 1);
  GameBot bot(rig.engine(), GameBot::Hands::keys);
  int checks = 0, misplaced = 0, parked = 0;
  // ADD_FAILURE does not stop the test, so one run lists every misplaced ring with its game and
  // move.
  bot.onRingCheck = [&](const GameBot::RingCheck& c) {
    ++checks;
    // A negative cell marks a block sent to the keep slot instead of the board.
    if (c.cellX < 0) ++parked;
    if (!c.onBoard) {
      ++misplaced;
      ADD_FAILURE() << "game " << c.game << " move " << c.move << ": to (" << c.cellX << ","
                    << c.cellY << "), cursor (" << c.cursorX << "," << c.cursorY << ") shown "
                    << c.cursorShown << ", ring on '" << c.focus << "'";
    }
  };
  const auto reports = bot.Play(20);
  ASSERT_EQ(reports.size(), 20u);
  int moves = 0;
  for (const auto& r : reports) {
    EXPECT_TRUE(r.finished);
    EXPECT_GE(r.moves, 9) << "a game ends only on a full board";
    EXPECT_EQ(r.ringMisplaced, 0);
    moves += r.moves;
  }
  EXPECT_EQ(misplaced, 0);
  EXPECT_GE(checks, moves) << "a look after every move";
  EXPECT_GT(parked, 0) << "the keep slot was used with K";
  EXPECT_EQ(rig.flow().GamesFinished(), 20);
  RecordProperty("moves", checks);
}

TEST(GameBot, PutsOffTheReviewPromptOfTheFourthTryAgainAndPlaysOn) {
  game_test::GameSceneRig rig(true, 3);
  GameBot bot(rig.engine());
  // Five games have four restarts between them, so the fourth try again, and the prompt with it,
  // comes just before the last report's game.
  const auto reports = bot.Play(5);
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_TRUE(reports.back().finished) << "the game after the prompt";
  EXPECT_GE(reports.back().moves, 9);
  auto* prompt = AskReviewSceneManager::Instance();
  EXPECT_FALSE(prompt->IsAsking());
  EXPECT_EQ(prompt->AskReviewCounter(), 0) << "answered with Later";
  EXPECT_FALSE(prompt->IsNever());
}

}  // namespace
