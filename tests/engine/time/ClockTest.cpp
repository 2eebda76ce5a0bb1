/*
 * Checks the clock that game code reads, from date texts and calendar arithmetic up to the ways it
 * can run: on the system's time, from a fixed start plus game time, or following the system
 * through game time. The tests that run the clock step game time with Time::BeginFrame and compare
 * Clock::Now with dates worked out by hand. Clock and Time are used through static calls and keep
 * their state between tests, so the tests that set them use a fixture that puts both back
 * afterwards.
 */
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/time/Time.h"

namespace engine {
namespace {

using DT = Clock::DateTime;

// An expected value of nullopt means that Parse must refuse the text.
struct ParseCase {
  const char* text;
  std::optional<DT> expected;
};

TEST(ClockParse, AcceptsRealDatesAndRejectsEverythingElse) {
  // The accepted layout has fixed widths, with a space or a T between date and time. "+018" has
  // the right length but a sign where a digit belongs, and the text with a trailing space is
  // complete but too long.
  const ParseCase cases[] = {
      {"2018-01-07 23:59:00", DT{2018, 1, 7, 23, 59, 0, 0}},
      {"2018-01-07T23:59:00", DT{2018, 1, 7, 23, 59, 0, 0}},
      {"2020-02-29 00:00:00", DT{2020, 2, 29, 0, 0, 0, 0}},
      {"0001-01-01 00:00:00", DT{1, 1, 1, 0, 0, 0, 0}},
      {"2019-02-29 00:00:00", std::nullopt},  // not a leap year
      {"1900-02-29 12:00:00", std::nullopt},  // century, not a leap year
      {"2018-13-01 00:00:00", std::nullopt},
      {"2018-04-31 00:00:00", std::nullopt},
      {"2018-01-07 24:00:00", std::nullopt},
      {"2018-01-07 23:60:00", std::nullopt},
      {"2018-01-07 23:59:60", std::nullopt},
      {"0000-01-01 00:00:00", std::nullopt},
      {"2018-1-7 23:59:00", std::nullopt},
      {"2018-01-07 23:59", std::nullopt},
      {"2018-01-07 23:59:00 ", std::nullopt},
      {"2018/01/07 23:59:00", std::nullopt},
      {"2018-01-07 2a:59:00", std::nullopt},
      {"+018-01-07 23:59:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Clock::Parse(c.text), c.expected) << c.text;
  }
}

TEST(ClockDateTime, DayOfWeekOfKnownDates) {
  struct Case {
    DT date;
    // Counts from 0 for Sunday to 6 for Saturday.
    int sundayBased;
  };
  const Case cases[] = {
      {{1970, 1, 1}, 4},    // Thursday
      {{2018, 1, 1}, 1},    // Monday, the first day of week 0
      {{2018, 1, 7}, 0},    // Sunday
      {{2000, 2, 29}, 2},   // Tuesday
      {{1969, 12, 31}, 3},  // Wednesday, before the epoch
      {{2024, 12, 31}, 2},  // Tuesday
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.date.DayOfWeek(), c.sundayBased) << c.date.ToString();
    // Shifts the count to start on Monday: Monday goes from 1 to (1 + 6) % 7 = 0, Sunday from 0 to
    // 6.
    EXPECT_EQ(c.date.DaysSinceMonday(), (c.sundayBased + 6) % 7) << c.date.ToString();
  }
}

TEST(ClockDateTime, WallClockMillisecondsRoundTrip) {
  // Takes in the epoch, the last millisecond before it, a leap day with a fraction of a second,
  // and both ends of the years that texts can hold.
  const DT dates[] = {
      {1970, 1, 1, 0, 0, 0, 0},       {1969, 12, 31, 23, 59, 59, 999}, {2018, 1, 7, 23, 59, 0, 0},
      {2020, 2, 29, 12, 30, 15, 250}, {9999, 12, 31, 23, 59, 59, 999}, {1, 1, 1, 0, 0, 0, 0},
  };
  for (const DT& d : dates) {
    EXPECT_EQ(DT::FromWallClockMilliseconds(d.ToWallClockMilliseconds()), d) << d.ToString();
  }
  EXPECT_EQ((DT{1970, 1, 2}).ToWallClockMilliseconds(), 86'400'000);
  // Times before 1970 are negative, so the way back must round days down: cutting -1 / 86'400'000
  // to 0 would land on 1970-01-01 instead of the evening before.
  EXPECT_EQ((DT{1969, 12, 31, 23, 59, 59, 999}).ToWallClockMilliseconds(), -1);
}

class FixedClock : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override {
    // A fixed start left in place would carry over into whichever test runs next.
    Clock::UseSystemTime();
    Time::Reset();
  }
  static void runFrames(int frames) {
    // Sums of 1/60 need not be exact in a double, so the whole-millisecond dates expected below
    // hold only if the clock absorbs that small error.
    for (int i = 0; i < frames; ++i) Time::BeginFrame(1.0 / 60.0, 1.0 / 60.0);
  }
};

TEST_F(FixedClock, StartsAtTheGivenTimeAndAdvancesWithGameTime) {
  struct Case {
    const char* start;
    int frames;  // of 1/60 s
    DT expected;
  };
  // For example, 90 frames are 1.5 s, which takes 23:59:59 on New Year's Eve to 00:00:00.500 in
  // the next year.
  const Case cases[] = {
      {"2018-01-07 23:59:00", 0, {2018, 1, 7, 23, 59, 0, 0}},
      {"2018-01-07 23:59:00", 60, {2018, 1, 7, 23, 59, 1, 0}},
      {"2018-01-07 23:59:00", 3600, {2018, 1, 8, 0, 0, 0, 0}},  // into Monday
      {"2019-12-31 23:59:59", 90, {2020, 1, 1, 0, 0, 0, 500}},  // new year
      {"2020-02-28 23:59:59", 60, {2020, 2, 29, 0, 0, 0, 0}},   // leap day
      {"2018-01-01 00:00:00", 30, {2018, 1, 1, 0, 0, 0, 500}},
  };
  for (const auto& c : cases) {
    Time::Reset();
    runFrames(7);  // the clock starts from the game time at which it is set
    // Each start text in the table must be one that Parse accepts, since its result is
    // dereferenced here.
    Clock::SetFixedStart(*Clock::Parse(c.start));
    EXPECT_TRUE(Clock::IsFixed());
    runFrames(c.frames);
    EXPECT_EQ(Clock::Now(), c.expected) << c.start << " + " << c.frames << " frames";
  }
}

TEST_F(FixedClock, StopsAtTheLastDateTheTextsHoldAndRefusesStartsOutsideThem) {
  const DT last{9999, 12, 31, 23, 59, 59, 999};
  ASSERT_TRUE(Clock::SetFixedStart({9999, 12, 31, 23, 59, 58, 0}));
  runFrames(60);
  EXPECT_EQ(Clock::Now(), (DT{9999, 12, 31, 23, 59, 59, 0}));
  // Two more seconds would read 10000-01-01 00:00:01, so the clock has to stop at the last
  // millisecond instead.
  runFrames(120);
  EXPECT_EQ(Clock::Now(), last) << "not 10000-01-01";
  runFrames(100'000);
  EXPECT_EQ(Clock::Now(), last);
  EXPECT_EQ(Clock::Now().ToString(), "9999-12-31 23:59:59");

  // One year too late, one year too early, and a day that does not exist within a valid year.
  for (const DT& outside :
       {DT{10000, 1, 1, 0, 0, 0, 0}, DT{0, 12, 31, 23, 59, 59, 0}, DT{2018, 2, 30, 0, 0, 0, 0}}) {
    EXPECT_FALSE(Clock::SetFixedStart(outside)) << outside.ToString();
    EXPECT_EQ(Clock::Now(), last) << "a refused start leaves the clock as it was";
  }
}

TEST(ClockClamp, HoldsTimesWithinTheYearsOfTheDateTexts) {
  struct Case {
    DT in, out;
  };
  // Outside the range the whole date is replaced, not just the year: 1 June of year 0 becomes 1
  // January of year 1.
  const Case cases[] = {
      {{2018, 1, 7, 23, 59, 0, 0}, {2018, 1, 7, 23, 59, 0, 0}},
      {{1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}},
      {{0, 6, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}},
      {{-5, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}},
      {{10000, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 23, 59, 59, 999}},
      {{292277026, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 23, 59, 59, 999}},
  };
  for (const Case& c : cases) EXPECT_EQ(Clock::Clamp(c.in), c.out) << c.in.ToString();
}

TEST_F(FixedClock, DoesNotRunBackwardsWhenGameTimeIsReset) {
  runFrames(120);
  Clock::SetFixedStart({2018, 1, 7, 12, 0, 0, 0});
  // The start was set at two seconds of game time, which now falls back to zero. Plain subtraction
  // would give 11:59:58, so the clock must hold at its start.
  Time::Reset();
  EXPECT_EQ(Clock::Now(), (DT{2018, 1, 7, 12, 0, 0, 0}));
}

TEST_F(FixedClock, UseSystemTimeGoesBackToTheSystemClock) {
  Clock::SetFixedStart({2001, 1, 1, 0, 0, 0, 0});
  Clock::UseSystemTime();
  EXPECT_FALSE(Clock::IsFixed());
  // System time moves on between the calls, so Now is held between two readings instead of
  // compared with one.
  const DT before = Clock::SystemNow();
  const DT now = Clock::Now();
  const DT after = Clock::SystemNow();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  EXPECT_TRUE(now.IsValid());
}

// Following the system's clock through game time: the game reads the start plus game time,
// which a replay computes from the record, until the two part by more than a second (the
// game away, the system's clock set), when the clock is set to the system's again.
TEST_F(FixedClock, FollowingTheSystemReadsGameTimeAndIsSetAgainOnceTheyPart) {
  Clock::FollowSystemTime();
  EXPECT_TRUE(Clock::IsFollowingSystemTime());
  const auto start = Clock::FixedState();
  ASSERT_TRUE(start);
  const std::int64_t system = Clock::SystemNow().ToWallClockMilliseconds();
  // The 50 ms leave room for the time that passes between the two readings.
  EXPECT_LE(std::llabs(start->startMs - system), 50);
  // Half a second of game time in no time: within the drift, nothing changes.
  runFrames(30);
  EXPECT_FALSE(Clock::Resync());
  EXPECT_EQ(Clock::Now().ToWallClockMilliseconds(), start->startMs + 500);
  // Three seconds ahead of the system: at its next look the clock takes the system's time.
  runFrames(180);
  bool set = false;
  // Resync compares the clocks only now and then, so this asks once a frame for up to
  // cResyncEveryFrames frames. No frame runs after the call that returns true, so game time still
  // equals the value the clock was set at, which is compared exactly below.
  for (int i = 0; i < Clock::cResyncEveryFrames && !set; ++i) {
    set = Clock::Resync();
    if (!set) runFrames(1);
  }
  ASSERT_TRUE(set);
  const auto after = Clock::FixedState();
  EXPECT_EQ(after->gameTimeAtStart, Time::timeAsDouble()) << "from the game time it was set at";
  EXPECT_LE(std::llabs(after->startMs - Clock::SystemNow().ToWallClockMilliseconds()), 50);
  EXPECT_TRUE(Clock::IsFollowingSystemTime());
}

TEST_F(FixedClock, AStateCarriesTheClockExactlyAndAFixedStartStopsFollowing) {
  // Sets the clock away from game time zero, so that a state which lost its gameTimeAtStart would
  // read differently.
  runFrames(13);
  Clock::SetFixedStart({2026, 1, 5, 9, 30, 0, 0});
  runFrames(47);
  const auto state = Clock::FixedState();
  ASSERT_TRUE(state);
  const DT reads = Clock::Now();
  // Drops the fixed start, so the equal reading below can come only from the state put back.
  Clock::UseSystemTime();
  ASSERT_TRUE(Clock::SetFixedState(*state));
  EXPECT_EQ(Clock::Now(), reads);
  EXPECT_FALSE(Clock::IsFollowingSystemTime());
  EXPECT_FALSE(Clock::SetFixedState({DT{10000, 1, 1, 0, 0, 0, 0}.ToWallClockMilliseconds(), 0}));
  // Following is switched on again to show that SetFixedStart ends it.
  Clock::FollowSystemTime();
  Clock::SetFixedStart({2026, 1, 5, 9, 30, 0, 0});
  EXPECT_FALSE(Clock::IsFollowingSystemTime());
  EXPECT_FALSE(Clock::Resync()) << "a fixed start is never set to the system's";
}

}  // namespace
}  // namespace engine
