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
#include <initializer_list>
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
  EXPECT_TRUE(r.rows == rows);
}

// Bytes of the file with pages destroyed (random bytes over each).
std::string destroyed(std::string bytes, std::initializer_list<int> pages, std::mt19937& rng) {
  constexpr std::size_t cPage = 4096;
  for (const int page : pages)
    for (std::size_t i = (page - 1) * cPage; i < page * cPage; ++i)
      bytes[i] = static_cast<char>(rng());
  return bytes;
}

// One page destroyed: the table's mirror holds its rows again in pages of their own, so
// nothing is lost, whichever page it is.
TEST(StoreRecovery, EachPageDestroyedInTurnLosesNoRowAndNothingComesBackWrong) {
  TestTempDir dir;
  const fs::path original = dir / "original.sqlite3";
  const StoreRecovery::Rows rows = gameLikeRows();
  makeStore(original, rows);
  const std::string bytes = readBytes(original);
  const std::map<int, PageInfo> pages = pagesOf(original);
  ASSERT_EQ(bytes.size(), pages.size() * 4096);
  std::mt19937 rng(29);
  std::map<std::string, int> kinds;
  for (const auto& [page, info] : pages) {
    SCOPED_TRACE("page " + std::to_string(page) + " (" + info.name + ", " + info.type + ")");
    ++kinds[info.name + " " + info.type];
    const StoreRecovery::Result r = StoreRecovery::FromBytes(destroyed(bytes, {page}, rng));
    EXPECT_EQ(tally(rows, r.rows).wrong, 0);
    EXPECT_EQ(r.rows.size(), rows.size());
    // Known to be whole, but where the schema itself is gone (the rows are then found leaf by
    // leaf, with nothing to say none is missing).
    EXPECT_EQ(r.complete, page != 1);
  }
  // The store spans several leaves, inner pages over them and overflow pages, in both copies.
  for (const char* table : {"prefs", "prefs_mirror"}) {
    EXPECT_GE(kinds[std::string(table) + " leaf"], 3) << table;
    EXPECT_GE(kinds[std::string(table) + " internal"], 1) << table;
    EXPECT_GE(kinds[std::string(table) + " overflow"], 2) << table;
  }
}

// A leaf of the table and a leaf of its mirror destroyed together: only rows that were on
// both are lost, and never more than one of the two held.
TEST(StoreRecovery, ALeafOfEachCopyDestroyedTogetherCostsAtMostTheRowsOnThem) {
  TestTempDir dir;
  const fs::path original = dir / "original.sqlite3";
  const StoreRecovery::Rows rows = gameLikeRows();
  makeStore(original, rows);
  const std::string bytes = readBytes(original);
  const std::map<int, PageInfo> pages = pagesOf(original);
  std::mt19937 rng(31);
  int pairs = 0, withLoss = 0;
  for (const auto& [table, tableInfo] : pages) {
    if (tableInfo.name != "prefs" || tableInfo.type != "leaf") continue;
    for (const auto& [mirror, mirrorInfo] : pages) {
      if (mirrorInfo.name != "prefs_mirror" || mirrorInfo.type != "leaf") continue;
      SCOPED_TRACE("pages " + std::to_string(table) + " and " + std::to_string(mirror));
      const StoreRecovery::Result r =
          StoreRecovery::FromBytes(destroyed(bytes, {table, mirror}, rng));
      const Tally t = tally(rows, r.rows);
      EXPECT_EQ(t.wrong, 0);
      const int lost = static_cast<int>(rows.size()) - t.same;
      EXPECT_LE(lost, std::min(tableInfo.cells, mirrorInfo.cells));
      if (r.complete) {
        EXPECT_EQ(lost, 0) << "whole only when nothing is lost";
      }
      ++pairs;
      withLoss += lost > 0;
    }
  }
  EXPECT_GE(pairs, 9);
  EXPECT_GT(withLoss, 0) << "the same rows on both destroyed pages do go";
}

void rawExec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A store made before the mirror (or changed by another program) gets its mirror made whole
// when the game opens it.
TEST(StoreRecovery, AStoreWithoutItsMirrorGetsItAtOpening) {
  TestTempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  const StoreRecovery::Rows rows = gameLikeRows();
  makeStore(file, rows);
  rawExec(file, "DROP TABLE prefs_mirror; UPDATE prefs SET value = 7 WHERE key = 'bestScore'");
  Prefs::Open(file).reset();
  const std::map<int, PageInfo> pages = pagesOf(file);
  std::mt19937 rng(37);
  StoreRecovery::Rows expected = rows;
  expected["bestScore"] = 7;
  int leaves = 0;
  for (const auto& [page, info] : pages) {
    if (info.name != "prefs" || info.type != "leaf") continue;
    SCOPED_TRACE("page " + std::to_string(page));
    ++leaves;
    const Tally t =
        tally(expected, StoreRecovery::FromBytes(destroyed(readBytes(file), {page}, rng)).rows);
    EXPECT_EQ(t.same, static_cast<int>(expected.size()));
    EXPECT_EQ(t.wrong, 0);
  }
  EXPECT_GE(leaves, 3);
}

// Damage smaller than a page (a torn 512-byte sector), in a store with no mirror (one made by a
// build before it): the rows of the page it does not touch are found by their own shape even
// where the page's header or its cell pointers are gone.
TEST(StoreRecovery, EachSectorDestroyedInTurnCostsOnlyTheRowsItTouches) {
  TestTempDir dir;
  const StoreRecovery::Rows rows = gameLikeRows();
  makeStore(dir / "prefs.sqlite3", rows);
  rawExec(dir / "prefs.sqlite3", "DROP TABLE prefs_mirror; VACUUM");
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
  EXPECT_TRUE(r.rows == rows);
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
