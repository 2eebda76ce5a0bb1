#include "engine/prefs/StoreInspection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLite's lock bytes in a database file (unix VFS): a writer that holds the file exclusively
// write-locks the pending byte and the shared range; every open connection read-locks the
// shared range, and in WAL mode also the "dead man switch" byte of the -shm file.
constexpr off_t cPendingByte = 0x40000000;
constexpr off_t cSharedFirst = cPendingByte + 2;
constexpr off_t cSharedSize = 510;
constexpr off_t cShmDeadManSwitch = 128;

constexpr char cSqliteMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero

// Whether another process holds a lock on [start, start + len) that conflicts with `type`.
// Reading the lock changes nothing. (Closing the descriptor drops this process's own POSIX
// locks on the file, so the store is never inspected while this process has it open.)
// Whether an error reading the private copy says something about the machine (memory, the
// temporary folder's disk) rather than about the bytes. Anything else a copy answers with ("not
// a database", "malformed", "unsupported file format", ...) is the file's own damage.
bool isMachineFault(int rc) {
  const int primary = rc & 0xff;
  return (primary == SQLITE_IOERR && rc != SQLITE_IOERR_SHORT_READ) || primary == SQLITE_NOMEM ||
         primary == SQLITE_FULL || primary == SQLITE_CANTOPEN || primary == SQLITE_INTERRUPT;
}

bool conflictingLock(const fs::path& file, short type, off_t start, off_t len) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = len;
  const bool held = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

std::optional<std::string> readHead(const fs::path& file, std::size_t bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(bytes));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

std::uintmax_t sizeOf(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Where the first committed transaction of a write-ahead log ends (bytes), and how many
// committed transactions it holds, judged by the frame headers' salts; SQLite checks the
// checksums itself when it reads the log.
struct LogShape {
  std::uintmax_t firstCommitEnd = 0;
  int commits = 0;
};

LogShape shapeOfLog(const fs::path& wal) {
  LogShape shape;
  std::ifstream in(wal, std::ios::binary);
  unsigned char header[32];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return shape;
  const std::uint32_t magic = bigEndian32(header);
  const std::uint32_t pageSize = bigEndian32(header + 8);
  if ((magic & ~1u) != 0x377f0682u || pageSize < 512 || pageSize > 65536) return shape;
  const std::uintmax_t frameSize = 24 + std::uintmax_t{pageSize};
  const std::uintmax_t size = sizeOf(wal);
  for (std::uintmax_t at = 32; at + frameSize <= size; at += frameSize) {
    unsigned char frame[24];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(frame), sizeof frame)) break;
    if (std::memcmp(frame + 8, header + 16, 8) != 0) break;  // salts of another generation
    if (bigEndian32(frame + 4) != 0) {                       // a commit frame
      if (shape.commits++ == 0) shape.firstCommitEnd = at + frameSize;
    }
  }
  return shape;
}

// Runs `sql` and gives each row's columns as text to `row`; the SQLite result code.
int eachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

// How a copy of the store is put together for judging.
enum class ECopy { eMainOnly, eWithLogs, eWithFirstCommit };

// Copies the store (and, as asked, its logs) into a private folder and hands the copy, open,
// to `use`. SQLite replays a copied log into the copied file; the originals are only read.
// Returns why it could not, or an empty text.
std::string withCopy(const fs::path& file, ECopy what, std::uintmax_t wal_bytes,
                     const std::function<void(sqlite3*)>& use) {
  TempFolder folder("quolix-prefs-check-");
  if (!folder.Made()) return "no temporary folder to check it in";
  const fs::path copy = folder.path() / "store";
  std::error_code ec;
  fs::copy_file(file, copy, ec);
  if (!ec && what != ECopy::eMainOnly) {
    const fs::path wal = StoreInspection::Companion(file, "-wal");
    const fs::path journal = StoreInspection::Companion(file, "-journal");
    if (what == ECopy::eWithFirstCommit) {
      std::ifstream in(wal, std::ios::binary);
      std::string bytes(wal_bytes, '\0');
      in.read(bytes.data(), static_cast<std::streamsize>(wal_bytes));
      std::ofstream out(StoreInspection::Companion(copy, "-wal"), std::ios::binary);
      out.write(bytes.data(), in.gcount());
      if (!out) ec = std::make_error_code(std::errc::io_error);
    } else {
      if (fs::exists(wal, ec)) fs::copy_file(wal, StoreInspection::Companion(copy, "-wal"), ec);
      if (!ec && fs::exists(journal, ec))
        fs::copy_file(journal, StoreInspection::Companion(copy, "-journal"), ec);
    }
  }
  if (ec) return "cannot copy it: " + ec.message();
  for (const auto& entry : fs::directory_iterator(folder.path(), ec))
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, ec);

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string reason = db ? sqlite3_errmsg(db) : "cannot open it";
    sqlite3_close_v2(db);
    return reason;
  }
  StoreInspection::Harden(db);
  // A copy thrown away after the look: nothing of it needs to reach the disk.
  sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  use(db);
  sqlite3_close_v2(db);
  return {};
}

StoreInspection::Health examineCopy(const fs::path& file, ECopy what,
                                    std::uintmax_t wal_bytes = 0) {
  StoreInspection::Health health;
  const std::string failed =
      withCopy(file, what, wal_bytes, [&](sqlite3* db) { health = StoreInspection::Examine(db); });
  if (!failed.empty()) {
    health.examined = false;
    health.reason = failed;
  }
  return health;
}

using Verdict = StoreInspection::EVerdict;

StoreInspection::Result judgeLog(const fs::path& file) {
  const StoreInspection::Health alone = examineCopy(file, ECopy::eMainOnly);
  const StoreInspection::Health replayed = examineCopy(file, ECopy::eWithLogs);
  if (!alone.examined || !replayed.examined) return {Verdict::eUnjudged, replayed.reason};
  if (!replayed.healthy) {
    if (alone.healthy) return {Verdict::eForeignLog, "replaying it fails: " + replayed.reason};
    return {Verdict::eDamaged, replayed.reason};
  }
  // A file whose identity row is not in its own pages yet (a new store whose first commits
  // are all in its log, a store older than the identity row, a checkpoint cut short) is
  // trusted to its log; one that has the row must keep it.
  if (!alone.hasMeta) return {Verdict::eHealthy, {}};
  if (!replayed.hasMeta) return {Verdict::eForeignLog, "it is not a log of this store"};
  if (replayed.storeId != alone.storeId)
    return {Verdict::eForeignLog, "it is the log of another store"};
  if (replayed.seq < alone.seq) return {Verdict::eForeignLog, "it is older than the store"};
  if (replayed.seq == alone.seq && replayed.rowsDigest != alone.rowsDigest)
    return {Verdict::eForeignLog, "it changes the store without a commit of its own"};
  // Every commit raises the count by one, so the log's first commit must follow straight on
  // from what the file holds (or be one the file already took in at a checkpoint).
  const fs::path wal = StoreInspection::Companion(file, "-wal");
  const LogShape shape = shapeOfLog(wal);
  std::int64_t firstSeq = replayed.seq;
  if (shape.commits >= 2) {
    const StoreInspection::Health first =
        examineCopy(file, ECopy::eWithFirstCommit, shape.firstCommitEnd);
    if (!first.examined) return {Verdict::eUnjudged, first.reason};
    if (!first.healthy || !first.hasMeta || first.storeId != alone.storeId)
      return {Verdict::eForeignLog, "its first commit does not apply to the store"};
    firstSeq = first.seq;
  }
  if (firstSeq > alone.seq + 1)
    return {Verdict::eForeignLog, "it starts later than the store ends (a restored copy?)"};
  return {Verdict::eHealthy, {}};
}

}  // namespace

fs::path StoreInspection::Companion(const fs::path& file, const char* suffix) {
  fs::path companion = file;
  companion += suffix;
  return companion;
}

std::vector<fs::path> StoreInspection::ExistingCompanions(const fs::path& file) {
  std::vector<fs::path> found;
  for (const char* suffix : cLogSuffixes) {
    std::error_code ec;
    fs::path companion = Companion(file, suffix);
    if (fs::exists(fs::symlink_status(companion, ec))) found.push_back(std::move(companion));
  }
  return found;
}

namespace {

// The text SQLite keeps for a table we make: the statement as written, less "IF NOT EXISTS".
std::string storedText(std::string_view create) {
  std::string text(create);
  const std::string_view cIfNotExists = "IF NOT EXISTS ";
  if (const auto at = text.find(cIfNotExists); at != std::string::npos)
    text.erase(at, cIfNotExists.size());
  return text;
}

}  // namespace

bool StoreInspection::IsOwnObject(std::string_view type, std::string_view name,
                                  std::string_view table, const std::optional<std::string>& sql) {
  if (type == "table" && name == "prefs" && table == "prefs")
    return sql && *sql == storedText(cCreatePrefs);
  if (type == "table" && name == "store_meta" && table == "store_meta")
    return sql && *sql == storedText(cCreateMeta);
  if (type == "table" && name == "prefs_mirror" && table == "prefs_mirror")
    return sql && *sql == storedText(cCreateMirror);
  // The indexes SQLite makes itself for the keys.
  return type == "index" && !sql &&
         ((name == "sqlite_autoindex_prefs_1" && table == "prefs") ||
          (name == "sqlite_autoindex_prefs_mirror_1" && table == "prefs_mirror"));
}

void StoreInspection::Harden(sqlite3* db) {
  // Nothing in the file's schema runs with more than it needs (no functions with side effects
  // in views, triggers or defaults), and the schema cannot be written through SQL.
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // The store has no triggers or views of its own: any that were planted never run.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

StoreInspection::Health StoreInspection::Examine(sqlite3* db) {
  Health health;
  sqlite3_extended_result_codes(db, 1);
  std::vector<std::string> integrity;
  int rc = eachRow(db, "PRAGMA integrity_check",
                   [&](sqlite3_stmt* s) { integrity.push_back(columnText(s, 0)); });
  if (rc != SQLITE_OK) {
    health.examined = !isMachineFault(rc);
    health.reason = sqlite3_errmsg(db);
    return health;
  }
  const bool intact = !integrity.empty() && integrity.front() == "ok";

  std::vector<std::string> objects;
  std::vector<std::string> columns;
  std::string stranger;  // the first object of the schema that is not the store's own
  rc = eachRow(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", [&](sqlite3_stmt* s) {
    const std::string type = columnText(s, 0), name = columnText(s, 1);
    if (!IsOwnObject(type, name, columnText(s, 2),
                     sqlite3_column_type(s, 3) == SQLITE_NULL
                         ? std::nullopt
                         : std::optional<std::string>(columnText(s, 3)))) {
      const bool vowel =
          !type.empty() && std::string_view("aeiou").find(type.front()) != std::string_view::npos;
      if (stranger.empty()) stranger = (vowel ? "an " : "a ") + type + " '" + name + "'";
      return;
    }
    if (!name.starts_with("sqlite_")) objects.push_back(name);
  });
  if (rc == SQLITE_OK)
    rc = eachRow(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid",
                 [&](sqlite3_stmt* s) { columns.push_back(columnText(s, 0)); });
  if (rc != SQLITE_OK) {
    health.examined = !isMachineFault(rc);
    health.reason = sqlite3_errmsg(db);
    return health;
  }
  const bool hasMetaTable =
      std::find(objects.begin(), objects.end(), "store_meta") != objects.end();
  if (hasMetaTable) {
    int rows = 0;
    rc = eachRow(db, "SELECT store_id, seq FROM store_meta", [&](sqlite3_stmt* s) {
      ++rows;
      if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER)
        return;
      health.storeId = columnText(s, 0);
      health.seq = sqlite3_column_int64(s, 1);
    });
    health.hasMeta = rc == SQLITE_OK && rows == 1 && !health.storeId.empty();
  }
  // The mirror is only ever a copy: a store with no prefs table is no store whatever else it has.
  std::erase(objects, std::string("prefs_mirror"));
  if (!columns.empty()) {
    std::size_t digest = 0;
    rc =
        eachRow(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", [&](sqlite3_stmt* s) {
          for (int c = 0; c < 3; ++c) {
            digest = digest * 1000003u ^ std::hash<std::string>{}(columnText(s, c));
          }
        });
    if (rc == SQLITE_OK) health.rowsDigest = digest;
  }

  if (!intact) {
    health.reason = "integrity check failed";
  } else if (!stranger.empty()) {
    health.reason = "it holds " + stranger + " that is not the store's own";
  } else if (columns.empty() && !objects.empty() && !(objects.size() == 1 && hasMetaTable)) {
    health.reason = "not a preference store";
  } else if (!columns.empty() && columns != std::vector<std::string>{"key", "type", "value"}) {
    health.reason = "unexpected table layout";
  } else if (hasMetaTable && !health.hasMeta) {
    health.reason = "its identity row is damaged";
  } else if (rc != SQLITE_OK) {
    health.reason = sqlite3_errmsg(db);
  } else {
    health.healthy = true;
  }
  return health;
}

bool StoreInspection::ReadCopy(const fs::path& file, const std::function<void(sqlite3*)>& read) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || sizeOf(file) < 512 || sizeOf(file) > cMaxStoreBytes)
    return false;
  if (conflictingLock(file, F_RDLCK, cPendingByte, cSharedFirst + cSharedSize - cPendingByte))
    return false;
  bool called = false;
  withCopy(file, ECopy::eWithLogs, 0, [&](sqlite3* db) {
    called = true;
    read(db);
  });
  return called;
}

StoreInspection::Result StoreInspection::Inspect(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  const bool hasLogs = !ExistingCompanions(file).empty();
  if (!fs::exists(status)) {
    if (fs::exists(fs::symlink_status(file, ec)))
      return {EVerdict::eNotAFile, "a symbolic link to nothing"};
    return hasLogs ? Result{EVerdict::eStrayLogs, "logs with no database"} : Result{};
  }
  if (!fs::is_regular_file(status)) {
    return {EVerdict::eNotAFile, fs::is_directory(status) ? "a folder stands in its place"
                                                          : "something other than a file"};
  }
  if (conflictingLock(file, F_RDLCK, cPendingByte, cSharedFirst + cSharedSize - cPendingByte))
    return {EVerdict::eLocked, "another process holds it locked"};
  const bool inUse = conflictingLock(file, F_WRLCK, cSharedFirst, cSharedSize) ||
                     conflictingLock(Companion(file, "-shm"), F_WRLCK, cShmDeadManSwitch, 1);

  const std::uintmax_t size = sizeOf(file);
  if (size == 0) {
    if (inUse) return {EVerdict::eInUse, {}};
    return hasLogs ? Result{EVerdict::eStrayLogs, "logs beside an empty database"}
                   : Result{EVerdict::eHealthy, {}};
  }
  const std::optional<std::string> head = readHead(file, sizeof cSqliteMagic);
  if (!head) return {EVerdict::eLocked, std::string("it cannot be read: ") + std::strerror(errno)};
  if (*head != std::string(cSqliteMagic, sizeof cSqliteMagic) || size < 512)
    return {EVerdict::eDamaged, size < 512 ? "too short for a database" : "not a database"};
  if (size > cMaxStoreBytes) return {EVerdict::eDamaged, "far too large for a preference store"};
  if (inUse) return {EVerdict::eInUse, {}};

  bool hasReplayableLog = false;
  for (const char* suffix : {"-wal", "-journal"})
    hasReplayableLog = hasReplayableLog || sizeOf(Companion(file, suffix)) > 0;
  if (hasReplayableLog) {
    for (const char* suffix : {"-wal", "-journal"}) {
      if (sizeOf(Companion(file, suffix)) > cMaxStoreBytes)
        return {EVerdict::eForeignLog, "its log is far too large for a preference store"};
    }
    return judgeLog(file);
  }
  const Health health = examineCopy(file, ECopy::eMainOnly);
  if (!health.examined) return {EVerdict::eUnjudged, health.reason};
  if (!health.healthy) return {EVerdict::eDamaged, health.reason};
  return {EVerdict::eHealthy, {}};
}

}  // namespace engine
