/*
 * Checks the preference store through its public calls and, from outside, through the file it
 * leaves behind. Most tests build a file in a scratch directory, open a store on it, write, let
 * the store go out of scope and open a second one, so that what is read back has come from the
 * disk. Helpers with their own SQLite connection damage files, add rows or look at what is
 * committed, without going through the store. Retry waits are driven by a clock moved by hand,
 * locks are held by a separate process, and the last test kills a writing child to see which
 * frames survive.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/OtherProcess.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

// A directory of its own for each test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    // The test's name keeps tests apart, and the process id keeps apart two runs of the same test
    // at the same time.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::path(testing::TempDir()) /
            ("quolix-prefs-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    // A run that was killed leaves its directory behind, and a later process can get the same id,
    // so the directory is emptied before use.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    // The overload with an error code does not throw on a file system error; an exception leaving
    // a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

using test_support::LogCapture;

// Reads the file as it is, with no newline translation, so two results can be compared byte for
// byte. A file that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream is closed on return, so the bytes are in the file before
// the caller opens a store on it.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a database file directly, outside the store.
void rawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A fatal assertion returns from the function it stands in, which is why this helper returns
  // void. It ends only the helper: the calling test goes on, with the failure recorded.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before SQLite's buffer is freed, and the result is asserted only after
  // the connection is closed, so a failing statement leaves no open handle that could hold a lock
  // on the file.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives "ok" for a sound database; otherwise the rows SQLite reports, joined without a separator.
// Opening read-only means that a missing file is an error here and is not created as an empty,
// sound one.
std::string integrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it has to be closed too;
    // closing a null one does nothing.
    sqlite3_close(db);
    return "cannot open";
  }
  std::string result;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        // Any other value would make sqlite3_exec stop after this row.
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result;
}

// Finds the files a store has moved out of the way by the ".corrupt-" in their names. Only the
// directory itself is searched, not those below it.
std::vector<fs::path> asideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

}  // namespace

// --- values -------------------------------------------------------------------------------

struct StoredValue {
  const char* name;
  std::variant<int, float, std::string> value;
};

// Compares through the getter of the expected type, each time with a default that differs from the
// expected value, so a missing key or one of another type cannot pass as a match. For an int the
// default is its complement: 0 is read with default -1, which is never equal to it.
bool sameStored(const std::variant<int, float, std::string>& expected, const Prefs& prefs,
                const std::string& key) {
  if (const int* i = std::get_if<int>(&expected)) return prefs.GetInt(key, ~*i) == *i;
  if (const float* f = std::get_if<float>(&expected)) {
    float got = prefs.GetFloat(key, 12345.0f);
    // NaN compares unequal to everything, itself included, so it needs its own check; its exact
    // bits are not compared.
    if (std::isnan(*f)) return std::isnan(got);
    // Comparing bytes tells -0.0 from 0.0, which == would treat as equal.
    return std::memcmp(&got, f, sizeof got) == 0;
  }
  const auto& s = std::get<std::string>(expected);
  return prefs.GetString(key, s + "-default") == s;
}

TEST(Prefs, EveryTypeRoundTripsInSessionAndAfterReopening) {
  const std::vector<StoredValue> cases = {
      {"int zero", 0},
      {"int negative", -42},
      {"int min", std::numeric_limits<int>::min()},
      {"int max", std::numeric_limits<int>::max()},
      {"float fraction", 0.1f},
      {"float negative zero", -0.0f},
      {"float tiny", std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"float infinity", -std::numeric_limits<float>::infinity()},
      {"float nan", std::numeric_limits<float>::quiet_NaN()},
      {"string empty", std::string()},
      {"string utf8", std::string("【Quolix】で、1234点とりました。")},
      {"string with nul", std::string("a\0b", 3)},
      {"string long", std::string(100000, 'x')},
      {"string with quotes", std::string("'); DROP TABLE prefs; --")},
  };
  ScratchDir dir;
  const fs::path file = dir / "prefs.db";
  {
    auto prefs = Prefs::Open(file);
    // Each key first gets a committed int, so the writes that follow must replace a row on disk,
    // and for the floats and strings its type as well.
    for (const auto& c : cases) prefs->SetInt(std::string("k ") + c.name, 7);  // replaced below
    prefs->Commit();
    for (const auto& c : cases) {
      std::string key = std::string("k ") + c.name;
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // With if constexpr only the setter for the held type is compiled in; a plain if would
            // have to compile SetInt with a string.
            if constexpr (std::is_same_v<T, int>) prefs->SetInt(key, v);
            if constexpr (std::is_same_v<T, float>) prefs->SetFloat(key, v);
            if constexpr (std::is_same_v<T, std::string>) prefs->SetString(key, v);
          },
          c.value);
      EXPECT_TRUE(sameStored(c.value, *prefs, key)) << "before commit: " << c.name;
    }
    EXPECT_TRUE(prefs->Commit());
  }
  // The first store was destroyed at the end of the block above, so these values can only come
  // from the file.
  auto reopened = Prefs::Open(file);
  EXPECT_FALSE(reopened->MovedAsideTo());
  for (const auto& c : cases) {
    EXPECT_TRUE(sameStored(c.value, *reopened, std::string("k ") + c.name))
        << "after reopening: " << c.name;
  }
}

TEST(Prefs, KeyStoredWithAnotherTypeReadsAsTheDefault) {
  // Every stored type read by every getter, in session and after reopening.
  enum EKind { eInt, eFloat, eString };
  ScratchDir dir;
  const fs::path file = dir / "prefs.db";
  // The key carries the number of its kind: "k0" holds the int 5, "k1" the float 2.5 and "k2" the
  // string "five". The check below rebuilds the same names.
  auto store = [](Prefs& p, EKind kind) {
    if (kind == eInt) p.SetInt("k" + std::to_string(kind), 5);
    if (kind == eFloat) p.SetFloat("k" + std::to_string(kind), 2.5f);
    if (kind == eString) p.SetString("k" + std::to_string(kind), "five");
  };
  auto check = [](const Prefs& p, const char* when) {
    for (EKind stored : {eInt, eFloat, eString}) {
      std::string key = "k" + std::to_string(stored);
      SCOPED_TRACE(std::string(when) + " stored kind " + std::to_string(stored));
      EXPECT_TRUE(p.HasKey(key));
      // Nothing is converted between types: for "k1", which holds 2.5, GetInt gives -1 and
      // GetString gives "def", though HasKey says the key is there.
      EXPECT_EQ(p.GetInt(key, -1), stored == eInt ? 5 : -1);
      EXPECT_EQ(p.GetFloat(key, -1.0f), stored == eFloat ? 2.5f : -1.0f);
      EXPECT_EQ(p.GetString(key, "def"), stored == eString ? "five" : "def");
    }
  };
  {
    auto prefs = Prefs::Open(file);
    for (EKind k : {eInt, eFloat, eString}) store(*prefs, k);
    check(*prefs, "in session");
  }
  check(*Prefs::Open(file), "after reopening");
}

TEST(Prefs, RewritingAKeyWithAnotherTypeReplacesIt) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.db";
  {
    auto prefs = Prefs::Open(file);
    prefs->SetInt("bestScore", 120);
    prefs->Commit();
    // Left uncommitted on purpose: the destructor's commit has to replace the int row that is
    // already on disk.
    prefs->SetString("bestScore", "120");
  }
  auto prefs = Prefs::Open(file);
  EXPECT_EQ(prefs->GetInt("bestScore", -1), -1);
  EXPECT_EQ(prefs->GetString("bestScore"), "120");
}

TEST(Prefs, MissingKeysReadAsTheCallersDefault) {
  auto prefs = Prefs::InMemory();
  EXPECT_FALSE(prefs->HasKey("bestScore"));
  EXPECT_EQ(prefs->GetInt("bestScore", 17), 17);
  EXPECT_EQ(prefs->GetFloat("volume", 0.75f), 0.75f);
  EXPECT_EQ(prefs->GetString("name", "guest"), "guest");
  EXPECT_EQ(prefs->GetInt("bestScore"), 0);
  EXPECT_EQ(prefs->GetString("name"), "");
}

// --- frames of writes -------------------------------------------------------------------

// Ops: "set K V", "del K", "clear", "commit". Expected: "K=V ..." sorted by key.
struct FrameCase {
  const char* name;
  std::vector<std::string> ops;
  const char* expected;
};

// Runs one operation written as text. "set a 4" gives the verb, the key and the number; for
// "clear" and "commit" the later reads find nothing, so the key stays empty and the value 0, and
// neither is used.
void apply(Prefs& prefs, const std::string& op) {
  std::istringstream in(op);
  std::string verb, key;
  int value = 0;
  in >> verb >> key >> value;
  if (verb == "set") prefs.SetInt(key, value);
  if (verb == "del") prefs.DeleteKey(key);
  if (verb == "clear") prefs.DeleteAll();
  if (verb == "commit") {
    ASSERT_TRUE(prefs.Commit());
  }
}

// Lists the keys that exist in the fixed order a, b, c, so the text does not depend on the order
// of the writes. A key that exists but does not read as an int shows as -999 and so fails the
// comparison. An empty store gives an empty string.
std::string describe(const Prefs& prefs) {
  std::string out;
  for (const char* key : {"a", "b", "c"}) {
    if (!prefs.HasKey(key)) continue;
    if (!out.empty()) out += " ";
    out += std::string(key) + "=" + std::to_string(prefs.GetInt(key, -999));
  }
  return out;
}

TEST(Prefs, WritesOfAFrameReachTheDiskInOrder) {
  const std::vector<FrameCase> cases = {
      {"plain writes", {"set a 1", "set b 2"}, "a=1 b=2"},
      {"last write wins", {"set a 1", "set a 2", "commit", "set a 3"}, "a=3"},
      {"set then delete in one frame", {"set a 1", "set b 2", "del a"}, "b=2"},
      {"delete then set in one frame", {"set a 1", "commit", "del a", "set a 4"}, "a=4"},
      {"delete a committed key", {"set a 1", "set b 2", "commit", "del b"}, "a=1"},
      {"clear then write in one frame",
       {"set a 1", "set c 3", "commit", "clear", "set b 2"},
       "b=2"},
      {"write then clear in one frame", {"set a 1", "commit", "set b 2", "clear"}, ""},
      {"clear, commit, write", {"set a 1", "clear", "commit", "set c 5"}, "c=5"},
      {"delete of a missing key", {"del a", "set b 1"}, "b=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path file = dir / "prefs.db";
    {
      auto prefs = Prefs::Open(file);
      for (const auto& op : c.ops) apply(*prefs, op);
      // The same text is expected twice: here from writes that may still be pending, and below
      // from the file. In "delete then set in one frame", a=1 is on disk, the delete and a=4 are
      // pending, and both readings must give "a=4"; if the delete were applied last, the second
      // would be empty.
      EXPECT_EQ(describe(*prefs), c.expected) << "in session";
      EXPECT_TRUE(prefs->Commit());
      EXPECT_FALSE(prefs->HasPendingWrites());
    }
    EXPECT_EQ(describe(*Prefs::Open(file)), c.expected) << "after reopening";
  }
}

TEST(Prefs, RewritingTheSameValueLeavesNothingToCommit) {
  auto prefs = Prefs::InMemory();
  prefs->SetInt("bestScore", 10);
  prefs->SetFloat("volume", 0.5f);
  prefs->SetString("name", "kim");
  ASSERT_TRUE(prefs->Commit());
  prefs->SetInt("bestScore", 10);
  prefs->SetFloat("volume", 0.5f);
  prefs->SetString("name", "kim");
  EXPECT_FALSE(prefs->HasPendingWrites());
  // A changed sign is enough to count as a new value. This shows that the check above passed
  // because the values were equal and not because the store had stopped noting writes.
  prefs->SetFloat("volume", -0.5f);
  EXPECT_TRUE(prefs->HasPendingWrites());
}

// A clock the test moves by hand, for the store's retries.
struct FakeClock {
  Prefs::TimePoint now{};
  Prefs::Options options() {
    // The function given to the store refers to this object, so the clock must outlive the store.
    // The tests declare the clock first, and locals are destroyed in reverse order.
    return {[this] { return now; }};
  }
  void advance(std::chrono::milliseconds by) { now += by; }
};

using prefs_testing::cHoldExclusively;
using prefs_testing::OtherProcess;

TEST(Prefs, FailedCommitKeepsTheWritesAndRetriesWithGrowingWaits) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.db";
  LogCapture log;
  FakeClock clock;
  // With w for cFirstRetry, the commit at time 0 fails and sets a wait of w. The one at w tries
  // again, fails and sets a wait of 2w, up to 3w. The lock is then released, but the commit at 2w
  // is still too early; the one at 3w succeeds.
  auto prefs = Prefs::Open(file, clock.options());
  prefs->SetInt("bestScore", 300);
  {
    OtherProcess writer(file, "BEGIN IMMEDIATE");
    ASSERT_TRUE(writer.holds());
    EXPECT_FALSE(prefs->Commit());
    EXPECT_FALSE(prefs->Commit()) << "no retry before the first wait is over";
    clock.advance(Prefs::cFirstRetry);
    EXPECT_FALSE(prefs->Commit()) << "still locked";
    EXPECT_TRUE(prefs->HasPendingWrites());
    EXPECT_EQ(prefs->GetInt("bestScore"), 300);
    EXPECT_EQ(log.CountLevel("warning"), 1) << "a failing disk is reported once, not every frame";
  }
  clock.advance(Prefs::cFirstRetry);
  EXPECT_FALSE(prefs->Commit()) << "the second wait is twice the first";
  clock.advance(Prefs::cFirstRetry);
  EXPECT_TRUE(prefs->Commit());
  EXPECT_FALSE(prefs->HasPendingWrites());
  prefs.reset();
  EXPECT_EQ(Prefs::Open(file)->GetInt("bestScore"), 300);
}

// A store whose content could not be read at start is never written by that session, not
// even once it can be read: the session began as if it were empty (the tutorial, a best of
// 0, a new ranking identity), and its rows would replace the player's. It plays on unsaved
// and says so; the next launch finds the player's store as it was.
TEST(Prefs, StoreUnreadableAtStartIsNeverWrittenByThatSessionWhichSaysItIsNotSaved) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.db";
  {
    auto before = Prefs::Open(file);
    before->SetInt("bestScore", 1028);
    before->SetString("name", "Ada");
  }
  // Taken after the first store has closed and before the lock, so it is the finished file that
  // the end of the test compares with.
  const std::string bytesBefore = readBytes(file);
  LogCapture log;
  FakeClock clock;
  // The lock must be in place before the store opens, since the test is about a failed read at the
  // start. A lock taken later would only make commits fail, and those are tried again.
  OtherProcess locker(file, cHoldExclusively);
  ASSERT_TRUE(locker.holds());
  auto prefs = Prefs::Open(file, clock.options());
  EXPECT_FALSE(prefs->IsOpen());
  EXPECT_EQ(prefs->GetInt("bestScore", -1), -1) << "nothing can be read while it is held";
  EXPECT_TRUE(prefs->NotSaving());
  EXPECT_TRUE(prefs->TakeNotSavingNotice());
  EXPECT_FALSE(prefs->TakeNotSavingNotice()) << "the player is told once";
  EXPECT_EQ(log.CountLevel("warning"), 1);
  EXPECT_NE(log.lines.back().find("this session is not saved"), std::string::npos)
      << log.lines.back();

  // The session plays on: its writes are read back, and none reaches the file, before or after
  // the file can be read again.
  prefs->SetInt("bestScore", 2);
  EXPECT_EQ(prefs->GetInt("bestScore"), 2);
  // 1000 / 60 is 16 in whole numbers, so these 180 frames move the clock by 2880 ms with the lock
  // held. The 1200 frames after the release add 19.2 s, in which a store that retried would have
  // had time to write.
  for (int frame = 0; frame < 60 * 3; ++frame) {
    EXPECT_FALSE(prefs->Commit());
    clock.advance(std::chrono::milliseconds(1000 / 60));
  }
  locker.Release();
  for (int frame = 0; frame < 60 * 20; ++frame) {
    prefs->SetInt("frame", frame);
    EXPECT_FALSE(prefs->Commit());
    clock.advance(std::chrono::milliseconds(1000 / 60));
  }
  EXPECT_FALSE(prefs->IsOpen());
  // The store is destroyed before the bytes are compared, so the commit that a store makes on its
  // way out is covered as well.
  prefs.reset();
  EXPECT_EQ(readBytes(file), bytesBefore) << "the player's store is left byte for byte";
  auto reopened = Prefs::Open(file);
  EXPECT_EQ(reopened->GetInt("bestScore"), 1028);
  EXPECT_EQ(reopened->GetString("name"), "Ada");
  EXPECT_FALSE(reopened->NotSaving());
}

// The folder deleted under a running game: the first commit after it finds the file gone,
// the player is told at once (not after the 10 s a busy store gets), and the next try makes a
// fresh file with everything the session holds. A file someone else put there meanwhile is
// theirs: it is never written over, and the session says it is not saved.
TEST(Prefs, AFileDeletedUnderTheStoreIsNoticedAtOnceAndMadeAgainWithEverything) {
  // Both rounds lose the folder under an open store. They differ in what the retry finds at the
  // path: nothing, so the file may be made again, or a file the session did not make.
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "another file took its place" : "the folder is gone");
    ScratchDir dir;
    const fs::path file = dir.path() / "data" / "prefs.db";
    LogCapture log;
    FakeClock clock;
    auto prefs = Prefs::Open(file, clock.options());
    prefs->SetInt("bestScore", 1028);
    prefs->SetString("board", "2,4,,,,,,,,");
    ASSERT_TRUE(prefs->Commit());
    fs::remove_all(dir.path() / "data");
    std::string theirs;
    if (replaced) {
      // This temporary store makes the folder and file again and commits when it is destroyed at
      // the end of the statement, so the next line reads a finished file.
      Prefs::Open(file)->SetString("someone", "else");
      theirs = readBytes(file);
    }
    // A new value, so that there is something to commit; writing the same text again would leave
    // nothing pending.
    prefs->SetString("board", "2,4,8,,,,,,,");
    EXPECT_FALSE(prefs->Commit());
    EXPECT_TRUE(prefs->CannotSave()) << "told at once";
    EXPECT_TRUE(prefs->TakeCannotSaveNotice());
    clock.advance(Prefs::cFirstRetry);
    if (replaced) {
      EXPECT_FALSE(prefs->Commit());
      EXPECT_TRUE(prefs->NotSaving());
      prefs.reset();
      EXPECT_EQ(readBytes(file), theirs) << "the file that took its place is left as it is";
      continue;
    }
    EXPECT_TRUE(prefs->Commit()) << "the next try makes the file again";
    EXPECT_FALSE(prefs->CannotSave());
    prefs.reset();
    auto reopened = Prefs::Open(file);
    // This score was committed to the file that was deleted and has not been set since. It can
    // only be in the new file if the store writes everything it holds and not just the pending
    // board.
    EXPECT_EQ(reopened->GetInt("bestScore"), 1028) << "written before the folder went";
    EXPECT_EQ(reopened->GetString("board"), "2,4,8,,,,,,,");
  }
}

TEST(Prefs, ABatchLandsInOneTransactionEvenWhenSomeoneCommitsInside) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.db";
  auto prefs = Prefs::Open(file);
  // Counts rows over a connection of its own, which sees only what has been committed. That is how
  // the test tells writes held in memory from those in the file.
  auto rowsOnDisk = [&] {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(
        db, "SELECT key FROM prefs",
        [](void* out, int, char** v, char**) {
          static_cast<std::vector<std::string>*>(out)->push_back(v[0]);
          return 0;
        },
        &keys, nullptr);
    sqlite3_close(db);
    return keys.size();
  };
  {
    Prefs::Batch step(*prefs);
    for (int key = 0; key < 3; ++key) prefs->SetInt("slot" + std::to_string(key), key);
    EXPECT_FALSE(prefs->Commit()) << "a commit inside the batch waits for its end";
    EXPECT_EQ(rowsOnDisk(), 0u);
    {
      Prefs::Batch nested(*prefs);
      // Adds slots 3 to 6 to the 0 to 2 of the outer batch. The end of this inner batch must not
      // let anything through, so the count stays 0 until the outer one ends, and then it is 7.
      for (int key = 3; key < 7; ++key) prefs->SetInt("slot" + std::to_string(key), key);
    }
    EXPECT_FALSE(prefs->Commit()) << "the outer batch still holds it";
    EXPECT_EQ(rowsOnDisk(), 0u);
  }
  EXPECT_TRUE(prefs->Commit());
  EXPECT_EQ(rowsOnDisk(), 7u);
}

TEST(Prefs, DestroyingTheStoreCommitsPendingWrites) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.db";
  // The store is a temporary, destroyed at the end of the statement without a call to Commit, so
  // the next line finds the value only if the destructor wrote it.
  Prefs::Open(file)->SetString("pelno_IsResumable", "1");
  EXPECT_EQ(Prefs::Open(file)->GetString("pelno_IsResumable"), "1");
}

// --- opening ------------------------------------------------------------------------------

TEST(Prefs, CreatesMissingDirectories) {
  ScratchDir dir;
  const fs::path file = dir.path() / "deeper" / "still" / "prefs.db";
  Prefs::Open(file)->SetInt("isFirst", 1);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(Prefs::Open(file)->GetInt("isFirst"), 1);
}

TEST(Prefs, UnusablePathKeepsWritesInMemoryAndTellsOnceItCannotSave) {
  ScratchDir dir;
  // A plain file stands where the path needs a directory, so the directory cannot be made and
  // every attempt to open the store fails.
  writeBytes(dir / "blocker", "a file where a directory should be");
  LogCapture log;
  FakeClock clock;
  auto prefs = Prefs::Open(dir.path() / "blocker" / "prefs.db", clock.options());
  EXPECT_FALSE(prefs->IsOpen());
  EXPECT_EQ(log.CountLevel("warning"), 1);
  prefs->SetInt("bestScore", 5);
  EXPECT_FALSE(prefs->Commit());
  EXPECT_EQ(prefs->GetInt("bestScore"), 5);
  // One failed commit is not yet reported to the player. Only when the clock has moved by
  // cCannotSaveAfter and another commit has been tried is the notice there to take.
  EXPECT_FALSE(prefs->CannotSave());
  clock.advance(Prefs::cCannotSaveAfter);
  prefs->Commit();
  EXPECT_TRUE(prefs->TakeCannotSaveNotice());
  EXPECT_EQ(log.CountLevel("warning"), 2) << "one line when it fails, one when the player is told";
  EXPECT_EQ(readBytes(dir / "blocker"), "a file where a directory should be");
}

// Builds the file of one case inside a scratch directory.
struct FileCase {
  const char* name;
  // A plain function pointer: the lambdas in the tables convert to it because they capture
  // nothing.
  void (*make)(const fs::path& file);
};

// Writes 400 values of 200 characters, 80,000 bytes of text in all, so the file spans many pages
// and the cases that cut or overwrite it hit stored rows. The destructor commits and closes the
// store before the caller touches the file. The keys and the value are repeated in the check of
// recovered rows, so change them together.
void makeValidStore(const fs::path& file) {
  auto prefs = Prefs::Open(file);
  for (int i = 0; i < 400; ++i) prefs->SetString("step" + std::to_string(i), std::string(200, 'q'));
}

TEST(Prefs, HealthyFilesAreNotMovedAside) {
  const std::vector<FileCase> cases = {
      {"no file yet", [](const fs::path&) {}},
      {"empty file", [](const fs::path& file) { writeBytes(file, ""); }},
      {"store of an earlier run", makeValidStore},
      {"store left with its log after a crash",
       [](const fs::path& file) {
         makeValidStore(file);
         rawExec(file,
                 "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                 "INSERT INTO prefs VALUES ('late', 0, 1)");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path file = dir / "prefs.db";
    c.make(file);
    LogCapture log;
    auto prefs = Prefs::Open(file);
    EXPECT_FALSE(prefs->MovedAsideTo());
    EXPECT_TRUE(asideFiles(dir.path()).empty());
    // A healthy start is silent too: a warning here would mean that a normal file was taken for a
    // damaged one.
    EXPECT_EQ(log.CountLevel("warning") + log.CountLevel("error"), 0);
    prefs->SetInt("isFirst", 1);
    EXPECT_TRUE(prefs->Commit());
  }
}

// Each entry leaves a file that exists but that the store cannot use as its own, from bytes that
// are no database at all to a sound database with other tables.
const std::vector<FileCase> kDamageCases = {
    {"random bytes",
     [](const fs::path& file) {
       // The fixed seed gives the same bytes on every run, so a failure can be repeated.
       std::mt19937 rng(7);
       std::string bytes(8192, '\0');
       for (char& b : bytes) b = static_cast<char>(rng());
       writeBytes(file, bytes);
     }},
    {"plain text", [](const fs::path& file) { writeBytes(file, "bestScore=120\n"); }},
    {"store cut in half",
     [](const fs::path& file) {
       makeValidStore(file);
       // The start of the file stays, so it still looks like an SQLite database, but half of its
       // pages are gone.
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"store with scribbled pages",
     [](const fs::path& file) {
       makeValidStore(file);
       std::string bytes = readBytes(file);
       // The first 4096 bytes are left alone, so the file header survives and the damage shows
       // only further in. At most the bytes up to 32768 are overwritten, with a pattern: byte 4096
       // becomes 0, byte 4097 becomes 31.
       for (std::size_t i = 4096; i < bytes.size() && i < 4096 * 8; ++i) {
         bytes[i] = static_cast<char>(i * 31);
       }
       writeBytes(file, bytes);
     }},
    {"another program's database",
     [](const fs::path& file) { rawExec(file, "CREATE TABLE scores (name TEXT, points INT)"); }},
    {"schema of a format SQLite does not know",  // found by the store_file fuzz target
     [](const fs::path& file) {
       makeValidStore(file);
       std::string bytes = readBytes(file);
       // Bytes 44 to 47 of an SQLite header hold the schema format as a big-endian number. This
       // makes it 9, while the formats SQLite knows are 1 to 4; the rest of the file stays intact.
       bytes[44] = bytes[45] = bytes[46] = 0;
       bytes[47] = 9;
       writeBytes(file, bytes);
     }},
    {"table of the wrong layout",
     [](const fs::path& file) { rawExec(file, "CREATE TABLE prefs (k TEXT, v TEXT)"); }},
};

TEST(Prefs, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
  for (const auto& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path file = dir / "prefs.db";
    c.make(file);
    ASSERT_TRUE(fs::exists(file));
    // Read before the store opens, because the file under this name is a different one afterwards.
    const std::string original = readBytes(file);

    LogCapture log;
    {
      auto prefs = Prefs::Open(file);
      ASSERT_TRUE(prefs->MovedAsideTo());
      EXPECT_EQ(prefs->File(), file);
      EXPECT_EQ(log.CountLevel("warning"), 1);
      EXPECT_EQ(log.CountLevel("error"), 0);

      std::vector<fs::path> aside = asideFiles(dir.path());
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(aside.front(), *prefs->MovedAsideTo());
      EXPECT_EQ(readBytes(aside.front()), original) << "the damaged file is kept unchanged";

      // What was read out of it is what the store held, never anything else.
      for (int i = 0; i < 400; ++i) {
        const std::string key = "step" + std::to_string(i);
        // How many rows can be recovered depends on the damage, and it may be none, so a missing
        // key is accepted. A key that is present must have its full value.
        if (prefs->HasKey(key)) {
          EXPECT_EQ(prefs->GetString(key), std::string(200, 'q')) << key;
        }
      }
      prefs->SetInt("bestScore", 99);
    }
    // Checked after the store has closed: the new file must be a sound database, and opening it
    // again must not move it aside a second time.
    EXPECT_EQ(integrityCheck(file), "ok");
    auto reopened = Prefs::Open(file);
    EXPECT_FALSE(reopened->MovedAsideTo());
    EXPECT_EQ(reopened->GetInt("bestScore"), 99);
  }
}

TEST(Prefs, SecondDamageInTheSameSecondGetsItsOwnName) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.db";
  LogCapture log;
  writeBytes(file, "first damage");
  // The result is kept as a copy, since the store it was asked of is gone at the end of the
  // statement.
  auto first = Prefs::Open(file)->MovedAsideTo();
  // Overwrites the fresh store that the first opening left here. The two openings follow each
  // other at once, so a name made from a coarse clock alone would be the same for both, and the
  // first kept file could be lost.
  writeBytes(file, "second damage");
  auto second = Prefs::Open(file)->MovedAsideTo();
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(readBytes(*first), "first damage");
  EXPECT_EQ(readBytes(*second), "second damage");
}

TEST(Prefs, DamagedRowsReadAsDefaultsAndTheRestSurvives) {
  struct Row {
    const char* sql;
    const char* key;
    bool readable;
  };
  // The second column is the type: 0 for int, 1 for float, 2 for string. Each unreadable row
  // breaks the match between type and value in its own way; 1099511627776 is 2 to the power of 40,
  // an integer to SQLite but too wide for a 32-bit int.
  const std::vector<Row> rows = {
      {"('good', 0, 5)", "good", true},
      {"('text as int', 0, 'five')", "text as int", false},
      {"('int too wide', 0, 1099511627776)", "int too wide", false},
      {"('unknown type', 9, 1)", "unknown type", false},
      {"('blob as string', 2, x'00ff')", "blob as string", false},
      {"('null as int', 0, NULL)", "null as int", false},
      {"('text as float', 1, 'half')", "text as float", false},
  };
  ScratchDir dir;
  const fs::path file = dir / "prefs.db";
  // Opening and closing an empty store makes the table with the store's own layout. The rows then
  // go in by SQL, since the setters could not write such mismatches.
  Prefs::Open(file).reset();
  for (const auto& r : rows) {
    rawExec(file, std::string("INSERT INTO prefs(key, type, value) VALUES ") + r.sql);
  }
  LogCapture log;
  auto prefs = Prefs::Open(file);
  EXPECT_FALSE(prefs->MovedAsideTo());
  // Six rows are unreadable, but there is one warning for the whole file, and it is not moved
  // aside: bad rows cost only themselves.
  EXPECT_EQ(log.CountLevel("warning"), 1);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(prefs->HasKey(r.key), r.readable);
  }
  EXPECT_EQ(prefs->GetInt("good"), 5);
  EXPECT_EQ(prefs->GetInt("text as int", -1), -1);
}

// --- crash safety -------------------------------------------------------------------------

namespace {

// The child's frames: every key of a frame is derived from its number, and "odd" is absent on
// every seventh frame, so a half-written frame shows as a mismatch.
[[noreturn]] void writeFramesUntilKilled(const fs::path& file, int report_fd) {
  // Asks the kernel to kill this child when its parent dies, so an aborted test run leaves no
  // process writing for ever.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  auto prefs = Prefs::Open(file);
  for (int frame = 1; frame < 10'000'000; ++frame) {
    prefs->SetInt("counter", frame);
    prefs->SetInt("double", frame * 2);
    // A float holds every whole number up to 16,777,216 exactly, and the frames stay below
    // 10,000,000, so half of one is exact and the parent can compare with equality.
    prefs->SetFloat("half", static_cast<float>(frame) * 0.5f);
    prefs->SetString("label", "frame " + std::to_string(frame));
    // Length and letter both change with the frame, so rows grow and shrink and pages are
    // rewritten. Frame 30 gives 94 times the letter 'e': 64 + 30 characters, and 30 % 26 is 4.
    prefs->SetString("pad", std::string(64 + frame % 3000, static_cast<char>('a' + frame % 26)));
    if (frame % 7 == 0) {
      prefs->DeleteKey("odd");
    } else {
      prefs->SetInt("odd", frame);
    }
    // The exit codes tell a failed commit (3) from a failed report (4) in the parent's message.
    // _exit leaves at once, without running the test program's cleanup in the forked copy.
    if (!prefs->Commit()) _exit(3);
    // The number is sent only after the commit has returned true, so each frame the parent reads
    // about must be found on disk after the kill.
    if (write(report_fd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(4);
  }
  _exit(0);
}

}  // namespace

TEST(Prefs, KilledWriterLosesNoCommittedFrameAndLeavesNoHalfFrame) {
  std::random_device seeder;
  // A new seed each run tries other moments for the kill; the trace prints it with a failure, so
  // that the same counts can be set again.
  const unsigned seed = seeder();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);

  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir dir;
    const fs::path file = dir / "prefs.db";
    // The kill comes after a random number of reported frames and then a random number of yields,
    // so it can land anywhere within a frame: between writes, during a commit or before the
    // report.
    const int framesBeforeKill = std::uniform_int_distribution<int>(1, 400)(rng);
    const int yieldsBeforeKill = std::uniform_int_distribution<int>(0, 3000)(rng);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeFramesUntilKilled(file, fds[1]);
    }
    // The parent must give up its copy of the writing end. While it is open, the pipe never
    // reports its end, and the reading loop after the kill would wait for ever.
    close(fds[1]);

    int lastReported = 0;
    int frame = 0;
    // A writer that stops reporting for a minute is stuck; the poll keeps the test from hanging.
    pollfd reports{fds[0], POLLIN, 0};
    while (lastReported < framesBeforeKill && poll(&reports, 1, 60'000) == 1 &&
           read(fds[0], &frame, sizeof frame) == sizeof frame) {
      lastReported = frame;
    }
    for (int i = 0; i < yieldsBeforeKill; ++i) sched_yield();
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped, its end of the pipe is closed. The loop that follows takes the
    // reports still in the pipe, up to the last, and then stops; without it lastReported would be
    // too low and the upper limit on the counter would fail.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) lastReported = frame;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;
    ASSERT_GE(lastReported, framesBeforeKill);

    EXPECT_EQ(integrityCheck(file), "ok");
    auto prefs = Prefs::Open(file);
    EXPECT_FALSE(prefs->MovedAsideTo());
    const int counter = prefs->GetInt("counter", -1);
    // If the last report was 250, the counter is 250 or 251: the child may have been killed after
    // committing 251 and before reporting it. Less than 250 would be a lost commit.
    EXPECT_GE(counter, lastReported);
    EXPECT_LE(counter, lastReported + 1) << "only the frame in flight may be extra";
    // From here on everything is worked out from the counter found on disk and not from the last
    // report, so any value of another frame shows that a commit was applied in part.
    EXPECT_EQ(prefs->GetInt("double", -1), counter * 2);
    EXPECT_EQ(prefs->GetFloat("half", -1.0f), static_cast<float>(counter) * 0.5f);
    EXPECT_EQ(prefs->GetString("label"), "frame " + std::to_string(counter));
    EXPECT_EQ(prefs->GetString("pad"),
              std::string(64 + counter % 3000, static_cast<char>('a' + counter % 26)));
    // The deleted key counts as part of the frame: with a counter of 252, which is 7 times 36,
    // "odd" must be absent, and with 253 it must be back and hold 253.
    EXPECT_EQ(prefs->HasKey("odd"), counter % 7 != 0);
    if (counter % 7 != 0) {
      EXPECT_EQ(prefs->GetInt("odd"), counter);
    }
  }
}
