#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <system_error>
#include <tuple>

#include "engine/log/Log.h"
#include "engine/prefs/StoreInspection.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Verdict = StoreInspection::EVerdict;

// The stored type tag of a row.
enum EType : int { eTypeInt = 0, eTypeFloat = 1, eTypeString = 2 };

// Time another process may hold the write lock before a commit gives up for now.
constexpr int cBusyTimeoutMs = 100;
// The failure code of a commit that found its file deleted or replaced (not one of SQLite's).
constexpr int cMoved = -1;

// How a session that is not saved says so, after why.
constexpr const char* cNotSavedTail = "the file is left as it is, and this session is not saved";

// Whether a failed commit is one that waiting will not mend: the player is told at once.
bool failsForGood(int code) {
  const int primary = code & 0xff;
  return code == cMoved || primary == SQLITE_FULL || primary == SQLITE_IOERR ||
         primary == SQLITE_READONLY || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
         primary == SQLITE_CANTOPEN;
}

// Closes the handle on early returns. SQLite can hand out a handle even when opening fails, and
// that one needs closing too; release() passes ownership on.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() {
    if (db) sqlite3_close_v2(db);
  }
  sqlite3* release() {
    sqlite3* d = db;
    db = nullptr;
    return d;
  }
};

// Runs a statement with no result rows; fills `error` on failure.
bool exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // Copied before sqlite3_free below, which accepts null when there was no message.
  if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

// The files this process has open as stores. Such a file is not inspected again: its log is
// live, and probing its locks would drop them (POSIX locks belong to the process).
std::mutex gOpenFilesMutex;
std::set<fs::path> gOpenFiles;

// Gives different spellings of one path the same name in gOpenFiles. weakly_canonical also works
// while the file does not exist yet; if it fails, the absolute path has to do.
fs::path canonicalName(const fs::path& file) {
  std::error_code ec;
  fs::path name = fs::weakly_canonical(file, ec);
  return ec ? fs::absolute(file, ec) : name;
}

bool openHere(const fs::path& file) {
  std::lock_guard lock(gOpenFilesMutex);
  return gOpenFiles.count(canonicalName(file)) > 0;
}

// 32 hexadecimal digits of 4 bits each make a 128-bit id.
std::string newStoreId() {
  std::random_device random;
  std::string id;
  static constexpr char cHex[] = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) id += cHex[random() % 16];
  return id;
}

// Makes the tables and the identity row; fills `error` on failure.
bool createTables(sqlite3* db, std::string* error) {
  if (!exec(db, StoreInspection::cCreatePrefs, error) ||
      !exec(db, StoreInspection::cCreateMeta, error) ||
      !exec(db, StoreInspection::cCreateMirror, error))
    return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "INSERT INTO store_meta(one, store_id, seq) SELECT 1, ?1, 0 "
                         "WHERE NOT EXISTS (SELECT 1 FROM store_meta)",
                         -1, &stmt, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    return false;
  }
  const std::string id = newStoreId();
  sqlite3_bind_text(stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
  bool ok = sqlite3_step(stmt) == SQLITE_DONE;
  if (!ok) *error = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  if (!ok) return false;
  // The mirror holds what the table holds: made new when it differs in any row (a store of a
  // build before it, or one another program changed).
  bool differs = false;
  if (sqlite3_prepare_v2(db,
                         "SELECT 1 FROM (SELECT * FROM prefs EXCEPT SELECT * FROM prefs_mirror) "
                         "UNION ALL SELECT 1 FROM (SELECT * FROM prefs_mirror EXCEPT SELECT * "
                         "FROM prefs) LIMIT 1",
                         -1, &stmt, nullptr) == SQLITE_OK)
    differs = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  if (differs) {
    ok = exec(db, "BEGIN IMMEDIATE", error) && exec(db, "DELETE FROM prefs_mirror", error) &&
         exec(db, "INSERT INTO prefs_mirror SELECT key, type, value FROM prefs", error) &&
         exec(db, StoreInspection::cBumpSeq, error) && exec(db, "COMMIT", error);
    if (!ok && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  }
  return ok;
}

// Opens `file` for writing and sets it up for use; fills `error` when it cannot.
sqlite3* openForWriting(const fs::path& file, std::string* error) {
  Connection conn;
  int rc =
      sqlite3_open_v2(file.c_str(), &conn.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *error = conn.db ? sqlite3_errmsg(conn.db) : sqlite3_errstr(rc);
    return nullptr;
  }
  sqlite3_extended_result_codes(conn.db, 1);
  sqlite3_busy_timeout(conn.db, cBusyTimeoutMs);
  StoreInspection::Harden(conn.db);
  // SQLite falls back to reading when the file may not be written.
  if (sqlite3_db_readonly(conn.db, "main") == 1) {
    *error = "the file may not be written";
    return nullptr;
  }
  sqlite3_stmt* stmt = nullptr;
  std::string mode;
  if (sqlite3_prepare_v2(conn.db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    mode = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(stmt);
  if (mode.empty()) {
    *error = sqlite3_errmsg(conn.db);
    return nullptr;
  }
  if (mode != "wal") {
    Log::Warning("Prefs: write-ahead log unavailable for " + file.string() +
                 ", using a rollback journal");
  }
  // FULL syncs the log at every commit, so a commit survives power loss as well as a crash;
  // commits happen only on frames that changed something.
  if (!exec(conn.db, "PRAGMA synchronous=FULL", error) || !createTables(conn.db, error))
    return nullptr;
  return conn.release();
}

// Reads every row into `values`; false when the table cannot be read.
bool loadRows(sqlite3* db,
              std::map<std::string, std::variant<int, float, std::string>, std::less<>>& values,
              int& skipped) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
      ++skipped;
      continue;
    }
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    int storage = sqlite3_column_type(stmt, 2);
    int type = sqlite3_column_type(stmt, 1) == SQLITE_INTEGER ? sqlite3_column_int(stmt, 1) : -1;
    if (type == eTypeInt && storage == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        values[std::move(key)] = static_cast<int>(v);
        continue;
      }
    } else if (type == eTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      values[std::move(key)] = static_cast<float>(sqlite3_column_double(stmt, 2));
      continue;
    } else if (type == eTypeFloat && storage == SQLITE_NULL) {
      // SQLite stores a NaN as NULL.
      values[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
      continue;
    } else if (type == eTypeString && storage == SQLITE_TEXT) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      values[std::move(key)] =
          std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
      continue;
    }
    ++skipped;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

// Local time as YYYYMMDD-HHMMSS, 15 characters. Two calls within a second give the same text,
// which moveAside_ resolves with a counter.
std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

bool taken(const fs::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link also counts as taken; rename would
  // replace it.
  return fs::exists(fs::symlink_status(path, ec));
}

// Whether something may stand at `path` that holds the player's data: anything but nothing
// and an empty file, and also a path whose state cannot be told (a folder that may not be
// read).
bool mayHoldData(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    return true;
  if (!fs::exists(status)) return false;
  if (!fs::is_regular_file(status)) return true;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec || size > 0;
}

// "a, b and c" of the files' names.
std::string listNames(const std::vector<fs::path>& files) {
  std::string out;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) out += i + 1 == files.size() ? " and " : ", ";
    out += files[i].filename().string();
  }
  return out;
}

bool sameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
  // The type is part of the value: 1 as int and 1.0 as float differ, so changing the type is
  // written.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    // Compared by bits because NaN != NaN would make setting the same NaN a new write each time;
    // it also keeps 0.0 and -0.0 apart.
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

// --- opening ------------------------------------------------------------------------------

std::unique_ptr<Prefs> Prefs::Open(const fs::path& file, Options options) {
  std::unique_ptr<Prefs> prefs(new Prefs(nullptr, file, std::move(options)));
  if (prefs->tryOpen_() || prefs->NotSaving()) return prefs;
  if (openHere(file)) {
    Log::Warning("Prefs: cannot open " + file.string() + " (" + prefs->openFailure_ +
                 "); changes are kept and saved once it opens");
    return prefs;
  }
  // Until the file opens, reads come from what a copy of it holds.
  bool read = false;
  if (StoreInspection::Inspect(file).verdict == Verdict::eDamaged) {
    // A damaged file that cannot be moved aside now: the session starts from what can still
    // be read of it, as the fresh store will once the file can be moved.
    prefs->values_ = StoreRecovery::Recover(file).rows;
    read = true;
  } else {
    StoreInspection::ReadCopy(file, [&](sqlite3* db) {
      int skipped = 0;
      read = loadRows(db, prefs->values_, skipped);
    });
  }
  if (!read && mayHoldData(file)) {
    // What is there cannot be read: writing over it later, from a session that began as if
    // it were empty, would replace the player's data with that session's.
    prefs->values_.clear();
    prefs->stopSaving_("what it holds cannot be read now (" + prefs->openFailure_ + ")");
    return prefs;
  }
  Log::Warning("Prefs: cannot open " + file.string() + " (" + prefs->openFailure_ +
               "); changes are kept and saved once it opens");
  prefs->noteFailure_(prefs->now_());
  return prefs;
}

std::unique_ptr<Prefs> Prefs::Unsaved(std::string why) {
  std::unique_ptr<Prefs> prefs(new Prefs(nullptr, {}, {}));
  prefs->notSavingWhy_ = std::move(why);
  return prefs;
}

std::unique_ptr<Prefs> Prefs::InMemory() {
  Connection conn;
  std::string error;
  if (sqlite3_open(":memory:", &conn.db) != SQLITE_OK || !createTables(conn.db, &error)) {
    // Without SQLite at all the map alone still serves reads and writes.
    Log::Error("Prefs: SQLite unavailable; preferences kept in memory only");
    return std::unique_ptr<Prefs>(new Prefs(nullptr, {}, {}));
  }
  // An empty file_ marks a store in memory, which commit_ neither reopens nor delays after a
  // failure.
  std::unique_ptr<Prefs> prefs(new Prefs(conn.release(), {}, {}));
  if (!prefs->prepare_()) return std::unique_ptr<Prefs>(new Prefs(nullptr, {}, {}));
  return prefs;
}

Prefs::Prefs(sqlite3* db, fs::path file, Options options)
    : db_(db), file_(std::move(file)), options_(std::move(options)) {}

Prefs::~Prefs() {
  stopWriter_();
  commit_(true);
  closeFile_();
}

Prefs::TimePoint Prefs::now_() const {
  return options_.now ? options_.now() : std::chrono::steady_clock::now();
}

bool Prefs::moveAside_(const std::vector<fs::path>& from, const std::string& tag,
                       bool first_is_store) {
  if (from.empty()) return true;
  // The store goes to "<file><tag>" and its logs beside it under SQLite's own suffixes, so the
  // kept files open together; a lone log goes to "<log><tag>".
  auto targetsFor = [&](const std::string& suffix) {
    std::vector<fs::path> to;
    for (const fs::path& f : from) {
      fs::path base = first_is_store ? file_ : f;
      base += tag + suffix;
      if (first_is_store && f != from.front()) base += f.string().substr(file_.string().size());
      to.push_back(std::move(base));
    }
    return to;
  };
  std::vector<fs::path> to = targetsFor("");
  for (int n = 2; std::any_of(to.begin(), to.end(), taken); ++n)
    to = targetsFor("-" + std::to_string(n));

  std::vector<fs::path> moved;
  for (std::size_t i = 0; i < from.size(); ++i) {
    std::error_code ec;
    fs::rename(from[i], to[i], ec);
    if (ec) {
      Log::Error("Prefs: could not move " + from[i].string() + " aside: " + ec.message());
      return false;
    }
    moved.push_back(to[i]);
    keptAside_.push_back(to[i]);
  }
  if (first_is_store) movedAsideTo_ = to.front();
  return true;
}

bool Prefs::tryOpen_() {
  std::error_code ec;
  std::string reason;
  openFailure_.clear();
  // A folder deleted under the game took its lock with it: the fresh folder is ours only if
  // no other copy of the game took it meanwhile.
  if (StoreLock* lock = lock_.get();
      lock && lock->Held() && !lock->StillGuards() && !lock->Retake() && lock->HeldBy()) {
    stopSaving_("another copy of the game (process " + std::to_string(lock->HeldBy()->pid) +
                ") now uses " + lock->Folder().string());
    return false;
  }
  if (vanished_ && (taken(file_) || !StoreInspection::ExistingCompanions(file_).empty())) {
    // Someone put a file where ours was deleted: it is theirs, not ours to write over.
    stopSaving_("it was deleted while the game ran, and another file took its place");
    return false;
  }
  std::optional<StoreRecovery::Result> recovered;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    reason = "cannot create " + file_.parent_path().string() + ": " + ec.message();
  } else {
    const StoreInspection::Result judged = openHere(file_)
                                               ? StoreInspection::Result{Verdict::eInUse, {}}
                                               : StoreInspection::Inspect(file_);
    const std::vector<fs::path> logs = StoreInspection::ExistingCompanions(file_);
    const std::string tag = "." + std::string("corrupt-") + timestamp();
    switch (judged.verdict) {
      case Verdict::eLocked:
        reason = judged.reason;
        break;
      case Verdict::eDamaged:
      case Verdict::eNotAFile: {
        std::vector<fs::path> files{file_};
        files.insert(files.end(), logs.begin(), logs.end());
        if (!moveAside_(files, tag, true)) {
          reason = "damaged (" + judged.reason + ") and it cannot be moved aside";
          break;
        }
        std::string outcome = ", starting a fresh store";
        if (judged.verdict == Verdict::eDamaged) {
          recovered = StoreRecovery::Recover(*movedAsideTo_);
          recovered_ = Recovered{*movedAsideTo_, recovered->rows.size(), recovered->complete};
          outcome = recovered->rows.empty()
                        ? "; nothing of the store could be read out of it, starting a fresh store"
                        : "; " + std::to_string(recovered->rows.size()) +
                              " entries read out of it into a fresh store" +
                              (recovered->complete ? "" : " (the rest could not be read)");
        }
        Log::Warning("Prefs: " + file_.string() + " was damaged (" + judged.reason + "); kept as " +
                     movedAsideTo_->string() + (logs.empty() ? "" : " with " + listNames(logs)) +
                     outcome);
        break;
      }
      case Verdict::eForeignLog:
      case Verdict::eStrayLogs:
        if (!moveAside_(logs, ".foreign-" + timestamp(), false)) {
          reason = "a log that is not its own lies beside it and cannot be moved aside";
          break;
        }
        Log::Warning(
            "Prefs: " + listNames(logs) + " beside " + file_.string() + " did not belong to it (" +
            judged.reason + "); kept aside as " +
            listNames({keptAside_.end() - static_cast<long>(logs.size()), keptAside_.end()}) +
            ", not replayed");
        break;
      case Verdict::eAbsent:
      case Verdict::eHealthy:
      case Verdict::eInUse:
      case Verdict::eUnjudged:
        break;
    }
    // A fresh file beside a log that stayed behind would take it in (or SQLite would delete
    // it): start none then.
    if (reason.empty() && !taken(file_) && !StoreInspection::ExistingCompanions(file_).empty())
      reason = "logs that are not its own lie beside it";
  }

  Values loaded;
  if (reason.empty()) {
    db_ = openForWriting(file_, &reason);
    int skipped = 0;
    bool ready = db_ && prepare_();
    if (ready && recovered && !recovered->rows.empty()) {
      // The rows read out of the kept store go into the fresh file at once, under whatever
      // the session wrote since.
      Writes rows;
      for (auto& [key, value] : recovered->rows)
        if (!pendingDeleteAll_ && !pending_.count(key)) rows.entries.emplace(key, value);
      std::string error;
      int code = 0;
      if (!write_(rows, &error, &code))
        for (auto& [key, value] : rows.entries) pending_.emplace(key, value);
    }
    if (db_ && (!ready || !loadRows(db_, loaded, skipped))) {
      reason = std::string("cannot read it: ") + sqlite3_errmsg(db_);
      closeFile_();
    }
    if (db_ && skipped > 0) {
      Log::Warning("Prefs: ignored " + std::to_string(skipped) + " damaged entries in " +
                   file_.string());
    }
  }
  if (!db_) {
    openFailure_ = reason;
    return false;
  }

  // What the session wrote while the file was closed goes over what the file holds.
  if (pendingDeleteAll_) loaded.clear();
  for (const auto& [key, value] : pending_) {
    if (value) {
      loaded.insert_or_assign(key, *value);
    } else {
      loaded.erase(key);
    }
  }
  values_ = std::move(loaded);
  {
    std::lock_guard lock(gOpenFilesMutex);
    registeredAs_ = canonicalName(file_);
    ownsRegistration_ = gOpenFiles.insert(registeredAs_).second;
  }
  if (failingSince_) Log::Info("Prefs: " + file_.string() + " is open; saving again");
  vanished_ = false;
  return true;
}

void Prefs::closeFile_() {
  for (sqlite3_stmt** stmt : {&upsert_, &erase_, &upsertMirror_, &eraseMirror_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  std::lock_guard lock(gOpenFilesMutex);
  if (auto it = gOpenFiles.find(registeredAs_); it != gOpenFiles.end() && ownsRegistration_)
    gOpenFiles.erase(it);
  ownsRegistration_ = false;
}

void Prefs::stopSaving_(std::string why) {
  if (NotSaving()) return;
  notSavingWhy_ = std::move(why);
  Log::Warning("Prefs: " + file_.string() + ": " + notSavingWhy_ + "; " + cNotSavedTail);
  closeFile_();
  pending_.clear();
  pendingDeleteAll_ = false;
}

bool Prefs::prepare_() {
  auto prepare = [&](const std::string& sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) ==
           SQLITE_OK;
  };
  for (const auto& [table, upsert, erase] :
       {std::tuple{"prefs", &upsert_, &erase_},
        std::tuple{"prefs_mirror", &upsertMirror_, &eraseMirror_}}) {
    const std::string name(table);
    if (!prepare("INSERT INTO " + name +
                     "(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET "
                     "type = excluded.type, value = excluded.value",
                 upsert) ||
        !prepare("DELETE FROM " + name + " WHERE key = ?1", erase))
      return false;
  }
  return true;
}

// --- reading and writing ------------------------------------------------------------------

template <typename T>
const T* Prefs::find_(std::string_view key) const {
  auto it = values_.find(key);
  // get_if gives null for another type, so GetInt on a key that holds a string returns the default
  // although HasKey is true.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int Prefs::GetInt(std::string_view key, int def) const {
  const int* v = find_<int>(key);
  return v ? *v : def;
}

float Prefs::GetFloat(std::string_view key, float def) const {
  const float* v = find_<float>(key);
  return v ? *v : def;
}

std::string Prefs::GetString(std::string_view key, std::string def) const {
  const std::string* v = find_<std::string>(key);
  return v ? *v : def;
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::set_(std::string_view key, Value value) {
  auto it = values_.find(key);
  // The map mirrors the disk plus what is pending, so an equal value needs no write.
  if (it != values_.end() && sameValue(it->second, value)) return;
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), value).first;
  } else {
    it->second = value;
  }
  // One entry per key, the latest winning: setting 1, 2 and 3 between commits writes one row with
  // 3.
  pending_.insert_or_assign(std::string(key), std::move(value));
}

void Prefs::SetInt(std::string_view key, int value) { set_(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { set_(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) {
  set_(key, std::string(value));
}

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Absent from the map means already gone or already pending deletion, so there is nothing to
  // write.
  if (it == values_.end()) return;
  values_.erase(it);
  // nullopt stands for a deletion; write_ then picks the erase statement.
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void Prefs::DeleteAll() {
  values_.clear();
  // Earlier changes are void once the table is emptied. Later ones collect in pending_ again, and
  // write_ applies them after the delete.
  pending_.clear();
  pendingDeleteAll_ = true;
}

bool Prefs::HasPendingWrites() const { return pendingDeleteAll_ || !pending_.empty(); }

// A counter, so batches can nest; commits stay blocked until the outermost one ends. The end
// itself writes nothing, and the changes wait for the next commit.
Prefs::Batch::Batch(Prefs& prefs) : prefs_(prefs) { ++prefs_.batchDepth_; }
Prefs::Batch::~Batch() { --prefs_.batchDepth_; }

bool Prefs::NoticeWaiting() const {
  return (cannotSave_ && !noticeTaken_) || (NotSaving() && !notSavingNoticeTaken_) ||
         (recovered_ && !damageNoticeTaken_);
}

bool Prefs::TakeDamageNotice() {
  if (!recovered_ || damageNoticeTaken_) return false;
  damageNoticeTaken_ = true;
  return true;
}

bool Prefs::TakeNotSavingNotice() {
  if (!NotSaving() || notSavingNoticeTaken_) return false;
  notSavingNoticeTaken_ = true;
  return true;
}

bool Prefs::TakeCannotSaveNotice() {
  if (!cannotSave_ || noticeTaken_) return false;
  noticeTaken_ = true;
  return true;
}

// --- committing ---------------------------------------------------------------------------

void Prefs::noteFailure_(TimePoint now) {
  // failingSince_ keeps the time of the first failure, from which checkCannotSave_ measures. The
  // waits run cFirstRetry, twice that, four times that, up to cLongestRetry; a success resets
  // failingSince_, so the next stretch starts short again.
  if (!failingSince_) {
    failingSince_ = now;
    retryWait_ = cFirstRetry;
  } else {
    retryWait_ = std::min(retryWait_ * 2, cLongestRetry);
  }
  nextTry_ = now + retryWait_;
  checkCannotSave_(now);
}

void Prefs::checkCannotSave_(TimePoint now) {
  if (!cannotSave_ && failingSince_ && now - *failingSince_ >= cCannotSaveAfter) {
    cannotSave_ = true;
    Log::Warning("Prefs: nothing could be saved to " + file_.string() + " for " +
                 std::to_string(cCannotSaveAfter.count()) + " s");
  }
}

bool Prefs::Commit() { return commit_(false); }

bool Prefs::commit_(bool force) {
  if (batchDepth_ > 0 && !force) return false;
  WaitForBackgroundCommits();
  takeBackFailed_();
  if (NotSaving()) {
    pending_.clear();
    pendingDeleteAll_ = false;
    return false;
  }
  const bool onDisk = !file_.empty();
  if (onDisk && !db_) {
    const TimePoint now = now_();
    if (!force && now < nextTry_) {
      // Even with nothing to write, the player learns in time that the game cannot save.
      checkCannotSave_(now);
      return false;
    }
    if (!tryOpen_()) {
      noteFailure_(now);
      return false;
    }
  }
  if (!HasPendingWrites()) {
    if (db_) failingSince_.reset();
    return true;
  }
  if (!db_) {
    pending_.clear();
    pendingDeleteAll_ = false;
    return true;
  }
  if (onDisk && !force && failingSince_) {
    const TimePoint now = now_();
    if (now < nextTry_) {
      checkCannotSave_(now);
      return false;
    }
  }

  std::string error;
  int code = 0;
  Writes writes{std::move(pending_), pendingDeleteAll_};
  pending_.clear();
  const bool ok = write_(writes, &error, &code);
  if (!ok) {
    pending_ = std::move(writes.entries);
    if (onDisk) {
      commitFailed_(code, error);
    } else {
      if (!commitFailing_) Log::Warning("Prefs: commit to memory failed (" + error + ")");
      commitFailing_ = true;
    }
    return false;
  }
  if (commitFailing_) Log::Info("Prefs: commits to " + file_.string() + " work again");
  commitFailing_ = false;
  failingSince_.reset();
  lastError_.clear();
  // Saving works again: a later stretch of failures tells the player again.
  cannotSave_ = false;
  noticeTaken_ = false;
  pending_.clear();
  pendingDeleteAll_ = false;
  return true;
}

void Prefs::commitFailed_(int code, const std::string& error) {
  lastError_ = error;
  if (!commitFailing_)
    Log::Warning("Prefs: commit to " + file_.string() + " failed (" + error + "); will retry");
  commitFailing_ = true;
  const TimePoint now = now_();
  noteFailure_(now);
  if (failsForGood(code) && !cannotSave_) {
    // Waiting will not mend it: the player hears at once, and the retries go on.
    cannotSave_ = true;
    noticeTaken_ = false;
  }
  if (code == cMoved) {
    // The file (or its folder) was deleted or replaced: what is written to the old one is lost
    // with it. A fresh file takes everything the session holds once it can be made.
    WaitForBackgroundCommits();
    closeFile_();
    vanished_ = true;
    for (const auto& [key, value] : values_) pending_.insert_or_assign(key, value);
    pendingDeleteAll_ = false;
    nextTry_ = now + cFirstRetry;
    retryWait_ = cFirstRetry;
  }
}

bool Prefs::write_(const Writes& writes, std::string* error, int* code) {
  // A commit into a file that was deleted or replaced would reach nobody: SQLite tells
  // (its unix files compare the name's inode with the open one's).
  int moved = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
    *error = "the file was deleted or replaced while the game ran";
    *code = cMoved;
    return false;
  }
  bool ok = exec(db_, "BEGIN IMMEDIATE", error);
  if (ok && writes.deleteAll)
    ok = exec(db_, "DELETE FROM prefs", error) && exec(db_, "DELETE FROM prefs_mirror", error);
  for (auto it = writes.entries.begin(); ok && it != writes.entries.end(); ++it) {
    const std::string& key = it->first;
    // Every write twice: into the table, then into its mirror.
    for (sqlite3_stmt* stmt :
         it->second ? std::array{upsert_, upsertMirror_} : std::array{erase_, eraseMirror_}) {
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (it->second) {
        const Value& value = *it->second;
        if (const int* i = std::get_if<int>(&value)) {
          sqlite3_bind_int(stmt, 2, eTypeInt);
          sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
          sqlite3_bind_int(stmt, 2, eTypeFloat);
          sqlite3_bind_double(stmt, 3, *f);
        } else {
          const std::string& s = std::get<std::string>(value);
          sqlite3_bind_int(stmt, 2, eTypeString);
          sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
      }
      if (ok && sqlite3_step(stmt) != SQLITE_DONE) {
        ok = false;
        *error = sqlite3_errmsg(db_);
      }
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
  }
  // Every transaction carries the store's identity row, so a log can be told to be ours.
  if (ok) ok = exec(db_, StoreInspection::cBumpSeq, error);
  if (ok) ok = exec(db_, "COMMIT", error);
  if (!ok) {
    *code = sqlite3_extended_errcode(db_);
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
  }
  return ok;
}

// --- committing in the background ---------------------------------------------------------

namespace {

// `newer` over `older`: a delete-all in `newer` wipes what came before it.
void mergeWrites(auto& older, auto&& newer) {
  if (newer.deleteAll) {
    older = std::move(newer);
    return;
  }
  // {a=1, b=2} overlaid with {b deleted, c=3} gives {a=1, b deleted, c=3}. A delete-all flag in
  // older stays set, since it still precedes the entries.
  for (auto& [key, value] : newer.entries) older.entries.insert_or_assign(key, std::move(value));
}

}  // namespace

// Passes the pending changes to the writer and returns without waiting for the disk. values_
// already has them, so reads are unaffected. A failure surfaces at a later commit call, through
// takeBackFailed_.
void Prefs::CommitInBackground() {
  if (batchDepth_ > 0) return;
  takeBackFailed_();
  // Opening, retrying and a store in memory stay on this thread: they are rare or cheap.
  if (!IsOpen() || failingSince_ || commitFailing_) {
    commit_(false);
    return;
  }
  if (!HasPendingWrites()) return;
  {
    std::lock_guard lock(writerMutex_);
    jobs_.push_back(Writes{std::move(pending_), pendingDeleteAll_});
    // The thread starts with the first job, so a store that does not commit this way has none.
    if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop_(); });
  }
  // Needs no lock: the writer touches the queue and failed_, but not pending_ or values_, which
  // belong to the calling thread.
  pending_.clear();
  pendingDeleteAll_ = false;
  writerWake_.notify_one();
}

void Prefs::writerLoop_() {
  std::unique_lock lock(writerMutex_);
  for (;;) {
    if (jobs_.empty()) writerIdle_.notify_all();
    writerWake_.wait(lock, [&] { return writerStop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping with nothing left
    Writes job = std::move(jobs_.front());
    jobs_.pop_front();
    if (failedWrites_) {
      // A failed commit waits to be taken back; later ones join it, so the order holds.
      mergeWrites(*failedWrites_, std::move(job));
      continue;
    }
    writerBusy_ = true;
    lock.unlock();
    std::string error;
    int code = 0;
    const bool ok = write_(job, &error, &code);
    lock.lock();
    writerBusy_ = false;
    if (!ok) {
      failedWrites_ = std::move(job);
      failedError_ = error;
      failedCode_ = code;
    }
  }
}

void Prefs::WaitForBackgroundCommits() {
  std::unique_lock lock(writerMutex_);
  // Returns at once if no writer was started. Success is not implied: failed writes sit in failed_
  // until takeBackFailed_ collects them.
  writerIdle_.wait(lock, [&] { return jobs_.empty() && !writerBusy_; });
}

void Prefs::takeBackFailed_() {
  std::optional<Writes> back;
  std::string error;
  int code = 0;
  {
    std::lock_guard lock(writerMutex_);
    back.swap(failedWrites_);
    error.swap(failedError_);
    code = failedCode_;
  }
  if (!back) return;
  // What was written since goes over the writes that failed.
  Writes since{std::move(pending_), pendingDeleteAll_};
  mergeWrites(*back, std::move(since));
  pending_ = std::move(back->entries);
  pendingDeleteAll_ = back->deleteAll;
  commitFailed_(code, error);
}

void Prefs::stopWriter_() {
  {
    std::lock_guard lock(writerMutex_);
    // Set under the mutex, so the writer cannot miss it between testing its condition and going to
    // sleep.
    writerStop_ = true;
  }
  writerWake_.notify_all();
  if (writer_.joinable()) writer_.join();
}

}  // namespace engine
