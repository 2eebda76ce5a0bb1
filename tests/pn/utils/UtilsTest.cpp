/*
 * Checks the helpers of PN::Utils: date-time text and its parsing, packed colours, child lookup by
 * name, Unix time and a few small functions. Most groups follow one pattern: a struct pairs an
 * input with its expected result, PrintTo writes the case as readable text, and a parameterised
 * test runs once for each entry in the table. Child lookup uses a fixture that builds a small
 * scene for each test. The tests that depend on local time set the time zone of the whole process
 * and put it back when they end, so they must not run in parallel threads with other code that
 * reads local time.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "pn/utils/Utils.h"
#include "support/TestNames.h"

using engine::Color;
using engine::Transform;
using PN::Utils::DateTime;
using PN::Utils::DateTimeKind;
using PN::Utils::Utils;

namespace {

// ---- Date-time text ----

struct ToTextCase {
  DateTime when;
  const char* text;
};
void PrintTo(const ToTextCase& c, std::ostream* os) { *os << c.when; }

class UtilsDateTimeToString : public ::testing::TestWithParam<ToTextCase> {};

TEST_P(UtilsDateTimeToString, SixIntegersWithoutPadding) {
  EXPECT_EQ(Utils::DateTimeToString(GetParam().when), GetParam().text);
}

// Milliseconds are cut off, not rounded: 23:59:59.999 stays at 59 seconds. The year is not padded
// either, so year 5 is written "5", and the kind leaves no trace in the text.
INSTANTIATE_TEST_SUITE_P(
    Utils, UtilsDateTimeToString,
    ::testing::Values(ToTextCase{DateTime(2018, 1, 5, 9, 3, 7, 450), "2018,1,5,9,3,7"},
                      ToTextCase{Utils::cUNIXEpoch, "1970,1,1,0,0,0"},
                      ToTextCase{DateTime(2018, 12, 31, 23, 59, 59, 999), "2018,12,31,23,59,59"},
                      ToTextCase{DateTime(5, 10, 20, 10, 0, 30, 0, DateTimeKind::Local),
                                 "5,10,20,10,0,30"}),
    test_support::PrintedName());

struct ParseCase {
  const char* text;
  // nullopt means that the text must be refused.
  std::optional<DateTime> expected;
};
// The leading word keeps the printed form from being blank for the case with an empty text.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << "text " << c.text; }

class UtilsStringToDateTime : public ::testing::TestWithParam<ParseCase> {};

TEST_P(UtilsStringToDateTime, ParsesOrFails) {
  const auto& c = GetParam();
  const auto parsed = Utils::StringToDateTime(c.text);
  // Stops on a mismatch, so inside the `if` below both optionals hold a value.
  ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';
  if (parsed) {
    EXPECT_EQ(*parsed, *c.expected) << c.text;
    // The text carries neither milliseconds nor a kind, so the result has to come back with zero
    // and Unspecified.
    EXPECT_EQ(parsed->Millisecond(), 0);
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Unspecified);
  }
}

// The single value that several spellings below must give: zero-padded, with spaces, with a plus
// sign, or with extra parts.
const DateTime k2018(2018, 1, 5, 9, 3, 7);

// Blanks around a number and a leading plus are accepted, but a space inside a part ("9 3") or a
// minus sign is not. Ranges follow the calendar: 29 February passes in 2020 and fails in 2019, and
// hour 24 and year 0 fail. 4294967303 is 2^32 + 7, which would pass as 7 seconds if it were
// wrapped to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Utils, UtilsStringToDateTime,
    ::testing::Values(
        ParseCase{"1970,1,1,0,0,0", DateTime(1970, 1, 1)}, ParseCase{"2018,1,5,9,3,7", k2018},
        ParseCase{"2018,01,05,09,03,07", k2018},
        // Parts after the sixth are ignored, whatever they hold.
        ParseCase{"2018,1,5,9,3,7,99", k2018}, ParseCase{"2018,1,5,9,3,7,x,", k2018},
        ParseCase{" 2018 ,\t1, +5,9 ,3,7\n", k2018},
        ParseCase{"2020,2,29,23,59,59", DateTime(2020, 2, 29, 23, 59, 59)},
        // Failures.
        ParseCase{"2018,1,5", std::nullopt}, ParseCase{"2018,13,1,0,0,0", std::nullopt},
        ParseCase{"", std::nullopt}, ParseCase{"2018,1,5,9,3,", std::nullopt},
        ParseCase{"2018,1,5,9,3", std::nullopt}, ParseCase{"2018,1,5,9,3,7.5", std::nullopt},
        ParseCase{"2018,1,5,9,3,x", std::nullopt}, ParseCase{"2018,1,5,9 3,3,7", std::nullopt},
        ParseCase{"2018,1,5,9,3,+", std::nullopt}, ParseCase{"2018,1,5,9,3,--7", std::nullopt},
        ParseCase{"2018,1,-5,9,3,7", std::nullopt}, ParseCase{"2019,2,29,0,0,0", std::nullopt},
        ParseCase{"2018,1,5,24,0,0", std::nullopt}, ParseCase{"0,1,1,0,0,0", std::nullopt},
        ParseCase{"2018,1,5,9,3,4294967303", std::nullopt},
        ParseCase{"2018\n1\n5\n9\n3\n7", std::nullopt}),
    test_support::PrintedName());

TEST(Utils, DateTimeTextRoundTripDropsMilliseconds) {
  // A fixed seed, so a failure comes back with the same 500 values in the next run.
  std::mt19937 random(11);
  // Both bounds are included and cover the first millisecond of year 1 to the last of year 9999.
  std::uniform_int_distribution<std::int64_t> any(
      DateTime(1, 1, 1).ToWallClockMilliseconds(),
      DateTime(9999, 12, 31, 23, 59, 59, 999).ToWallClockMilliseconds());
  for (int i = 0; i < 500; ++i) {
    const DateTime d = DateTime::FromWallClockMilliseconds(any(random));
    const auto back = Utils::StringToDateTime(Utils::DateTimeToString(d));
    ASSERT_TRUE(back.has_value()) << Utils::DateTimeToString(d);
    // Taking off the value's own millisecond part gives the start of its second, which is all that
    // the text can hold.
    EXPECT_EQ(*back, d.AddMilliseconds(-d.Millisecond()));
  }
  const DateTime now = DateTime::Now();
  const auto back = Utils::StringToDateTime(Utils::DateTimeToString(now));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, now.AddMilliseconds(-now.Millisecond()));
}

// ---- Packed colours ----

struct ColorCase {
  // Two layouts share one integer. With a top byte other than zero it is red, green, blue, alpha;
  // with a top byte of zero it is red, green, blue in the lower three bytes, and alpha is 1.
  std::uint32_t packed;
  Color expected;
};
void PrintTo(const ColorCase& c, std::ostream* os) {
  *os << "0x" << std::hex << std::uppercase << c.packed;
}

class UtilsGetRgbColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(UtilsGetRgbColor, ReadsEitherLayout) {
  const Color c = Utils::GetRgbColor(GetParam().packed);
  const Color& e = GetParam().expected;
  EXPECT_FLOAT_EQ(c.r, e.r) << std::hex << GetParam().packed;
  EXPECT_FLOAT_EQ(c.g, e.g) << std::hex << GetParam().packed;
  EXPECT_FLOAT_EQ(c.b, e.b) << std::hex << GetParam().packed;
  EXPECT_FLOAT_EQ(c.a, e.a) << std::hex << GetParam().packed;
}

// 0xFF000080 is red with alpha 128/255, while 0x00FF8800 has a zero top byte and reads as opaque
// orange. 0x01000000 shows the edge: a top byte of 1 is already enough for four channels, so alpha
// is 0. Plain 0 is opaque black, not transparent.
INSTANTIATE_TEST_SUITE_P(
    Utils, UtilsGetRgbColor,
    ::testing::Values(ColorCase{0xE6E573FFu, {230 / 255.0f, 229 / 255.0f, 115 / 255.0f, 1.0f}},
                      ColorCase{0x00FF8800u, {1.0f, 136 / 255.0f, 0.0f, 1.0f}},
                      ColorCase{0xFF000080u, {1.0f, 0.0f, 0.0f, 128 / 255.0f}},
                      ColorCase{0x00000000u, {0.0f, 0.0f, 0.0f, 1.0f}},
                      ColorCase{0xFFFFFFFFu, {1.0f, 1.0f, 1.0f, 1.0f}},
                      ColorCase{0x01000000u, {1 / 255.0f, 0.0f, 0.0f, 0.0f}},
                      ColorCase{0x00123456u, {0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1.0f}},
                      // A red byte of 0 in the four-channel layout reads as the three-channel one.
                      ColorCase{0x00FFFF80u, {1.0f, 1.0f, 128 / 255.0f, 1.0f}}),
    test_support::PrintedName());

// ---- Recursive child lookup ----

class UtilsFindChildRecursively : public ::testing::Test {
 protected:
  // Children are kept in the order in which they are added, and the lookup tests below rely on
  // that order.
  Transform* add(const char* name, Transform* parent) {
    return scene_.CreateObject(name, parent)->transform();
  }
  engine::Scene scene_;
  // Has to stay below `scene_`: members are initialised in the order they are declared, and this
  // one creates its object in the scene.
  Transform* root_ = scene_.CreateObject("root")->transform();
};

// All direct children are compared before the search goes down into any of them, so this is not a
// plain depth-first walk.
TEST_F(UtilsFindChildRecursively, DirectChildWinsOverEarlierDeeperMatch) {
  Transform* first = add("First", root_);
  add("A", first);  // grandchild under an earlier sibling
  Transform* direct = add("A", root_);
  EXPECT_EQ(Utils::FindChildRecursively(root_, "A"), direct);
}

TEST_F(UtilsFindChildRecursively, DeeperMatchesAreSearchedDepthFirstInChildOrder) {
  Transform* first = add("First", root_);
  Transform* second = add("Second", root_);
  // Added before the match under First, so the test tells child order apart from the order of
  // creation.
  add("A", second);
  Transform* underFirst = add("A", first);
  EXPECT_EQ(Utils::FindChildRecursively(root_, "A"), underFirst);

  // Depth first: the first child's whole subtree comes before the second child's children.
  Transform* deep = add("B", add("Inner", add("Middle", first)));
  // This B lies two levels below the root and the other one four, yet the deeper one must win
  // because it is under the first child.
  add("B", second);
  EXPECT_EQ(Utils::FindChildRecursively(root_, "B"), deep);
}

TEST_F(UtilsFindChildRecursively, AmongSameNamedChildrenTheFirstWins) {
  Transform* a1 = add("A", root_);
  add("A", root_);
  EXPECT_EQ(Utils::FindChildRecursively(root_, "A"), a1);
}

TEST_F(UtilsFindChildRecursively, NoMatchGivesNull) {
  add("X", add("Y", root_));
  EXPECT_EQ(Utils::FindChildRecursively(root_, "A"), nullptr);
  EXPECT_EQ(Utils::FindChildRecursively(root_, "root"),
            nullptr);  // the parent itself is not a child
  // An empty name matches no object here, and a null parent gives null instead of a crash.
  EXPECT_EQ(Utils::FindChildRecursively(root_, ""), nullptr);
  EXPECT_EQ(Utils::FindChildRecursively(nullptr, "A"), nullptr);
}

// The lookup starts two levels above the cells, and the three columns share one name, so a cell
// can be told only by its own name, such as "Slot-2-0".
TEST_F(UtilsFindChildRecursively, FindsTheBoardCellsByName) {
  Transform* board = add("Board", root_);
  Transform* cells[3][3];
  for (int x = 0; x < 3; ++x) {
    Transform* column = add("Column", board);
    for (int y = 0; y < 3; ++y) {
      const std::string name = "Slot-" + std::to_string(x) + "-" + std::to_string(y);
      cells[x][y] = scene_.CreateObject(name, column)->transform();
    }
  }
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(
          Utils::FindChildRecursively(root_, "Slot-" + std::to_string(x) + "-" + std::to_string(y)),
          cells[x][y]);
}

// ---- Unix time ----

// Sets TZ for one test and restores it afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The value is copied into a string, because the pointer from getenv may no longer be valid
    // after setenv.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
    // Makes the C library take up the new TZ for the conversions that follow.
    tzset();
  }
  ~ScopedTimeZone() {
    // A variable that was not set before is removed again; setting it to an empty text would not
    // be the same state.
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

struct UnixCase {
  DateTime when;
  std::int64_t seconds;
};
void PrintTo(const UnixCase& c, std::ostream* os) { *os << c.when; }

class UtilsGetUnixTimeUtc : public ::testing::TestWithParam<UnixCase> {};

// Truncation shows only before 1970: half a second before the epoch gives 0, and 1.5 seconds
// before gives -1, where rounding down would give -1 and -2.
TEST_P(UtilsGetUnixTimeUtc, WholeSecondsTruncatedTowardZero) {
  EXPECT_EQ(Utils::GetUnixTime(GetParam().when), GetParam().seconds);
}

constexpr auto cUtc = DateTimeKind::Utc;

// All the times are marked as UTC, so the results do not depend on the machine's zone. The 2038
// case is 2^31, one more than a signed 32-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(
    Utils, UtilsGetUnixTimeUtc,
    ::testing::Values(UnixCase{DateTime(1970, 1, 1, 0, 0, 1, 0, cUtc), 1},
                      UnixCase{DateTime(1970, 1, 1, 0, 0, 0, 0, cUtc), 0},
                      UnixCase{DateTime(1970, 1, 1, 0, 0, 1, 999, cUtc), 1},
                      UnixCase{DateTime(1969, 12, 31, 23, 59, 59, 500, cUtc), 0},
                      UnixCase{DateTime(1969, 12, 31, 23, 59, 58, 500, cUtc), -1},
                      UnixCase{DateTime(2018, 1, 1, 0, 0, 0, 0, cUtc), 1514764800},
                      UnixCase{DateTime(2038, 1, 19, 3, 14, 8, 0, cUtc), 2147483648LL}),
    test_support::PrintedName());

TEST(Utils, GetUnixTimeTakesUnmarkedTimesAsLocal) {
  // In a TZ value the sign is reversed: "JST-9" is nine hours ahead of UTC. So 09:00:01 local is
  // one second after the epoch, while the same clock reading marked as UTC is 9 * 3600 + 1 =
  // 32401.
  ScopedTimeZone tz("JST-9");
  EXPECT_EQ(Utils::GetUnixTime(DateTime(1970, 1, 1, 9, 0, 1)), 1);
  EXPECT_EQ(Utils::GetUnixTime(DateTime(1970, 1, 1, 9, 0, 1, 0, DateTimeKind::Local)), 1);
  EXPECT_EQ(Utils::GetUnixTime(DateTime(1970, 1, 1, 9, 0, 1, 0, DateTimeKind::Utc)), 9 * 3600 + 1);
  EXPECT_EQ(Utils::GetUnixTime(DateTime(1970, 1, 1, 8, 59, 59, 500)), 0);
}

TEST(Utils, GetUnixTimeFollowsDaylightSaving) {
  // The rule is written out in full, with daylight time from the second Sunday in March to the
  // first in November, so no time zone database is needed.
  ScopedTimeZone tz("EST5EDT,M3.2.0,M11.1.0");
  // Summer: UTC-4; winter: UTC-5.
  EXPECT_EQ(Utils::GetUnixTime(DateTime(2018, 7, 1, 12, 0, 0)),
            Utils::GetUnixTime(DateTime(2018, 7, 1, 16, 0, 0, 0, cUtc)));
  EXPECT_EQ(Utils::GetUnixTime(DateTime(2018, 1, 1, 12, 0, 0)),
            Utils::GetUnixTime(DateTime(2018, 1, 1, 17, 0, 0, 0, cUtc)));
}

TEST(Utils, NowAndUtcNowAreTheSameInstant) {
  const std::int64_t local = Utils::GetUnixTime(DateTime::Now());
  const std::int64_t utc = Utils::GetUnixTime(DateTime::UtcNow());
  // The clock is read separately for each value, so a second may turn in between; a gap of up to 2
  // is allowed. A zone mistake would be off by far more.
  EXPECT_LE(std::llabs(local - utc), 2);
  EXPECT_LE(std::llabs(utc - static_cast<std::int64_t>(std::time(nullptr))), 2);
}

// ---- Small helpers ----

struct CountCase {
  const char* text;
  char c;
  int count;
};
// The character is printed as its number, because a comma or a line feed would be hard to read in
// a case's name.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << "text " << c.text << " char " << static_cast<int>(c.c);
}

class UtilsCountChar : public ::testing::TestWithParam<CountCase> {};

TEST_P(UtilsCountChar, CountsEveryOccurrence) {
  EXPECT_EQ(Utils::CountChar(GetParam().text, GetParam().c), GetParam().count) << GetParam().text;
}

// The Japanese case shows that counting works on UTF-8 text: each byte of a multi-byte character
// is above 127, so none can be taken for a comma.
INSTANTIATE_TEST_SUITE_P(Utils, UtilsCountChar,
                         ::testing::Values(CountCase{"a,b,,c", ',', 3}, CountCase{"", ',', 0},
                                           CountCase{"abc", ',', 0}, CountCase{",,,", ',', 3},
                                           CountCase{"2018,1,5,9,3,7", ',', 5},
                                           CountCase{"a\nb\n", '\n', 2},
                                           CountCase{"日本,語", ',', 1}),
                         test_support::PrintedName());

TEST(Utils, GetRandomSignGivesBothSignsAndNothingElse) {
  std::mt19937 random(1234);
  int plus = 0, minus = 0;
  for (int i = 0; i < 2000; ++i) {
    const int s = Utils::GetRandomSign(random);
    ASSERT_TRUE(s == 1 || s == -1) << s;
    (s > 0 ? plus : minus)++;
  }
  // About 1000 of each sign are expected from 2000 draws, so 800 leaves wide room for chance and
  // still catches a lopsided result.
  EXPECT_GT(plus, 800);
  EXPECT_GT(minus, 800);
  // The function has to accept other generators as well, here one with 64-bit output.
  std::mt19937_64 wide(99);
  const int s = Utils::GetRandomSign(wide);
  EXPECT_TRUE(s == 1 || s == -1);
}

TEST(Utils, SwapExchangesValues) {
  int a = 1, b = 2;
  Utils::Swap(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  std::string s = "left", t = "right";
  Utils::Swap(s, t);
  EXPECT_EQ(s, "right");
  EXPECT_EQ(t, "left");
}

TEST(Utils, EpochIsTheStartOf1970) {
  // Checked while compiling, so the constant and its comparison must both stay constexpr.
  static_assert(Utils::cUNIXEpoch == DateTime(1970, 1, 1, 0, 0, 0, 0));
  // The epoch is not marked as UTC, and GetUnixTime takes unmarked times as local, so passing it
  // there gives 0 only where local time was equal to UTC.
  EXPECT_EQ(Utils::cUNIXEpoch.Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(Utils::cUNIXEpoch.ToWallClockMilliseconds(), 0);
}

}  // namespace
