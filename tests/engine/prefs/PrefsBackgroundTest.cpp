// The preference store's writer thread: what a frame hands it reaches the
// disk in order and whole, a commit it cannot make comes back as pending
// writes under what was written since, and the waiting commits see it all.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/prefs/OtherProcess.h"
#include "engine/prefs/Prefs.h"
#include "support/TestTempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using prefs_testing::OtherProcess;

// A value as another connection reads it from the file; empty when absent.
std::string onDisk(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

TEST(PrefsInBackground, FramesReachTheDiskInOrderAndWhole) {
  app::testing::TestTempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  auto prefs = Prefs::Open(file);
  for (int frame = 1; frame <= 200; ++frame) {
    prefs->SetInt("frame", frame);
    prefs->SetString("step", "board of frame " + std::to_string(frame));
    if (frame % 3 == 0) prefs->DeleteKey("step");
    prefs->CommitInBackground();
    EXPECT_FALSE(prefs->HasPendingWrites()) << "handed over at once";
  }
  prefs->WaitForBackgroundCommits();
  EXPECT_EQ(onDisk(file, "frame"), "200");
  EXPECT_EQ(onDisk(file, "step"), "board of frame 200");
  prefs.reset();
  auto again = Prefs::Open(file);
  EXPECT_EQ(again->GetInt("frame"), 200);
}

TEST(PrefsInBackground, ACommitItCannotMakeComesBackUnderTheWritesMadeSince) {
  app::testing::TestTempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  auto prefs = Prefs::Open(file);
  prefs->SetInt("kept", 1);
  ASSERT_TRUE(prefs->Commit());
  {
    // Another process holds the write lock: the writer's transaction fails.
    OtherProcess writer(file, "BEGIN IMMEDIATE");
    ASSERT_TRUE(writer.holds());
    prefs->SetInt("score", 100);
    prefs->SetString("board", "12,,,");
    prefs->CommitInBackground();
    prefs->WaitForBackgroundCommits();
    prefs->SetInt("score", 150);  // written after the failed commit
    prefs->CommitInBackground();  // takes the failed writes back, and tries on this thread
    EXPECT_TRUE(prefs->HasPendingWrites());
    EXPECT_EQ(prefs->GetInt("score"), 150);
  }
  // The lock is gone: the destructor's last commit writes everything, the newer value on top.
  prefs.reset();
  EXPECT_EQ(onDisk(file, "score"), "150");
  EXPECT_EQ(onDisk(file, "board"), "12,,,");
  EXPECT_EQ(onDisk(file, "kept"), "1");
}

TEST(PrefsInBackground, CommitWaitsForTheWriterSoNothingIsWrittenTwiceOrOutOfOrder) {
  app::testing::TestTempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  auto prefs = Prefs::Open(file);
  prefs->SetInt("a", 1);
  prefs->CommitInBackground();
  prefs->SetInt("a", 2);
  EXPECT_TRUE(prefs->Commit());
  EXPECT_EQ(onDisk(file, "a"), "2");
  prefs->DeleteAll();
  prefs->SetInt("b", 3);
  prefs->CommitInBackground();
  prefs->WaitForBackgroundCommits();
  EXPECT_EQ(onDisk(file, "a"), "");
  EXPECT_EQ(onDisk(file, "b"), "3");
}

}  // namespace
