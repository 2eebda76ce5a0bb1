#include "pn/scene/StateClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using PN::Scene::StateClock;

namespace {

enum class Phase { idle, move, rest };

// One frame of a scripted run: the state asked for before the frame, its length, and what the
// clock reads after it.
struct Frame {
  Phase ask;
  float dt;
  bool changed;
  Phase state;
  int counter;
  float timer;
};

// The entry frame of a state reads 0 frames and 0 seconds (the components' entry steps test
// `stateCounter == 0`), and each frame after it counts one frame and its seconds; asking for the
// state already held restarts nothing.
TEST(StateClock, CountsFramesAndSecondsAndRestartsBothOnAChange) {
  const std::vector<Frame> run = {
      {Phase::idle, 0.5f, false, Phase::idle, 1, 0.5f},
      {Phase::idle, 0.25f, false, Phase::idle, 2, 0.75f},
      {Phase::move, 0.5f, true, Phase::move, 0, 0.0f},
      {Phase::move, 0.125f, false, Phase::move, 1, 0.125f},
      {Phase::move, 0.25f, false, Phase::move, 2, 0.375f},
      {Phase::rest, 1.0f, true, Phase::rest, 0, 0.0f},
      {Phase::idle, 1.0f, true, Phase::idle, 0, 0.0f},
      {Phase::idle, 2.0f, false, Phase::idle, 1, 2.0f},
  };
  Phase state = Phase::idle;
  Phase nextState = Phase::idle;
  int stateCounter = 0;
  float stateTimer = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const Frame& f = run[i];
    nextState = f.ask;
    EXPECT_EQ(StateClock::Step(state, nextState, stateCounter, stateTimer, f.dt), f.changed);
    EXPECT_EQ(state, f.state);
    EXPECT_EQ(stateCounter, f.counter);
    EXPECT_FLOAT_EQ(stateTimer, f.timer);
    EXPECT_EQ(nextState, f.ask);  // the request is left as it was
  }
}

TEST(StateClock, FrameOnlyStepCountsFramesAndRestartsOnAChange) {
  int state = 3;
  int stateCounter = 7;
  EXPECT_FALSE(StateClock::Step(state, 3, stateCounter));
  EXPECT_EQ(stateCounter, 8);
  EXPECT_TRUE(StateClock::Step(state, 5, stateCounter));
  EXPECT_EQ(state, 5);
  EXPECT_EQ(stateCounter, 0);
  EXPECT_FALSE(StateClock::Step(state, 5, stateCounter));
  EXPECT_EQ(stateCounter, 1);
}

}  // namespace
