// Takes out of a damaged preference store what can still be read: every row of its own table
// (or of the table's mirror, which holds each row again in pages of its own) that lies on an
// intact page. The pages are read directly in SQLite's file format, without SQLite's b-tree
// code (which gives up at the first bad page), so a damaged page costs only the rows that are
// on it and not also on an intact page of the mirror; a damaged inner page or schema costs
// nothing that the leaves still hold; and the tables, triggers or views someone planted beside
// ours are never run or read as ours. A log kept beside the file is folded into a private copy
// first, where SQLite can still do that.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class StoreRecovery {
 public:
  using Value = std::variant<int, float, std::string>;
  using Rows = std::map<std::string, Value, std::less<>>;

  struct Result {
    Rows rows;
    // The table could be followed from its root to every leaf, and every leaf read: nothing
    // of it is known to be lost.
    bool complete = false;
    // Leaves of the table, and pages that looked like ones, that could not be read.
    int unreadablePages = 0;
  };

  // Files larger than this are not read for rows.
  static constexpr std::uintmax_t cMaxBytes = 64u * 1024u * 1024u;

  // From a store kept aside (its logs beside it under SQLite's suffixes, "-wal").
  static Result Recover(const std::filesystem::path& file);
  // From the bytes of a database file (its log already folded in).
  static Result FromBytes(std::string_view bytes);
};

}  // namespace engine
