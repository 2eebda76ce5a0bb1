// The game flow's answers to the board and its layout per mode: the time-limit bar stands still
// through a division chain and runs again after it; each mode places the board, the keep field
// and the stock at its own heights.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "flow/TimeBarController.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;
using EState = TimeBarController::EState;

struct ModeCase {
  const char* name;
  bool timeLimit;
  float boardY, fieldsY;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class GameFlowMode : public ::testing::TestWithParam<ModeCase> {};

// A game of the case's mode begun from the title, past its countdown.
void startFromTitle(GameSceneRig& rig, bool time_limit) {
  rig.StartFromTitle(time_limit ? "TimeLimitModeButton" : "NormalModeButton");
  if (time_limit) rig.Seconds(3.5);
}

TEST_P(GameFlowMode, TheTimeLimitBarStandsStillThroughAChainAndOnlyThere) {
  const ModeCase& c = GetParam();
  auto prefs = GameSceneRig::PastTheTutorial();
  GameSceneRig rig(*prefs, 7);
  startFromTitle(rig, c.timeLimit);
  // 3 beside 9 and 6: a chain of two passes, about two seconds.
  rig.board().SetSaveData(",9,6,,,,,,,");
  rig.stock().SetSaveData("3,41,43,47,53,59,61,67,71,73,79,83,89,97,101,");
  rig.Frames(2);
  TimeBarController& bar = *rig.flow().timeBar;
  const EState running = c.timeLimit ? EState::idle : EState::sleep;
  EXPECT_EQ(bar.State(), running);

  rig.DragToCell("stock", 0, 0);
  while (rig.board().State() != MainFieldController::eStateDividing) rig.Frame();
  rig.Frames(2);
  EXPECT_EQ(bar.State(), c.timeLimit ? EState::pause : EState::sleep) << "during the chain";
  const float left = bar.TimeLeft();
  rig.Seconds(0.5);
  EXPECT_EQ(bar.TimeLeft(), left) << "no time passes during the chain";

  rig.Settle();
  rig.Frames(2);
  EXPECT_EQ(bar.State(), running) << "after the chain";
  if (c.timeLimit) {
    rig.Seconds(0.5);
    EXPECT_LT(bar.TimeLeft(), left) << "the time runs again";
  }
}

TEST_P(GameFlowMode, ANewGameLaysOutTheMode) {
  const ModeCase& c = GetParam();
  auto prefs = GameSceneRig::PastTheTutorial();
  GameSceneRig rig(*prefs, 7);
  const float boardX = rig.board().transform()->localPosition().x;
  const float keepX = rig.keep().transform()->localPosition().x;
  startFromTitle(rig, c.timeLimit);
  EXPECT_EQ(rig.board().transform()->localPosition().y, c.boardY);
  EXPECT_EQ(rig.keep().transform()->localPosition().y, c.fieldsY);
  EXPECT_EQ(rig.stock().transform()->localPosition().y, c.fieldsY);
  EXPECT_EQ(rig.board().transform()->localPosition().x, boardX) << "only the height changes";
  EXPECT_EQ(rig.keep().transform()->localPosition().x, keepX);
  EXPECT_EQ(rig.flow().timeBar->gameObject()->activeSelf(), c.timeLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GameFlowMode,
    ::testing::Values(ModeCase{"Normal", false, GameSceneManager::cBoardYNormal,
                               GameSceneManager::cFieldsYNormal},
                      ModeCase{"TimeLimit", true, GameSceneManager::cBoardYTimeLimit,
                               GameSceneManager::cFieldsYTimeLimit}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
