// Wall time into fixed 1/60 s steps: whatever the display's pace, a second of
// wall time is sixty steps, a frame never gets more than the catch-up limit,
// and time that is no game time is dropped.
#include "engine/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr double cStep = FixedStepClock::cStepSeconds;

// Frames at `hz` for `seconds`, each up to `jitter` seconds early or late (a
// fixed pattern, so the run is the same every time); the steps each frame got.
std::vector<int> run(double hz, double seconds, double jitter = 0.0) {
  FixedStepClock clock(0.0);
  std::vector<int> steps;
  const int frames = static_cast<int>(std::lround(seconds * hz));
  for (int i = 1; i <= frames; ++i) {
    const double wobble = jitter * std::sin(i * 2.3);
    steps.push_back(clock.Advance(i / hz + (i == frames ? 0.0 : wobble)));
  }
  return steps;
}

int sum(const std::vector<int>& v) {
  int s = 0;
  for (int x : v) s += x;
  return s;
}

TEST(FixedStepClock, EveryDisplayPaceGetsSixtyStepsASecond) {
  struct Case {
    const char* name;
    double hz;
    double jitter;     // seconds
    int fewest, most;  // steps any one frame gets
  };
  const Case cases[] = {
      {"30 Hz", 30, 0, 2, 2},
      {"60 Hz", 60, 0, 1, 1},
      // A display at the step rate whose frames wobble by a millisecond still
      // gets one step a frame, never none then two.
      {"60 Hz with 1 ms jitter", 60, 0.001, 1, 1},
      {"59.94 Hz", 59.94, 0, 0, 2},
      {"144 Hz", 144, 0, 0, 1},
      {"240 Hz", 240, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const std::vector<int> steps = run(c.hz, 10.0, c.jitter);
    EXPECT_NEAR(sum(steps), 600, 1) << c.name;
    int fewest = 1 << 30, most = 0;
    for (int s : steps) {
      fewest = std::min(fewest, s);
      most = std::max(most, s);
    }
    EXPECT_GE(fewest, c.fewest) << c.name;
    EXPECT_LE(most, c.most) << c.name;
  }
}

TEST(FixedStepClock, AFastDisplayDrawsBetweenStepsWithoutAddingAny) {
  // At 144 Hz most frames get no step: 144 frames a second, 60 steps.
  const std::vector<int> steps = run(144, 1.0);
  int withNone = 0;
  for (int s : steps) withNone += s == 0;
  EXPECT_EQ(withNone, 144 - sum(steps));
  EXPECT_NEAR(sum(steps), 60, 1);
}

TEST(FixedStepClock, AStallRunsTheCatchUpLimitAndDropsTheRest) {
  FixedStepClock clock(0.0);
  ASSERT_EQ(clock.Advance(cStep), 1);
  // Half a second frozen: 30 steps were due, 8 run, the rest is time away.
  EXPECT_EQ(clock.Advance(cStep + 0.5), FixedStepClock::cMaxCatchUpSteps);
  EXPECT_NEAR(clock.dropped(), 0.5 - FixedStepClock::cMaxCatchUpSteps * cStep, 1e-9);
  // And the game goes on at its pace from there, not faster.
  EXPECT_EQ(clock.Advance(cStep * 2 + 0.5), 1);
  EXPECT_EQ(clock.Advance(cStep * 3 + 0.5), 1);
  EXPECT_EQ(clock.steps(), 1 + FixedStepClock::cMaxCatchUpSteps + 2);
}

TEST(FixedStepClock, ALargerLimitHandsOutEveryStepDue) {
  // Asleep towards a timer 300 steps away, the wake runs all of them.
  FixedStepClock clock(0.0);
  EXPECT_EQ(clock.Advance(300 * cStep, 300), 300);
  EXPECT_EQ(clock.dropped(), 0.0);
}

TEST(FixedStepClock, RestartDropsTheTimeSinceAndMakesOneStepDue) {
  FixedStepClock clock(0.0);
  ASSERT_EQ(clock.Advance(cStep), 1);
  const double dropped = clock.Restart(cStep + 120.0);  // two minutes asleep or away
  EXPECT_NEAR(dropped, 120.0 - cStep, 1e-6);
  EXPECT_EQ(clock.Advance(cStep + 120.0), 1) << "one step at once, not 7,200";
  EXPECT_EQ(clock.Advance(cStep + 120.0), 0);
  EXPECT_EQ(clock.Advance(2 * cStep + 120.0), 1);
}

TEST(FixedStepClock, AClockThatGoesBackCountsAsNoTime) {
  FixedStepClock clock(10.0);
  EXPECT_EQ(clock.Advance(5.0), 0);
  EXPECT_EQ(clock.Advance(10.0 + cStep), 1);
}

TEST(FixedStepClock, SecondsUntilTellsWhenTheNextStepsAreDue) {
  FixedStepClock clock(0.0);
  EXPECT_NEAR(clock.SecondsUntil(0.0), cStep - FixedStepClock::cEarlySeconds, 1e-12);
  EXPECT_NEAR(clock.SecondsUntil(0.010), cStep - FixedStepClock::cEarlySeconds - 0.010, 1e-12);
  EXPECT_NEAR(clock.SecondsUntil(0.0, 60), 1.0 - FixedStepClock::cEarlySeconds, 1e-12);
  EXPECT_EQ(clock.SecondsUntil(1.0), 0.0) << "already due";
  // Waiting that long and advancing hands out exactly those steps.
  const double wait = clock.SecondsUntil(0.0, 60);
  EXPECT_EQ(clock.Advance(wait, 60), 60);
}

TEST(FixedStepClock, StepsForCountsWholeStepsOfGameTime) {
  EXPECT_EQ(FixedStepClock::StepsFor(0.0), 1);
  EXPECT_EQ(FixedStepClock::StepsFor(-3.0), 1);
  EXPECT_EQ(FixedStepClock::StepsFor(cStep), 1);
  EXPECT_EQ(FixedStepClock::StepsFor(3 * cStep), 3) << "rounding does not add a step";
  EXPECT_EQ(FixedStepClock::StepsFor(3.5 * cStep), 4);
  EXPECT_EQ(FixedStepClock::StepsFor(8.0), 480);
}

}  // namespace
}  // namespace engine
