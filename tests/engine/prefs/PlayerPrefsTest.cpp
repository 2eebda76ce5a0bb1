/*
 * Tests the static preference calls as a layer over whichever store is installed. A test makes an
 * in-memory store, installs a plain pointer to it, calls the static functions and then looks into
 * the store itself to see what arrived. The installed pointer is shared by the whole process, and
 * the captured log shows when calls found no store.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "support/LogCapture.h"

using engine::PlayerPrefs;
using engine::Prefs;

namespace {

class PlayerPrefsTest : public testing::Test {
 protected:
  void SetUp() override {}
  // The test body's store is already freed at this point, so the pointer to it must not stay
  // installed.
  void TearDown() override { PlayerPrefs::Install(nullptr); }
  test_support::LogCapture log;  // for the length of the test
};

}  // namespace

TEST_F(PlayerPrefsTest, ForwardsToTheInstalledStore) {
  auto store = Prefs::InMemory();
  // Written directly to the store, so reading it back through PlayerPrefs proves that reads are
  // forwarded.
  store->SetInt("bestScore", 480);
  PlayerPrefs::Install(store.get());

  EXPECT_EQ(PlayerPrefs::GetInt("bestScore", 0), 480);
  PlayerPrefs::SetInt("bestScoreTimeLimit", 90);
  PlayerPrefs::SetFloat("seVolume", 0.25f);
  PlayerPrefs::SetString("rankingName", "kim");
  EXPECT_EQ(store->GetInt("bestScoreTimeLimit"), 90);
  EXPECT_EQ(store->GetFloat("seVolume"), 0.25f);
  EXPECT_EQ(store->GetString("rankingName"), "kim");
  EXPECT_EQ(PlayerPrefs::GetString("rankingName", "?"), "kim");
  EXPECT_EQ(PlayerPrefs::GetFloat("bestScore", -1.0f), -1.0f);  // stored as an int

  PlayerPrefs::DeleteKey("bestScore");
  EXPECT_FALSE(store->HasKey("bestScore"));
  EXPECT_TRUE(PlayerPrefs::HasKey("rankingName"));
  PlayerPrefs::Save();
  EXPECT_FALSE(store->HasPendingWrites());
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(store->HasKey("rankingName"));
  EXPECT_TRUE(log.levels.empty());
}

TEST_F(PlayerPrefsTest, WithoutAStoreReadsGiveDefaultsAndWritesAreDroppedWithOneLine) {
  auto store = Prefs::InMemory();
  // Installing and removing a store begins a new stretch without one, so the warning below is due
  // whatever ran before.
  PlayerPrefs::Install(store.get());
  PlayerPrefs::Install(nullptr);

  PlayerPrefs::SetInt("bestScore", 10);
  PlayerPrefs::SetFloat("bgmVolume", 0.5f);
  PlayerPrefs::SetString("rankingName", "kim");
  PlayerPrefs::DeleteKey("bestScore");
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  // Six dropped calls leave a single line. The reads come after this check and are not covered by
  // it.
  EXPECT_EQ(log.levels, std::vector<std::string>{"warning"});
  EXPECT_EQ(PlayerPrefs::GetInt("bestScore", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("bgmVolume", 1.0f), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("rankingName", "guest"), "guest");
  EXPECT_FALSE(PlayerPrefs::HasKey("bestScore"));
  EXPECT_FALSE(store->HasKey("bestScore")) << "nothing reached the uninstalled store";

  // A later stretch without a store is reported again.
  PlayerPrefs::Install(store.get());
  PlayerPrefs::SetInt("bestScore", 11);
  PlayerPrefs::Install(nullptr);
  PlayerPrefs::SetInt("bestScore", 12);
  // The log is not cleared in between: one line from the first stretch and one from this.
  EXPECT_EQ(log.levels.size(), 2u);
  EXPECT_EQ(store->GetInt("bestScore"), 11);
}
