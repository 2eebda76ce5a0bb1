/*
 * Checks how a date is kept in the player preferences as six integers on separate lines and read
 * back with a fallback. The fixture installs a new in-memory store for each test. Reading tells
 * two situations apart: absent or empty text yields the fallback, while damaged text yields no
 * date at all.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "pn/utils/SaveUtils.h"
#include "support/TestNames.h"

using engine::PlayerPrefs;
using PN::Utils::DateTime;

namespace {

class SaveUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Install(store_.get()); }
  // Uninstalls the store before store_ is destroyed with the fixture, so PlayerPrefs isn't left
  // with a pointer to a dead object.
  void TearDown() override { PlayerPrefs::Install(nullptr); }
  std::unique_ptr<engine::Prefs> store_ = engine::Prefs::InMemory();
  const DateTime fallback_{2000, 6, 15, 12, 30, 0};
};

TEST_F(SaveUtilsTest, StoresOneIntegerPerLine) {
  SaveUtils::SetDate("lastDate", DateTime(2018, 1, 5, 9, 3, 7, 450));
  EXPECT_EQ(PlayerPrefs::GetString("lastDate"), "2018\n1\n5\n9\n3\n7");
}

TEST_F(SaveUtilsTest, RoundTripDropsMilliseconds) {
  const DateTime when(2019, 12, 31, 23, 59, 58, 999);
  SaveUtils::SetDate("lastDate", when);
  // The milliseconds are cut off, not rounded: 58.999 s comes back as 58 s.
  EXPECT_EQ(SaveUtils::GetDate("lastDate", fallback_), when.AddMilliseconds(-999));
}

struct StoredCase {
  const char* stored;
  std::optional<DateTime> expected;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class SaveUtilsGetDate : public SaveUtilsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SaveUtilsGetDate, ReadsTheStoredText) {
  PlayerPrefs::SetString("d", GetParam().stored);
  EXPECT_EQ(SaveUtils::GetDate("d", fallback_), GetParam().expected)
      << '"' << GetParam().stored << '"';
}

// Leading zeros, carriage returns and a seventh line are accepted. Commas are not separators here,
// and 30 February is refused although its six integers are well formed.
INSTANTIATE_TEST_SUITE_P(
    SaveUtils, SaveUtilsGetDate,
    ::testing::Values(StoredCase{"", DateTime(2000, 6, 15, 12, 30, 0)},
                      StoredCase{"1970\n1\n1\n0\n0\n0", DateTime(1970, 1, 1)},
                      StoredCase{"2018\n01\n05\n9\n3\n7\nextra", DateTime(2018, 1, 5, 9, 3, 7)},
                      StoredCase{"2018\r\n1\r\n5\r\n9\r\n3\r\n7", DateTime(2018, 1, 5, 9, 3, 7)},
                      // Damaged texts fail rather than turning into the default.
                      StoredCase{"2018,1,5,9,3,7", std::nullopt},
                      StoredCase{"2018\n1\n5", std::nullopt},
                      StoredCase{"2018\n2\n30\n0\n0\n0", std::nullopt},
                      StoredCase{"garbage", std::nullopt}),
    test_support::PrintedName());

TEST_F(SaveUtilsTest, MissingKeyGivesTheDefault) {
  EXPECT_EQ(SaveUtils::GetDate("neverStored", fallback_), fallback_);
}

TEST_F(SaveUtilsTest, WithoutAStoreReadsGiveTheDefault) {
  // With no store installed the write has nowhere to go, and neither call may crash.
  PlayerPrefs::Install(nullptr);
  SaveUtils::SetDate("lastDate", DateTime(2018, 1, 5));
  EXPECT_EQ(SaveUtils::GetDate("lastDate", fallback_), fallback_);
}

}  // namespace
