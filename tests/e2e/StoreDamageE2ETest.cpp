// The game started on a data folder whose preference store is damaged, foreign, locked or
// cannot be written: every row must start the game, keep what it moves aside byte for byte,
// and leave a healthy store's data alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/OtherProcess.h"
#include "engine/prefs/Prefs.h"
#include "support/TestTempDir.h"

namespace fs = std::filesystem;
using app::testing::TestTempDir;

namespace {

constexpr const char* cStore = "prefs.sqlite3";
constexpr int cRows = 300;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string rowKey(int i) { return "row" + std::to_string(i); }

// A store of ours holding `rows` string rows, closed cleanly (no log left).
void makeStore(const fs::path& file, int rows, const std::string& tag = "A") {
  auto prefs = engine::Prefs::Open(file);
  for (int i = 0; i < rows; ++i) prefs->SetString(rowKey(i), tag + std::to_string(i));
}

// Runs `work` in a child process that ends without closing anything, the way a crash does:
// the write-ahead log it wrote stays beside the file.
void crashAfter(void (*work)(const fs::path&), const fs::path& file) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    work(file);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(fs::path(file.string() + "-wal"))) << "the crash left no log";
}

void crashedOtherStore(const fs::path& file) {
  auto* prefs = engine::Prefs::Open(file).release();  // never destroyed: no checkpoint
  for (int i = 0; i < 50; ++i) prefs->SetString(rowKey(i), "B" + std::to_string(i));
  if (!prefs->Commit()) _exit(3);
}

void crashedSecondSession(const fs::path& file) {
  auto* prefs = engine::Prefs::Open(file).release();
  prefs->SetString("late1", "x");
  if (!prefs->Commit()) _exit(3);
  prefs->SetString("late2", "y");
  if (!prefs->Commit()) _exit(3);
}

// Another program's database, left open (by a crash) or closed.
sqlite3* otherApplication(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; CREATE TABLE scores (name TEXT, points INT);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
               "INSERT INTO scores SELECT 'player' || i, i FROM n;",
               nullptr, nullptr, nullptr);
  return db;
}

void crashedOtherApplication(const fs::path& file) { otherApplication(file); }

// Puts the log (and its index) that a crash left beside `donor` beside `file`.
void takeLogOf(const fs::path& donor, const fs::path& file) {
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path from = donor.string() + suffix;
    if (fs::exists(from)) fs::copy_file(from, file.string() + suffix);
  }
}

// What a path holds, so "kept byte for byte" can be checked for files, folders and FIFOs.
std::string describe(const fs::path& path) {
  std::error_code ec;
  const fs::file_status s = fs::symlink_status(path, ec);
  if (fs::is_fifo(s)) return "fifo";
  if (fs::is_directory(s)) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator(path))
      entries[e.path().filename().string()] = describe(e.path());
    std::string out = "dir{";
    for (const auto& [name, what] : entries) out += name + "=" + what + ";";
    return out + "}";
  }
  if (fs::is_regular_file(s)) {
    const std::string bytes = readBytes(path);
    return "file of " + std::to_string(bytes.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>{}(bytes));
  }
  return "missing";
}

// Every name in the folder with what it holds, but the lock the game keeps there while it
// runs.
std::map<std::string, std::string> folderContents(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "quolix.lock")
      out[e.path().filename().string()] = describe(e.path());
  return out;
}

// How many rows of the store a fresh process reads with their original values, and how many
// with any other value.
struct Rows {
  int same = 0, other = 0;
};
Rows rowsOf(const fs::path& file, const std::string& tag = "A") {
  Rows rows;
  auto prefs = engine::Prefs::Open(file);
  for (int i = 0; i < cRows; ++i) {
    if (!prefs->HasKey(rowKey(i))) continue;
    if (prefs->GetString(rowKey(i)) == tag + std::to_string(i)) {
      ++rows.same;
    } else {
      ++rows.other;
    }
  }
  return rows;
}

// The rows of the store as a fresh process reads them (-1 when it cannot be read).
int survivingRows(const fs::path& file, const std::string& tag = "A") {
  auto prefs = engine::Prefs::Open(file);
  if (!prefs->IsOpen()) return -1;
  int same = 0;
  for (int i = 0; i < cRows; ++i) same += prefs->GetString(rowKey(i)) == tag + std::to_string(i);
  return same;
}

struct GameRun {
  int code = -1;
  std::string out, err;
};

// Drops the powers that let root write files it may not write, for this process and what it
// starts, so read-only rows mean the same as root and as a user.
void dropRootPowers() {
  if (geteuid() != 0) return;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
}

// Runs the game headless on `data` with a short script; stdout and stderr go to files.
GameRun runGame(const fs::path& data, const fs::path& scratch, bool without_root_powers) {
  const fs::path script = scratch / "script.txt";
  writeBytes(script, "frames 3\nstate\nquit\n");
  const fs::path out = scratch / "out.txt", err = scratch / "err.txt";
  pid_t child = fork();
  if (child == 0) {
    if (without_root_powers) dropRootPowers();
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(o, 1);
    dup2(e, 2);
    const std::string dataArg = data.string(), scriptArg = script.string();
    execl(QUOLIX_BINARY, QUOLIX_BINARY, "--headless", "--log", "--scene", "demo", "--data-dir",
          dataArg.c_str(), "--script", scriptArg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  GameRun run;
  int status = 0;
  // A run that hangs (a FIFO opened for reading) fails the row instead of the suite.
  for (int i = 0; i < 600 && waitpid(child, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = readBytes(out);
  run.err = readBytes(err);
  return run;
}

enum class EExpect {
  eFreshStore,  // nothing worth keeping was there: the game makes a fresh store
  eStoreKept,   // the store and every log beside it moved aside byte for byte; what could be
                // read of it is in the fresh store, never a wrong value
  eLogKept,     // the store's rows all survive; the logs beside it moved aside byte for byte
  eStoreUsed,   // a healthy store (with its own log or index): its rows survive, nothing moved
  eUntouched,   // the store cannot be written now: every byte stays as it was
  eUnsaved,     // what the store holds cannot be read: every byte stays, the session is unsaved
};

struct DamageRow {
  const char* name;
  void (*make)(const fs::path& dir);
  EExpect expect;
  bool withoutRootPowers = false;
  bool locked = false;
  int recoveredAtLeast = 0;  // rows read back out of a kept store
};

void healthy(const fs::path& dir) { makeStore(dir / cStore, cRows); }

const std::vector<DamageRow> kRows = {
    {"zero length", [](const fs::path& d) { writeBytes(d / cStore, ""); }, EExpect::eFreshStore},
    {"one byte", [](const fs::path& d) { writeBytes(d / cStore, "x"); }, EExpect::eStoreKept},
    {"truncated",
     [](const fs::path& d) {
       healthy(d);
       fs::resize_file(d / cStore, fs::file_size(d / cStore) / 2);
     },
     EExpect::eStoreKept},
    {"random pages",
     [](const fs::path& d) {
       healthy(d);
       std::string bytes = readBytes(d / cStore);
       std::mt19937 rng(11);
       for (std::size_t page = 4096; page + 4096 <= bytes.size(); page += 3 * 4096)
         for (std::size_t i = page; i < page + 4096; ++i) bytes[i] = static_cast<char>(rng());
       writeBytes(d / cStore, bytes);
     },
     EExpect::eStoreKept, false, false, 50},  // the leaves between the destroyed pages
    {"another application's database",
     [](const fs::path& d) { sqlite3_close(otherApplication(d / cStore)); }, EExpect::eStoreKept},
    {"foreign log from another application's database",
     [](const fs::path& d) {
       healthy(d);
       fs::create_directory(d / "other");
       crashAfter(crashedOtherApplication, d / "other" / "scores.db");
       takeLogOf(d / "other" / "scores.db", d / cStore);
       fs::remove_all(d / "other");
     },
     EExpect::eLogKept},
    {"foreign log from another preference store",
     [](const fs::path& d) {
       healthy(d);
       fs::create_directory(d / "other");
       crashAfter(crashedOtherStore, d / "other" / cStore);
       takeLogOf(d / "other" / cStore, d / cStore);
       fs::remove_all(d / "other");
     },
     EExpect::eLogKept},
    {"own log beside a restored older copy",
     [](const fs::path& d) {
       healthy(d);
       fs::copy_file(d / cStore, d / "backup");
       engine::Prefs::Open(d / cStore)->SetString("after the backup", "1");
       crashAfter(crashedSecondSession, d / cStore);
       fs::rename(d / "backup", d / cStore);
     },
     EExpect::eLogKept},
    {"own log after a crash",
     [](const fs::path& d) {
       healthy(d);
       crashAfter(crashedSecondSession, d / cStore);
     },
     EExpect::eStoreUsed},
    {"garbage index beside a healthy store",
     [](const fs::path& d) {
       healthy(d);
       writeBytes(d / (std::string(cStore) + "-shm"), std::string(32768, '\x5a'));
     },
     EExpect::eStoreUsed},
    {"a folder in its place",
     [](const fs::path& d) {
       fs::create_directory(d / cStore);
       writeBytes(d / cStore / "inside.txt", "keep me");
     },
     EExpect::eStoreKept},
    {"a FIFO in its place",
     [](const fs::path& d) { ASSERT_EQ(mkfifo((d / cStore).c_str(), 0600), 0); },
     EExpect::eStoreKept},
    {"read-only file",
     [](const fs::path& d) {
       healthy(d);
       fs::permissions(d / cStore, fs::perms::owner_read | fs::perms::group_read);
     },
     EExpect::eUntouched, true},
    {"read-only folder",
     [](const fs::path& d) {
       healthy(d);
       fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
     },
     EExpect::eUntouched, true},
    {"locked by another process", healthy, EExpect::eUnsaved, false, true},
};

bool isAside(const std::string& name) {
  return name.find(".corrupt-") != std::string::npos || name.find(".foreign-") != std::string::npos;
}

}  // namespace

TEST(StoreDamageE2E, EveryRowStartsTheGameKeepsWhatItMovesAndLeavesHealthyDataAlone) {
  for (const DamageRow& row : kRows) {
    SCOPED_TRACE(row.name);
    TestTempDir scratch;
    const fs::path data = scratch / "data";
    fs::create_directory(data);
    row.make(data);
    if (testing::Test::HasFatalFailure()) return;
    std::optional<prefs_testing::OtherProcess> locker;
    if (row.locked) {
      locker.emplace(data / cStore, prefs_testing::cHoldExclusively);
      ASSERT_TRUE(locker->holds());
    }
    const std::map<std::string, std::string> before = folderContents(data);

    const GameRun run = runGame(data, scratch.path(), row.withoutRootPowers);
    locker.reset();
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("\"frame\":3"), std::string::npos) << "no state line: " << run.out;

    const std::map<std::string, std::string> after = folderContents(data);
    std::map<std::string, std::string> aside;
    for (const auto& [name, what] : after)
      if (isAside(name)) aside[name] = what;
    // What was moved: every name that stood there before and is aside now, by content.
    auto keptByteForByte = [&](const std::string& original) {
      for (const auto& [name, what] : aside)
        if (name.starts_with(original.substr(0, std::string(cStore).size())) &&
            what == before.at(original))
          return true;
      return false;
    };

    switch (row.expect) {
      case EExpect::eFreshStore:
        EXPECT_TRUE(aside.empty());
        EXPECT_GE(survivingRows(data / cStore), 0) << "a usable store";
        break;
      case EExpect::eStoreKept:
        for (const auto& [name, what] : before) EXPECT_TRUE(keptByteForByte(name)) << name;
        EXPECT_EQ(aside.size(), before.size());
        EXPECT_GE(survivingRows(data / cStore), 0) << "a fresh, usable store";
        EXPECT_EQ(rowsOf(data / cStore).other, 0) << "what was read out of it is what it held";
        EXPECT_GE(rowsOf(data / cStore).same, row.recoveredAtLeast);
        EXPECT_NE(run.err.find("was damaged"), std::string::npos) << run.err;
        break;
      case EExpect::eLogKept:
        EXPECT_EQ(survivingRows(data / cStore), cRows);
        for (const auto& [name, what] : before) {
          if (name == cStore) continue;
          EXPECT_TRUE(keptByteForByte(name)) << name;
        }
        EXPECT_EQ(aside.size(), before.size() - 1);
        EXPECT_NE(run.err.find("not replayed"), std::string::npos) << run.err;
        break;
      case EExpect::eStoreUsed:
        EXPECT_TRUE(aside.empty()) << aside.begin()->first;
        EXPECT_EQ(survivingRows(data / cStore), cRows);
        break;
      case EExpect::eUntouched:
        EXPECT_EQ(after, before) << "the store was changed";
        EXPECT_NE(run.err.find("cannot open"), std::string::npos) << run.err;
        break;
      case EExpect::eUnsaved:
        EXPECT_EQ(after, before) << "the store was changed";
        EXPECT_NE(run.err.find("this session is not saved"), std::string::npos) << run.err;
        break;
    }
  }
}
