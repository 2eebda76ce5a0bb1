// What the board tells the game around it: the events it raises during a move and at the end
// of a game, in order, and the score it keeps when the rules' sums reach the integer limit.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

// Records every board event by name, in the order raised.
std::vector<std::string>& listen(MainFieldController& board, std::vector<std::string>& log) {
  board.events.chainStarted.Subscribe([&log] { log.push_back("chainStarted"); });
  board.events.chainEnded.Subscribe([&log] { log.push_back("chainEnded"); });
  board.events.gameOver.Subscribe([&log] { log.push_back("gameOver"); });
  board.events.stepToSave.Subscribe([&log] { log.push_back("stepToSave"); });
  return log;
}

struct MoveCase {
  const char* name;
  const char* board;  // the board's save text before the drop
  int number;         // dropped from the stock
  int x, y;
  std::vector<std::string> events;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class BoardEvents : public ::testing::TestWithParam<MoveCase> {};

TEST_P(BoardEvents, AMoveRaisesItsEventsInOrder) {
  const MoveCase& c = GetParam();
  GameSceneRig rig(/*tutorial_finished=*/true);
  rig.board().SetSaveData(c.board);
  rig.stock().SetSaveData(std::to_string(c.number) +
                          ",41,43,47,53,59,61,67,71,73,79,83,89,97,101,");
  rig.Frames(2);
  std::vector<std::string> log;
  listen(rig.board(), log);
  rig.DragToCell("stock", c.x, c.y);
  rig.Settle();
  rig.Seconds(1.5);  // past the full board's second
  EXPECT_EQ(log, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BoardEvents,
    ::testing::Values(
        MoveCase{"NothingDivides", "7,,,,,,,,,", 11, 2, 2, {"stepToSave"}},
        // 3 at (0,0) beside 9 and 6 in the top row: two passes, one chain.
        MoveCase{"ChainOfTwoPasses",
                 ",9,6,,,,,,,",
                 3,
                 0,
                 0,
                 {"stepToSave", "chainStarted", "chainEnded"}},
        MoveCase{"NinthCellDividesNothing",
                 "11,13,17,19,23,29,31,37,,",
                 41,
                 2,
                 2,
                 {"stepToSave", "gameOver"}},
        // The ninth block divides the 7 beside it, so the board is not full once it settles.
        MoveCase{"NinthCellDivides",
                 "11,13,17,19,23,29,31,7,,",
                 14,
                 2,
                 2,
                 {"stepToSave", "chainStarted", "chainEnded"}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(BoardReady, AsksForAStepToBeSaved) {
  GameSceneRig rig(/*tutorial_finished=*/true);
  std::vector<std::string> log;
  listen(rig.board(), log);
  rig.board().Ready();
  rig.Frames(2);
  EXPECT_EQ(log, std::vector<std::string>{"stepToSave"});
}

TEST(BoardScore, ScoresNearTheIntegerLimitStayThereInsteadOfWrapping) {
  GameSceneRig rig(/*tutorial_finished=*/true);
  // 98 scores 9 when placed, and 12 divided by the 6 beside it scores a pass of 10.
  rig.board().SetSaveData(",,,,,,,,12,");
  rig.stock().SetSaveData("98,6,43,47,53,59,61,67,71,73,79,83,89,97,101,");
  rig.Frames(2);
  rig.board().SetScore(INT_MAX - 5);
  rig.DragToCell("stock", 0, 0);
  rig.Settle();
  EXPECT_EQ(rig.board().Score(), INT_MAX) << "the placement";
  rig.board().SetScore(INT_MAX - 5);
  rig.DragToCell("stock", 2, 1);
  rig.Settle();
  EXPECT_EQ(rig.board().GetSaveData(), "98,,,,,,,,2,");
  EXPECT_EQ(rig.board().Score(), INT_MAX) << "the pass";
}

}  // namespace
