// The persistent preference store: integers, floats and strings under string keys, read from an
// in-memory map and written to SQLite in one transaction per frame.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
 public:
  // Opens (or creates) the store in `file`, creating its directory when missing. A file that is
  // not a healthy store of ours is renamed to "<file>.corrupt-<timestamp>" and a fresh store is
  // started. Never returns null: when the file cannot be used at all, the store lives in memory.
  static std::unique_ptr<Prefs> Open(const std::filesystem::path& file);
  // A store that is never written to disk (tests, and the fallback above).
  static std::unique_ptr<Prefs> InMemory();

  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;
  ~Prefs();  // commits what is pending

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

  // Writes everything since the last commit in one transaction. On failure (disk full, the file
  // locked by another process) the writes stay pending for the next call and false is returned.
  bool Commit();
  bool HasPendingWrites() const;

  // The database file; empty for a store in memory.
  const std::filesystem::path& File() const { return file_; }
  // Where a damaged file was moved at opening, if it was.
  const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAsideTo_; }

 private:
  using Value = std::variant<int, float, std::string>;

  Prefs(sqlite3* db, std::filesystem::path file);
  bool prepare_();
  bool load_();
  void set_(std::string_view key, Value value);
  template <typename T>
  const T* find_(std::string_view key) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::filesystem::path file_;
  std::optional<std::filesystem::path> movedAsideTo_;
  std::map<std::string, Value, std::less<>> values_;
  // Writes since the last commit, by key; nullopt means deleted.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool pendingDeleteAll_ = false;
  bool commitFailing_ = false;  // so a failing disk logs once, not once per frame
};

}  // namespace engine
