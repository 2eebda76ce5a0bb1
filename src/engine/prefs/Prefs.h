// The persistent preference store: integers, floats and strings under string keys, read from an
// in-memory map and written to SQLite in one transaction per frame, by a writer thread of its
// own so that no frame waits for the disk. Every row is written twice in that transaction, into
// the table and into a mirror of it, so a page of the file destroyed in one leaves the row
// readable in the other (StoreRecovery).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "engine/prefs/StoreLock.h"
#include "engine/prefs/StoreRecovery.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Options {
    // The clock of the retries; the steady clock when empty (tests pass their own).
    std::function<TimePoint()> now;
  };
  // What was taken out of a damaged store when it was kept aside.
  struct Recovered {
    std::filesystem::path from;  // the file kept aside
    std::size_t rows = 0;
    bool complete = false;  // every page of the table could be read
  };

  // First wait before trying a store that could not be opened again; it doubles up to the
  // longest wait.
  static constexpr std::chrono::milliseconds cFirstRetry{250};
  static constexpr std::chrono::milliseconds cLongestRetry{8000};
  // How long writes may fail to reach the disk before the player is told the game cannot save.
  static constexpr std::chrono::seconds cCannotSaveAfter{10};

  // Opens (or creates) the store in `file`, creating its directory when missing. The file and
  // the logs beside it are judged first without writing to them (StoreInspection). A damaged
  // file (a store with tables, triggers or views that are not its own among them) is moved
  // aside with its logs, byte for byte, to "<file>.corrupt-<timestamp>", what can still be read
  // of its rows is taken out of it (StoreRecovery) and a fresh store starts with them; a log
  // that does not belong to the file is moved aside to "<file>-wal.foreign-<timestamp>" and
  // never replayed. Each with one log line.
  // Never returns null. When the file cannot be opened now (locked by another process,
  // read-only, a folder that cannot be written), reads come from a copy of it, writes are kept,
  // and opening is tried again with growing waits at each Commit(); once it opens, what the
  // session wrote meanwhile is written. When what the file holds cannot be read at all (a file
  // the player may not read, one held exclusively), the session never writes to it: it plays
  // on unsaved (NotSaving()), so nothing it did from a blank start replaces the player's data.
  static std::unique_ptr<Prefs> Open(const std::filesystem::path& file, Options options = {});
  // A store that is never written to disk (tests).
  static std::unique_ptr<Prefs> InMemory();
  // A store in memory for a session that has nowhere to save, and says why (NotSaving()).
  static std::unique_ptr<Prefs> Unsaved(std::string why);

  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;
  ~Prefs();  // commits what is pending, with one last try at opening the file

  // A missing key, or one stored with another type, reads as `def`.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string def = "") const;
  bool HasKey(std::string_view key) const;

  // Writes are seen by reads at once and reach the disk at the next Commit().
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes everything since the last commit in one transaction: all of it reaches the disk or
  // none of it does. On failure (disk full, the file locked by another process, the file not
  // open yet) the writes stay pending and false is returned; the next try waits its turn.
  // Inside a Batch the commit waits for the batch's end.
  // First waits for the writer thread (below).
  bool Commit();
  bool HasPendingWrites() const;

  // Hands the writes since the last commit to the store's writer thread, which puts them in one
  // transaction while the caller goes on: a frame never waits for the disk. Commits keep their
  // order. One that fails comes back as pending writes, and the next commit takes them with
  // its retries. While the file is not open, or writes are failing, this commits here instead,
  // as Commit() does. Inside a Batch it waits for the batch's end.
  void CommitInBackground();
  // Until the writer thread has written (or given back) everything handed to it.
  void WaitForBackgroundCommits();

  // Keeps the writes made while it lives in one commit: a Commit() called meanwhile (a
  // PlayerPrefs::Save() from another component) waits for the batch to end. Batches nest.
  class Batch {
   public:
    explicit Batch(Prefs& prefs);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Prefs& prefs_;
  };

  // The data folder's lock, kept while the store lives: when the folder is deleted under the
  // game, the lock is taken again before a fresh file is made there, and no file is made when
  // another copy of the game took the folder meanwhile.
  void KeepLock(std::shared_ptr<StoreLock> lock) { lock_ = std::move(lock); }

  // The database file; empty for a store in memory.
  const std::filesystem::path& File() const { return file_; }
  // Whether the file is open for writing (false while waiting for it, and in memory).
  bool IsOpen() const { return db_ != nullptr && !file_.empty(); }
  // Where a damaged file was moved at opening, if it was.
  const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAsideTo_; }
  // Every file moved aside at opening (a damaged file and its logs, or a foreign log).
  const std::vector<std::filesystem::path>& KeptAside() const { return keptAside_; }
  // Whether writes cannot reach the disk now: they have failed for cCannotSaveAfter or longer
  // while the file would not open or was busy, or a commit failed for a reason that will not
  // pass by itself (the disk full, an I/O error, the file deleted or replaced under the game),
  // which tells at once. False again once a commit reaches the disk.
  bool CannotSave() const { return cannotSave_; }
  // True the first time it is asked after CannotSave() became true, so the player is told once
  // each time saving stops.
  bool TakeCannotSaveNotice();
  // Whether this session is never saved, and why (its store could not be read at start, the
  // folder was taken by another copy of the game, or there is nowhere to save).
  bool NotSaving() const { return !notSavingWhy_.empty(); }
  const std::string& NotSavingReason() const { return notSavingWhy_; }
  // True the first time it is asked once NotSaving() holds, so the player is told once.
  bool TakeNotSavingNotice();
  // Why the last commit failed; empty when it did not.
  const std::string& LastError() const { return lastError_; }
  // What a damaged store gave when it was kept aside at opening, if one was.
  const std::optional<Recovered>& RecoveredFromDamage() const { return recovered_; }
  // True the first time it is asked after a damaged store was kept aside, so the player is
  // told once that what could be read of it was kept.
  bool TakeDamageNotice();
  // Whether one of the three notices above is due and not taken yet.
  bool NoticeWaiting() const;

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  // Writes by key; nullopt means deleted. `deleteAll` came before them.
  struct Writes {
    std::map<std::string, std::optional<Value>, std::less<>> entries;
    bool deleteAll = false;
  };

  Prefs(sqlite3* db, std::filesystem::path file, Options options);
  TimePoint now_() const;
  bool tryOpen_();
  bool moveAside_(const std::vector<std::filesystem::path>& from, const std::string& tag,
                  bool first_is_store);
  bool prepare_();
  void set_(std::string_view key, Value value);
  template <typename T>
  const T* find_(std::string_view key) const;
  bool commit_(bool force);
  // The transaction itself: every write or none. `code` is SQLite's, or cMoved.
  bool write_(const Writes& writes, std::string* error, int* code);
  // After a failed commit: what the failure means for saving.
  void commitFailed_(int code, const std::string& error);
  void stopSaving_(std::string why);
  void closeFile_();
  void writerLoop_();
  // Takes back writes the writer thread could not make, under what was written since.
  void takeBackFailed_();
  void stopWriter_();
  void noteFailure_(TimePoint now);  // schedules the next try
  // Takes what a store kept aside can still give, and writes it into the fresh file.
  void takeRecovered_(const std::filesystem::path& kept);
  void checkCannotSave_(TimePoint now);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  // The same into the table's mirror, in the same transaction.
  sqlite3_stmt* upsertMirror_ = nullptr;
  sqlite3_stmt* eraseMirror_ = nullptr;
  std::filesystem::path file_;
  Options options_;
  std::optional<std::filesystem::path> movedAsideTo_;
  std::vector<std::filesystem::path> keptAside_;
  Values values_;
  // Writes since the last commit, by key; nullopt means deleted.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool pendingDeleteAll_ = false;
  // The writer thread: it alone uses the connection while it has work, and the commits of
  // this thread wait for it. The fields below the mutex are shared with it.
  std::thread writer_;
  std::mutex writerMutex_;
  std::condition_variable writerWake_;
  std::condition_variable writerIdle_;
  std::deque<Writes> jobs_;
  bool writerBusy_ = false;
  bool writerStop_ = false;
  std::optional<Writes> failedWrites_;  // what it could not write, with the error
  std::string failedError_;
  int failedCode_ = 0;
  int batchDepth_ = 0;
  bool commitFailing_ = false;  // so a failing disk logs once, not once per frame
  // Retrying: when writes first failed to reach the disk, when to try next, and the wait.
  std::optional<TimePoint> failingSince_;
  TimePoint nextTry_{};
  std::chrono::milliseconds retryWait_ = cFirstRetry;
  bool cannotSave_ = false;
  bool noticeTaken_ = false;
  std::string notSavingWhy_;  // empty while the session saves
  bool notSavingNoticeTaken_ = false;
  bool damageNoticeTaken_ = false;
  bool vanished_ = false;  // the file was deleted or replaced: a fresh one takes everything
  std::string lastError_;
  std::string openFailure_;  // why the last try at opening the file failed
  std::shared_ptr<StoreLock> lock_;
  std::optional<Recovered> recovered_;
  std::filesystem::path registeredAs_;  // in the process's list of open stores
  bool ownsRegistration_ = false;
};

}  // namespace engine
