#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

// The stored type tag of a row.
enum EType : int { eTypeInt = 0, eTypeFloat = 1, eTypeString = 2 };

// Time another process may hold the write lock before a commit gives up for this frame.
constexpr int cBusyTimeoutMs = 100;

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
  if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

// What is wrong with an opened database.
enum class EHealth { eHealthy, eDamaged, eUnusable };

struct Check {
  EHealth health = EHealth::eHealthy;
  std::string reason;
};

bool isDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Check failure(sqlite3* db, int rc) {
  return {isDamageCode(rc) ? EHealth::eDamaged : EHealth::eUnusable, sqlite3_errmsg(db)};
}

// Collects the first column of every row of `sql` as text.
int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Check checkHealth(sqlite3* db) {
  std::vector<std::string> rows;
  int rc = queryColumn(db, "PRAGMA integrity_check", &rows);
  if (rc != SQLITE_OK) return failure(db, rc);
  if (rows.empty() || rows.front() != "ok") {
    return {EHealth::eDamaged, "integrity check failed"};
  }
  rows.clear();
  rc = queryColumn(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", &rows);
  if (rc != SQLITE_OK) return failure(db, rc);
  if (rows.empty()) {
    // No table of ours: fine for a new file, wrong for one that holds something else.
    std::vector<std::string> objects;
    rc = queryColumn(db, "SELECT name FROM sqlite_schema", &objects);
    if (rc != SQLITE_OK) return failure(db, rc);
    if (!objects.empty()) return {EHealth::eDamaged, "not a preference store"};
    return {};
  }
  if (rows != std::vector<std::string>{"key", "type", "value"}) {
    return {EHealth::eDamaged, "unexpected table layout"};
  }
  return {};
}

// Opens `file`, checks it and sets it up for use. `conn.db` is set even on failure so the
// caller can close it before touching the file.
Check openAndPrepare(const std::filesystem::path& file, Connection& conn) {
  int rc =
      sqlite3_open_v2(file.c_str(), &conn.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    return {EHealth::eUnusable, conn.db ? sqlite3_errmsg(conn.db) : sqlite3_errstr(rc)};
  }
  sqlite3_extended_result_codes(conn.db, 1);
  sqlite3_busy_timeout(conn.db, cBusyTimeoutMs);
  Check check = checkHealth(conn.db);
  if (check.health != EHealth::eHealthy) return check;

  std::vector<std::string> mode;
  rc = queryColumn(conn.db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return failure(conn.db, rc);
  if (mode.empty() || mode.front() != "wal") {
    Log::Warning("Prefs: write-ahead log unavailable for " + file.string() +
                 ", using a rollback journal");
  }
  // FULL syncs the log at every commit, so a commit survives power loss as well as a crash;
  // commits happen only on frames that changed something.
  std::string error;
  if (!exec(conn.db, "PRAGMA synchronous=FULL", &error) ||
      !exec(conn.db,
            "CREATE TABLE IF NOT EXISTS prefs ("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
            &error)) {
    return {isDamageCode(sqlite3_errcode(conn.db)) ? EHealth::eDamaged : EHealth::eUnusable, error};
  }
  return {};
}

std::filesystem::path asideName(const std::filesystem::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path base = file;
  base += ".corrupt-";
  base += stamp;
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
    candidate = base;
    candidate += "-" + std::to_string(n);
  }
  return candidate;
}

// Renames the damaged file and its journal companions; returns the new name of the file.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file) {
  std::filesystem::path aside = asideName(file);
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    Log::Error("Prefs: could not move " + file.string() + " aside: " + ec.message());
    return std::nullopt;
  }
  // A stale log beside a fresh file would be replayed into it, so the companions go too.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path from = file;
    from += suffix;
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::path to = aside;
    to += suffix;
    std::filesystem::rename(from, to, ec);
    if (ec) std::filesystem::remove(from, ec);
  }
  return aside;
}

bool sameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Error("Prefs: cannot create " + file.parent_path().string() + ": " + ec.message() +
               "; preferences will not be saved");
    return InMemory();
  }

  std::optional<std::filesystem::path> aside;
  Connection conn;
  Check check = openAndPrepare(file, conn);
  if (check.health == EHealth::eDamaged) {
    sqlite3_close_v2(conn.release());
    aside = moveAside(file);
    if (!aside) return InMemory();
    Log::Warning("Prefs: " + file.string() + " was damaged (" + check.reason + "); kept as " +
                 aside->string() + ", starting a fresh store");
    check = openAndPrepare(file, conn);
  }
  if (check.health != EHealth::eHealthy) {
    Log::Error("Prefs: cannot open " + file.string() + " (" + check.reason +
               "); preferences will not be saved");
    return InMemory();
  }

  std::unique_ptr<Prefs> prefs(new Prefs(conn.release(), file));
  prefs->movedAsideTo_ = aside;
  if (!prefs->prepare_() || !prefs->load_()) {
    Log::Error("Prefs: cannot read " + file.string() + "; preferences will not be saved");
    return InMemory();
  }
  return prefs;
}

std::unique_ptr<Prefs> Prefs::InMemory() {
  Connection conn;
  if (sqlite3_open(":memory:", &conn.db) != SQLITE_OK ||
      !exec(conn.db,
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")) {
    // Without SQLite at all the map alone still serves reads and writes.
    Log::Error("Prefs: SQLite unavailable; preferences kept in memory only");
    return std::unique_ptr<Prefs>(new Prefs(nullptr, {}));
  }
  std::unique_ptr<Prefs> prefs(new Prefs(conn.release(), {}));
  if (!prefs->prepare_()) return std::unique_ptr<Prefs>(new Prefs(nullptr, {}));
  return prefs;
}

Prefs::Prefs(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

Prefs::~Prefs() {
  Commit();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  if (db_) sqlite3_close_v2(db_);
}

bool Prefs::prepare_() {
  return sqlite3_prepare_v3(db_,
                            "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                            "value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &erase_, nullptr) == SQLITE_OK;
}

bool Prefs::load_() {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    return false;
  }
  int skipped = 0;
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
        values_[std::move(key)] = static_cast<int>(v);
        continue;
      }
    } else if (type == eTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      values_[std::move(key)] = static_cast<float>(sqlite3_column_double(stmt, 2));
      continue;
    } else if (type == eTypeFloat && storage == SQLITE_NULL) {
      // SQLite stores a NaN as NULL.
      values_[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
      continue;
    } else if (type == eTypeString && storage == SQLITE_TEXT) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      values_[std::move(key)] =
          std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
      continue;
    }
    ++skipped;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return false;
  if (skipped > 0) {
    Log::Warning("Prefs: ignored " + std::to_string(skipped) + " damaged entries in " +
                 file_.string());
  }
  return true;
}

template <typename T>
const T* Prefs::find_(std::string_view key) const {
  auto it = values_.find(key);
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
  pending_.insert_or_assign(std::string(key), std::move(value));
}

void Prefs::SetInt(std::string_view key, int value) { set_(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { set_(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) {
  set_(key, std::string(value));
}

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void Prefs::DeleteAll() {
  values_.clear();
  pending_.clear();
  pendingDeleteAll_ = true;
}

bool Prefs::HasPendingWrites() const { return pendingDeleteAll_ || !pending_.empty(); }

bool Prefs::Commit() {
  if (!HasPendingWrites()) return true;
  if (!db_) {
    pending_.clear();
    pendingDeleteAll_ = false;
    return true;
  }

  std::string error;
  bool ok = exec(db_, "BEGIN IMMEDIATE", &error);
  if (ok && pendingDeleteAll_) ok = exec(db_, "DELETE FROM prefs", &error);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* stmt = it->second ? upsert_ : erase_;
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
    if (sqlite3_step(stmt) != SQLITE_DONE) {
      ok = false;
      error = sqlite3_errmsg(db_);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  if (ok) ok = exec(db_, "COMMIT", &error);
  if (!ok) {
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    if (!commitFailing_) {
      Log::Warning("Prefs: commit to " + file_.string() + " failed (" + error +
                   "); will retry next frame");
    }
    commitFailing_ = true;
    return false;
  }
  if (commitFailing_) Log::Info("Prefs: commits to " + file_.string() + " work again");
  commitFailing_ = false;
  pending_.clear();
  pendingDeleteAll_ = false;
  return true;
}

}  // namespace engine
