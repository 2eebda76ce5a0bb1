// Rows read out of damaged stores. SQLite's own page statistics (the dbstat table) say which
// page holds what, independently of the reader under test: one page destroyed at a time, the
// rows on it may go, every other row comes back with its value, and nothing else comes back.
#include "engine/prefs/StoreRecovery.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "support/TestTempDir.h"

namespace {

namespace fs = std::filesystem;
using app::testing::TestTempDir;
using engine::Prefs;
using engine::StoreRecovery;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A store like the game's: a few hundred rows of every type, some strings long enough to
// spill onto overflow pages.
StoreRecovery::Rows gameLikeRows() {
  StoreRecovery::Rows rows;
  rows["bestScore"] = 1028;
  rows["bestScoreTimeLimit"] = 612;
  rows["pelno_IsResumable"] = 1;
  rows["currStepIndex"] = 17;
  rows["volume"] = 0.7f;
  rows["name"] = std::string("Ada 日本");
  for (int slot = 0; slot < 11; ++slot) {
    const std::string n = std::to_string(slot);
    rows["mainfFieldNumberKey" + n] = std::string("2,0,12,0,0,5,0,3,0,") + n;
    rows["stockfFieldNumberKey" + n] = std::string("4,6,2,9,12,3,8,2,4,6,18,2,3,") + n;
    rows["keepfFieldNumberKey" + n] = slot;
    rows["currScoreKey" + n] = 100 * slot;
    rows["currDropCountKey" + n] = slot * 3;
    rows["nextDustbinEnableCountKey" + n] = 30;
    rows["birthCounterKey" + n] = slot * 7;
  }
  for (int i = 0; i < 200; ++i) rows["cache" + std::to_string(i)] = std::string(40 + i % 90, 'c');
  rows["rankingCache"] = std::string(9000, 'r');  // over two pages: an overflow chain
  return rows;
}

void makeStore(const fs::path& file, const StoreRecovery::Rows& rows) {
  auto prefs = Prefs::Open(file);
  for (const auto& [key, value] : rows) {
    if (const int* i = std::get_if<int>(&value)) prefs->SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) prefs->SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) prefs->SetString(key, *s);
  }
}

struct PageInfo {
  std::string name;  // the table or index it belongs to
  std::string type;  // "leaf", "internal", "overflow"
  int cells = 0;
};

// Every page of the file, as SQLite's page statistics describe it.
std::map<int, PageInfo> pagesOf(const fs::path& file) {
  std::map<int, PageInfo> pages;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT pageno, name, pagetype, ncell FROM dbstat", -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    pages[sqlite3_column_int(stmt, 0)] = {
        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)), sqlite3_column_int(stmt, 3)};
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return pages;
}

// How many of `expected` came back with their value, and how many came back wrong or from
// nowhere.
struct Tally {
  int same = 0, wrong = 0;
};
Tally tally(const StoreRecovery::Rows& expected, const StoreRecovery::Rows& got) {
  Tally t;
  for (const auto& [key, value] : got) {
    auto it = expected.find(key);
    if (it != expected.end() && it->second == value) {
      ++t.same;
    } else {
      ++t.wrong;
    }
  }
  return t;
}

TEST(StoreRecovery, AnIntactStoreGivesEveryRow) {
  TestTempDir dir;
  const StoreRecovery::Rows rows = gameLikeRows();
  makeStore(dir / "prefs.sqlite3", rows);
  const StoreRecovery::Result r = StoreRecovery::Recover(dir / "prefs.sqlite3");
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.unreadablePages, 0);
  EXPECT_EQ(r.rows, rows);
}

TEST(StoreRecovery, EachPageDestroyedInTurnCostsAtMostTheRowsOnItAndNothingComesBackWrong) {
  TestTempDir dir;
  const fs::path original = dir / "original.sqlite3";
  const StoreRecovery::Rows rows = gameLikeRows();
  makeStore(original, rows);
  const std::string bytes = readBytes(original);
  const std::map<int, PageInfo> pages = pagesOf(original);
  ASSERT_GE(pages.size(), 6u);
  constexpr std::size_t cPage = 4096;
  ASSERT_EQ(bytes.size(), pages.size() * cPage);
  std::mt19937 rng(29);
  int leavesOfTheTable = 0, innerPages = 0, overflowPages = 0;
  for (const auto& [page, info] : pages) {
    SCOPED_TRACE("page " + std::to_string(page) + " (" + info.name + ", " + info.type + ")");
    std::string damaged = bytes;
    for (std::size_t i = (page - 1) * cPage; i < page * cPage; ++i)
      damaged[i] = static_cast<char>(rng());
    const StoreRecovery::Result r = StoreRecovery::FromBytes(damaged);
    const Tally t = tally(rows, r.rows);
    EXPECT_EQ(t.wrong, 0);
    const int lost = static_cast<int>(rows.size()) - t.same;
    if (info.name == "prefs" && info.type == "leaf") {
      ++leavesOfTheTable;
      EXPECT_LE(lost, info.cells) << "only the rows of the destroyed leaf";
      EXPECT_GT(lost, 0);
      EXPECT_FALSE(r.complete);
    } else if (info.name == "prefs" && info.type == "overflow") {
      ++overflowPages;
      EXPECT_EQ(lost, 1) << "only the row the page continues";
      EXPECT_EQ(r.rows.count("rankingCache"), 0u);
    } else {
      // The schema, an inner page, the key's index, the identity row: the leaves still hold
      // every row.
      innerPages += info.name == "prefs";
      EXPECT_EQ(lost, 0);
    }
  }
  EXPECT_GE(leavesOfTheTable, 3) << "the store spans several leaves";
  EXPECT_GE(innerPages, 1) << "and an inner page over them";
  EXPECT_GE(overflowPages, 2);
}

// Damage smaller than a page (a torn 512-byte sector): the rows of the page it does not touch
// are found by their own shape even where the page's header or its cell pointers are gone.
TEST(StoreRecovery, EachSectorDestroyedInTurnCostsOnlyTheRowsItTouches) {
  TestTempDir dir;
  const StoreRecovery::Rows rows = gameLikeRows();
  makeStore(dir / "prefs.sqlite3", rows);
  const std::string bytes = readBytes(dir / "prefs.sqlite3");
  std::mt19937 rng(41);
  int worst = 0;
  for (std::size_t from = 0; from < bytes.size(); from += 512) {
    SCOPED_TRACE("bytes " + std::to_string(from));
    std::string damaged = bytes;
    for (std::size_t i = from; i < from + 512; ++i) damaged[i] = static_cast<char>(rng());
    const Tally t = tally(rows, StoreRecovery::FromBytes(damaged).rows);
    EXPECT_EQ(t.wrong, 0);
    worst = std::max(worst, static_cast<int>(rows.size()) - t.same);
  }
  // The smallest cells here (a short key and a number) take 16 bytes with their pointer: a
  // sector holds at most 32 of them and cuts into two more, never a page's worth.
  EXPECT_LE(worst, 34);
}

TEST(StoreRecovery, ADestroyedHeaderStillGivesEveryRow) {
  TestTempDir dir;
  const StoreRecovery::Rows rows = gameLikeRows();
  makeStore(dir / "prefs.sqlite3", rows);
  std::string bytes = readBytes(dir / "prefs.sqlite3");
  std::fill(bytes.begin(), bytes.begin() + 100, '\0');
  const StoreRecovery::Result r = StoreRecovery::FromBytes(bytes);
  EXPECT_EQ(r.rows, rows);
}

TEST(StoreRecovery, WhatIsNotAStoreGivesNothing) {
  TestTempDir dir;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "other.db").c_str(), &db), SQLITE_OK);
  // Another program's table of three columns, text, number and text, like the store's.
  sqlite3_exec(db,
               "CREATE TABLE notes (title TEXT, kind INTEGER, body);"
               "INSERT INTO notes VALUES ('a', 2, 'x'), ('b', 0, 5)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::mt19937 rng(3);
  std::string noise(16384, '\0');
  for (char& b : noise) b = static_cast<char>(rng());
  writeBytes(dir / "noise", noise);
  writeBytes(dir / "empty", "");
  for (const char* name : {"other.db", "noise", "empty", "missing"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(StoreRecovery::Recover(dir / name).rows.empty());
  }
}

// A crash leaves the last commits in the log beside the file: they are taken in, when the log
// is the store's own.
TEST(StoreRecovery, TheStoresOwnLogIsTakenInAndAnotherStoresIsNot) {
  TestTempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  const fs::path other = dir / "other.sqlite3";
  makeStore(file, gameLikeRows());
  makeStore(other, {{"bestScore", 5}});
  for (const fs::path& f : {file, other}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto* prefs = Prefs::Open(f).release();  // never closed: the log stays
      prefs->SetInt("bestScore", f == file ? 2446 : 7);
      prefs->SetString("late", "after the crash");
      _exit(prefs->Commit() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_GT(fs::file_size(f.string() + "-wal"), 0u);
  }
  const StoreRecovery::Result own = StoreRecovery::Recover(file);
  EXPECT_EQ(own.rows.at("bestScore"), StoreRecovery::Value(2446));
  EXPECT_EQ(own.rows.at("late"), StoreRecovery::Value(std::string("after the crash")));

  fs::remove(file.string() + "-wal");
  fs::remove(file.string() + "-shm");
  fs::copy_file(other.string() + "-wal", file.string() + "-wal");
  const StoreRecovery::Result foreign = StoreRecovery::Recover(file);
  EXPECT_EQ(foreign.rows.at("bestScore"), StoreRecovery::Value(1028))
      << "another store's log is not read as this one's";
  EXPECT_EQ(foreign.rows.count("late"), 0u);
}

}  // namespace
