/*
 * Steps the engine's scripted clock over midnight and checks the date-time class's reading of it
 * before and after.
 */
#include <gtest/gtest.h>

#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "pn/utils/DateTime.h"

namespace {

TEST(DateTimeNow, FollowsTheEngineClockOfAScriptedRun) {
  engine::Time::Reset();
  engine::Clock::SetFixedStart(*engine::Clock::Parse("2018-01-07 23:59:00"));
  EXPECT_EQ(PN::Utils::DateTime::Now(), PN::Utils::DateTime(2018, 1, 7, 23, 59, 0));
  for (int i = 0; i < 270; ++i) engine::Time::BeginFrame(1.0 / 3, 1.0 / 3);  // 90 s: past midnight
  // Read while the fixed start still applies, since the next line puts the clock back on system
  // time.
  const PN::Utils::DateTime later = PN::Utils::DateTime::Now();
  engine::Clock::UseSystemTime();
  EXPECT_EQ(later, PN::Utils::DateTime(2018, 1, 8, 0, 0, 30));
  EXPECT_EQ(later.Kind(), PN::Utils::DateTimeKind::Local);
}

}  // namespace
