// Judges a preference file, and the logs SQLite keeps beside it, without writing to any of
// them: locks are probed, and the database is opened only as copies in a private temporary
// folder, so a log that does not belong to the file is found before it could be replayed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

class StoreInspection {
 public:
  enum class EVerdict {
    eAbsent,      // no file and no logs: a fresh store may be made
    eHealthy,     // a store of ours (or an empty file); a log beside it continues it
    eForeignLog,  // the file is healthy, but the log beside it belongs to something else
    eStrayLogs,   // logs with no database to belong to (the file missing or empty)
    eDamaged,     // the file is not a healthy store of ours
    eNotAFile,    // a directory, FIFO, socket or device stands in its place
    eLocked,      // another process holds the file exclusively: nothing can be judged now
    eInUse,       // another process has it open: its log is live and is left to SQLite
    eUnjudged,    // it could not be examined (no room for the copies): left to SQLite
  };
  struct Result {
    EVerdict verdict = EVerdict::eAbsent;
    std::string reason;  // for the log line; empty when there is nothing to say
  };

  // The store's tables. "store_meta" holds one row: a random id made with the store, and a
  // count every commit raises, so each transaction in a log carries the store's id and its
  // place in the store's history.
  static constexpr const char* cCreatePrefs =
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
      "value)";
  static constexpr const char* cCreateMeta =
      "CREATE TABLE IF NOT EXISTS store_meta (one INTEGER PRIMARY KEY CHECK (one = 1), "
      "store_id TEXT NOT NULL, seq INTEGER NOT NULL)";
  static constexpr const char* cBumpSeq = "UPDATE store_meta SET seq = seq + 1";
  // A second copy of every row, written in the same transaction into a b-tree of its own, so a
  // page destroyed in one leaves the other to read the rows back from (StoreRecovery).
  static constexpr const char* cCreateMirror =
      "CREATE TABLE IF NOT EXISTS prefs_mirror (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
      "NULL, value)";

  // The files SQLite may keep beside a database, by suffix.
  static constexpr const char* cLogSuffixes[] = {"-wal", "-shm", "-journal"};
  static std::filesystem::path Companion(const std::filesystem::path& file, const char* suffix);
  // The companions of `file` that exist now.
  static std::vector<std::filesystem::path> ExistingCompanions(const std::filesystem::path& file);

  static Result Inspect(const std::filesystem::path& file);
  // Hands `read` a copy of the store with its logs taken in, for reading while the file itself
  // cannot be opened. False (and `read` not called) when there is no readable database there
  // or another process holds it exclusively.
  static bool ReadCopy(const std::filesystem::path& file,
                       const std::function<void(sqlite3*)>& read);

  // Whether a row of the schema (type, name, table, SQL text; no text for SQLite's own
  // indexes) is one of the store's own: its tables as made here and the indexes of their keys.
  // Anything else (a trigger, a view, another table or index) makes a file not a store of
  // ours.
  static bool IsOwnObject(std::string_view type, std::string_view name, std::string_view table,
                          const std::optional<std::string>& sql);
  // Sets a connection to trust nothing in the file's schema: no triggers or views run, no
  // function with side effects is called from the schema, the schema is not writable.
  static void Harden(sqlite3* db);

  // What an open database holds, as far as the store cares.
  struct Health {
    bool examined = true;  // false when the copy could not be made or read for other reasons
    bool healthy = false;  // passes the integrity check and has our layout (or is empty)
    std::string reason;    // why not
    bool hasMeta = false;  // a store_meta row could be read
    std::string storeId;
    std::int64_t seq = 0;
    std::size_t rowsDigest = 0;  // a hash of every row, to tell two states apart
  };
  static Health Examine(sqlite3* db);

  // Stores above this size are not copied for judging; no preference store comes near it.
  static constexpr std::uintmax_t cMaxStoreBytes = 256u * 1024u * 1024u;
};

}  // namespace engine
