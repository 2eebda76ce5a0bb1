/*
 * Pins down which sets of date and time fields are valid, how they map to a millisecond count from
 * 1970 and back, and how arithmetic, ordering and weekdays follow. Tables of cases feed the
 * parameterised tests, and the PrintTo overloads let GoogleTest show a case by its date. The last
 * test reads the real clock, so it depends on the machine's time and zone.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdint>
#include <random>

#include "pn/utils/DateTime.h"
#include "support/TestNames.h"

using PN::Utils::DateTime;
using PN::Utils::DateTimeKind;

namespace {

struct ValidityCase {
  int y, mo, d, h, mi, s, ms;
  bool valid;
};
void PrintTo(const ValidityCase& c, std::ostream* os) {
  *os << c.y << " " << c.mo << " " << c.d << " " << c.h << " " << c.mi << " " << c.s << " " << c.ms;
}

class DateTimeValidity : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(DateTimeValidity, ChecksEveryField) {
  const auto& c = GetParam();
  EXPECT_EQ(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).IsValid(), c.valid)
      << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "." << c.ms;
}

// The limits are taken from both sides: years 1 and 9999 pass while 0 and 10000 fail. A century
// year is a leap year if 400 divides it, so 29 February exists in 2000 but not in 1900.
INSTANTIATE_TEST_SUITE_P(
    DateTime, DateTimeValidity,
    ::testing::Values(
        ValidityCase{2018, 1, 5, 9, 3, 7, 450, true}, ValidityCase{1, 1, 1, 0, 0, 0, 0, true},
        ValidityCase{9999, 12, 31, 23, 59, 59, 999, true}, ValidityCase{0, 1, 1, 0, 0, 0, 0, false},
        ValidityCase{10000, 1, 1, 0, 0, 0, 0, false}, ValidityCase{2018, 0, 1, 0, 0, 0, 0, false},
        ValidityCase{2018, 13, 1, 0, 0, 0, 0, false}, ValidityCase{2018, 4, 31, 0, 0, 0, 0, false},
        ValidityCase{2018, 4, 0, 0, 0, 0, 0, false}, ValidityCase{2019, 2, 29, 0, 0, 0, 0, false},
        ValidityCase{2020, 2, 29, 0, 0, 0, 0, true}, ValidityCase{1900, 2, 29, 0, 0, 0, 0, false},
        ValidityCase{2000, 2, 29, 0, 0, 0, 0, true}, ValidityCase{2018, 1, 1, 24, 0, 0, 0, false},
        ValidityCase{2018, 1, 1, -1, 0, 0, 0, false}, ValidityCase{2018, 1, 1, 0, 60, 0, 0, false},
        ValidityCase{2018, 1, 1, 0, 0, 60, 0, false},
        ValidityCase{2018, 1, 1, 0, 0, 0, 1000, false}),
    test_support::PrintedName());

struct MsCase {
  DateTime when;
  std::int64_t ms;
};
void PrintTo(const MsCase& c, std::ostream* os) { *os << c.when; }

class DateTimeWallClock : public ::testing::TestWithParam<MsCase> {};

TEST_P(DateTimeWallClock, MillisecondsFromTheEpochBothWays) {
  const auto& c = GetParam();
  EXPECT_EQ(c.when.ToWallClockMilliseconds(), c.ms);
  const DateTime back = DateTime::FromWallClockMilliseconds(c.ms);
  EXPECT_EQ(back, c.when);
  EXPECT_TRUE(back.IsValid());
}

// The case of -1 lands on the last millisecond of 1969, so times before the epoch need division
// that rounds down; truncating would put it on day 0 instead of day -1.
INSTANTIATE_TEST_SUITE_P(
    DateTime, DateTimeWallClock,
    ::testing::Values(MsCase{DateTime(1970, 1, 1), 0}, MsCase{DateTime(1970, 1, 1, 0, 0, 1), 1000},
                      MsCase{DateTime(1969, 12, 31, 23, 59, 59, 999), -1},
                      MsCase{DateTime(2000, 3, 1), 951868800000LL},
                      MsCase{DateTime(2018, 1, 1), 1514764800000LL},
                      MsCase{DateTime(2018, 1, 5, 9, 3, 7, 450), 1515142987450LL},
                      MsCase{DateTime(1, 1, 1), -62135596800000LL},
                      MsCase{DateTime(9999, 12, 31, 23, 59, 59, 999), 253402300799999LL}),
    test_support::PrintedName());

TEST(DateTime, WallClockConversionRoundTripsAcrossTheRange) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> any(
      DateTime(1, 1, 1).ToWallClockMilliseconds(),
      DateTime(9999, 12, 31, 23, 59, 59, 999).ToWallClockMilliseconds());
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t ms = any(random);
    const DateTime d = DateTime::FromWallClockMilliseconds(ms);
    ASSERT_TRUE(d.IsValid()) << ms;
    ASSERT_EQ(d.ToWallClockMilliseconds(), ms);
  }
}

TEST(DateTime, ArithmeticAndOrdering) {
  const DateTime a(2018, 12, 31, 23, 59, 59, 500);
  // 59.500 s plus 0.700 s makes 60.200 s, so the carry runs through every field up to the year.
  const DateTime b = a.AddMilliseconds(700);
  EXPECT_EQ(b, DateTime(2019, 1, 1, 0, 0, 0, 200));
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(a, b), 0.7);
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(b, a), -0.7);
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(DateTime(2018, 1, 1), DateTime(2018, 1, 1, 3)),
                   3 * 3600.0);
  EXPECT_LT(a, b);
  // The earlier date has the larger day number, so the month must be compared first; the next
  // check does the same for seconds and milliseconds.
  EXPECT_LT(DateTime(2018, 1, 31), DateTime(2018, 2, 1));
  EXPECT_LT(DateTime(2018, 1, 1, 0, 0, 0, 1), DateTime(2018, 1, 1, 0, 0, 1, 0));
  EXPECT_EQ(a.AddMilliseconds(-a.ToWallClockMilliseconds()), DateTime(1970, 1, 1));
}

TEST(DateTime, ZoneMarkingIsNotPartOfEquality) {
  const DateTime local(2018, 1, 5, 9, 3, 7, 0, DateTimeKind::Local);
  const DateTime plain(2018, 1, 5, 9, 3, 7);
  EXPECT_EQ(local, plain);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  // Arithmetic has to carry the marking over, and equality would not reveal its loss.
  EXPECT_EQ(local.AddMilliseconds(1).Kind(), DateTimeKind::Local);
}

struct WeekdayCase {
  DateTime day;
  int weekday;
};
void PrintTo(const WeekdayCase& c, std::ostream* os) { *os << c.day; }

class DateTimeWeekday : public ::testing::TestWithParam<WeekdayCase> {};

TEST_P(DateTimeWeekday, SundayIsZero) { EXPECT_EQ(GetParam().day.DayOfWeek(), GetParam().weekday); }

// With day 0 a Thursday, the weekday is the day count plus 4, modulo 7. For 1969-12-31 that is (-1
// + 4) mod 7 = 3; for year 1 the sum is negative and the remainder has to be brought back into 0
// to 6.
INSTANTIATE_TEST_SUITE_P(
    DateTime, DateTimeWeekday,
    ::testing::Values(WeekdayCase{DateTime(1970, 1, 1), 4}, WeekdayCase{DateTime(2018, 1, 1), 1},
                      WeekdayCase{DateTime(2018, 1, 7), 0}, WeekdayCase{DateTime(1969, 12, 31), 3},
                      WeekdayCase{DateTime(2000, 2, 29), 2}, WeekdayCase{DateTime(1, 1, 1), 1}),
    test_support::PrintedName());

TEST(DateTime, NowIsValidLocalTime) {
  const DateTime now = DateTime::Now();
  EXPECT_TRUE(now.IsValid());
  EXPECT_EQ(now.Kind(), DateTimeKind::Local);
  // Holds when the engine clock follows system time; a scripted start in 2018 left over from
  // another test would fail here.
  EXPECT_GE(now.Year(), 2020);
  const DateTime utc = DateTime::UtcNow();
  EXPECT_TRUE(utc.IsValid());
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  // Local and UTC differ by a whole number of quarter hours (plus the instant between calls).
  const double apart = DateTime::SecondsBetween(utc, now);
  const double quarters = apart / 900.0;
  // The 5 s allowed for the gap between the two calls is turned into quarters as well. An offset
  // of 5 h 45 min is 20700 s, or 23 quarters.
  EXPECT_NEAR(quarters, std::round(quarters), 5.0 / 900.0);
  EXPECT_LE(std::abs(apart), 15 * 3600.0);
}

}  // namespace
