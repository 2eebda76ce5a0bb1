#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using engine::Time;

struct StepCase {
  const char* name;
  double frame;     // game seconds asked for
  double real;      // real seconds elapsed
  double delta;     // game seconds the frame may advance by (worked out by hand)
  double realStep;  // real seconds the clock may advance by
};

class TimeStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(TimeStep, FrameAdvancesGameTimeByTheCappedStepAndRealTimeByTheWallClock) {
  const StepCase& c = GetParam();
  Time::Reset();
  // With both clocks at 0.25 s, a step that set the time instead of adding to it would be noticed.
  Time::BeginFrame(0.25, 0.25);  // start away from zero
  const double game = Time::timeAsDouble(), real = Time::realtimeAsDouble();
  const auto frames = Time::frameCount();

  Time::BeginFrame(c.frame, c.real);

  EXPECT_FLOAT_EQ(Time::DeltaTime(), static_cast<float>(c.delta));
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), game + c.delta);
  EXPECT_DOUBLE_EQ(Time::realtimeAsDouble(), real + c.realStep);
  EXPECT_EQ(Time::frameCount(), frames + 1);
}

// For 0.34 s game time moves by 1/3 and real time by the full 0.34. The frame count goes up by one
// in each case, also when neither clock moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeStep,
    ::testing::Values(StepCase{"Ordinary", 1.0 / 64, 1.0 / 64, 1.0 / 64, 1.0 / 64},
                      StepCase{"AtTheCap", 1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3},
                      StepCase{"JustOverTheCap", 0.34, 0.34, 1.0 / 3, 0.34},
                      StepCase{"LongStall", 10.0, 10.0, 1.0 / 3, 10.0},
                      StepCase{"GameStepIndependentOfReal", 0.5, 0.0, 1.0 / 3, 0.0},
                      StepCase{"Zero", 0.0, 0.0, 0.0, 0.0},
                      StepCase{"BackwardsClockIsIgnored", -1.0, -1.0, 0.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeReset, StartsOverAtZero) {
  // Gives Reset something to clear.
  Time::BeginFrame(0.25, 0.5);
  Time::Reset();
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_EQ(Time::timeAsDouble(), 0.0);
  EXPECT_EQ(Time::realtimeAsDouble(), 0.0);
  EXPECT_EQ(Time::frameCount(), 0);
}

// A replay takes a game up where its record has it: the clocks go on from the values put
// back exactly, frame for frame, as the recorded run's did.
TEST(TimeRestore, TheNextFramesGoOnFromTheValuesPutBack) {
  engine::Time::Reset();
  for (int i = 0; i < 1234; ++i) engine::Time::BeginFrame(1.0 / 60.0, 1.0 / 60.0);
  const std::int64_t frames = engine::Time::frameCount();
  const double time = engine::Time::timeAsDouble(), real = engine::Time::realtimeAsDouble();
  for (int i = 0; i < 10; ++i) engine::Time::BeginFrame(1.0 / 60.0, 1.0 / 60.0);
  const double ahead = engine::Time::timeAsDouble();

  engine::Time::Reset();
  for (int i = 0; i < 7; ++i) engine::Time::BeginFrame(1.0 / 60.0, 1.0 / 60.0);
  engine::Time::Restore(frames, time, real);
  EXPECT_EQ(engine::Time::frameCount(), frames);
  for (int i = 0; i < 10; ++i) engine::Time::BeginFrame(1.0 / 60.0, 1.0 / 60.0);
  EXPECT_EQ(engine::Time::timeAsDouble(), ahead) << "the very same double";
  EXPECT_EQ(engine::Time::frameCount(), frames + 10);
  engine::Time::Reset();
}

}  // namespace
