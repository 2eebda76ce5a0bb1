#include "engine/prefs/StoreRecovery.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "engine/platform/TempFolder.h"
#include "engine/prefs/StoreInspection.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Page types of SQLite's b-trees.
constexpr unsigned char cInteriorTable = 0x05;
constexpr unsigned char cLeafTable = 0x0D;

// The stored type tags of the store's rows (as Prefs writes them).
constexpr std::int64_t cTypeInt = 0, cTypeFloat = 1, cTypeString = 2;

std::uint32_t bigEndian(std::string_view s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// SQLite's variable-length integer at `at`; false when it runs past the end.
bool varint(std::string_view s, std::size_t& at, std::uint64_t& out) {
  out = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= s.size()) return false;
    const auto b = static_cast<unsigned char>(s[at++]);
    if (i == 8) {
      out = (out << 8) | b;
      return true;
    }
    out = (out << 7) | (b & 0x7f);
    if (!(b & 0x80)) return true;
  }
  return true;
}

// The file cut into pages.
struct Pages {
  std::string_view bytes;
  std::uint32_t size = 0;    // bytes per page
  std::uint32_t usable = 0;  // bytes of each page the b-tree uses
  std::uint32_t count = 0;

  // Page `n` (from 1); empty when there is none.
  std::string_view page(std::uint64_t n) const {
    if (n == 0 || n > count) return {};
    return bytes.substr(static_cast<std::size_t>(n - 1) * size, usable);
  }
  static std::size_t headerAt(std::uint64_t n) { return n == 1 ? 100 : 0; }
};

// One column of a record.
struct Column {
  enum class EKind { eNull, eInt, eFloat, eText, eBlob } kind = EKind::eNull;
  std::int64_t i = 0;
  double f = 0;
  std::string_view s;
};

// The columns of a record (SQLite's record format); false when it is not one, or has more
// than `most` columns.
bool decodeRecord(std::string_view payload, std::vector<Column>& columns, std::size_t most = 64) {
  columns.clear();
  std::size_t at = 0;
  std::uint64_t headerSize = 0;
  if (!varint(payload, at, headerSize) || headerSize < at || headerSize > payload.size())
    return false;
  std::vector<std::uint64_t> types;
  while (at < headerSize) {
    std::uint64_t type = 0;
    if (!varint(payload, at, type) || types.size() >= most) return false;
    types.push_back(type);
  }
  if (at != headerSize) return false;
  std::size_t body = static_cast<std::size_t>(headerSize);
  for (const std::uint64_t type : types) {
    Column c;
    std::uint64_t length = 0;
    static constexpr int cIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
    if (type >= 1 && type <= 6) {
      length = static_cast<std::uint64_t>(cIntBytes[type]);
    } else if (type == 7) {
      length = 8;
    } else if (type == 10 || type == 11) {
      return false;
    } else if (type >= 12) {
      length = (type - 12) / 2;
    }
    if (length > payload.size() - body) return false;
    const std::string_view bytes = payload.substr(body, static_cast<std::size_t>(length));
    body += static_cast<std::size_t>(length);
    if (type == 0) {
      c.kind = Column::EKind::eNull;
    } else if (type <= 6) {
      std::uint64_t v = 0;
      for (char b : bytes) v = (v << 8) | static_cast<unsigned char>(b);
      const unsigned bits = static_cast<unsigned>(length) * 8;
      if (bits < 64 && (v >> (bits - 1)) & 1) v |= ~std::uint64_t{0} << bits;  // sign
      c.kind = Column::EKind::eInt;
      c.i = static_cast<std::int64_t>(v);
    } else if (type == 7) {
      std::uint64_t v = 0;
      for (char b : bytes) v = (v << 8) | static_cast<unsigned char>(b);
      c.kind = Column::EKind::eFloat;
      std::memcpy(&c.f, &v, sizeof c.f);
    } else if (type == 8 || type == 9) {
      c.kind = Column::EKind::eInt;
      c.i = type == 9 ? 1 : 0;
    } else {
      c.kind = type % 2 ? Column::EKind::eText : Column::EKind::eBlob;
      c.s = bytes;
    }
    columns.push_back(c);
  }
  return body == payload.size();
}

// The payload of the cell at `offset` of a table leaf, its overflow pages followed; nullopt
// when any of it lies outside the file, or the chain runs in circles or through a page some
// chain already took (`used`): a page is read into one payload at most, so what is read out of
// a file, however damaged, is never more than the file.
std::optional<std::string> leafPayload(const Pages& pages, std::string_view page,
                                       std::size_t offset, std::set<std::uint64_t>& used,
                                       std::size_t* cell_end = nullptr) {
  std::size_t at = offset;
  std::uint64_t size = 0, rowid = 0;
  if (!varint(page, at, size) || !varint(page, at, rowid)) return std::nullopt;
  if (size > StoreRecovery::cMaxBytes) return std::nullopt;
  const std::uint64_t usable = pages.usable;
  // How much of the payload the page itself holds (SQLite's rule for table leaves).
  const std::uint64_t most = usable - 35;
  std::uint64_t local = size;
  if (size > most) {
    const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
    const std::uint64_t k = least + (size - least) % (usable - 4);
    local = k <= most ? k : least;
  }
  if (at > page.size() || local > page.size() - at) return std::nullopt;
  std::string payload(page.substr(at, static_cast<std::size_t>(local)));
  if (cell_end) *cell_end = at + static_cast<std::size_t>(local) + (local == size ? 0 : 4);
  if (local == size) return payload;
  if (at + local + 4 > page.size()) return std::nullopt;
  std::uint64_t next = bigEndian(page, at + static_cast<std::size_t>(local), 4);
  for (std::uint32_t hops = 0; payload.size() < size; ++hops) {
    const std::string_view overflow = pages.page(next);
    if (hops > pages.count || overflow.size() < 4 || used.count(next)) return std::nullopt;
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(size - payload.size(), usable - 4));
    payload.append(overflow.substr(4, take));
    used.insert(next);
    next = bigEndian(overflow, 0, 4);
  }
  // The chain ends where the payload does: a last page that points on is not that page.
  if (next != 0) return std::nullopt;
  return payload;
}

// The offsets of the cells of a b-tree page, or nullopt when its header does not hold.
std::optional<std::vector<std::size_t>> cellOffsets(const Pages& pages, std::uint64_t n) {
  const std::string_view page = pages.page(n);
  const std::size_t header = Pages::headerAt(n);
  if (page.size() < header + 12) return std::nullopt;
  const auto type = static_cast<unsigned char>(page[header]);
  if (type != cLeafTable && type != cInteriorTable) return std::nullopt;
  const std::size_t pointers = header + (type == cLeafTable ? 8 : 12);
  const std::size_t cells = bigEndian(page, header + 3, 2);
  if (pointers + 2 * cells > page.size()) return std::nullopt;
  std::vector<std::size_t> offsets;
  offsets.reserve(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    const std::size_t offset = bigEndian(page, pointers + 2 * i, 2);
    if (offset < pointers + 2 * cells || offset >= page.size()) return std::nullopt;
    offsets.push_back(offset);
  }
  return offsets;
}

// A table's b-tree followed from its root: its leaves, every page it reaches, and how many of
// its pages could not be read.
struct Tree {
  std::vector<std::uint64_t> leaves;
  std::set<std::uint64_t> pages;
  std::vector<std::uint64_t> bad;  // pages it reaches that are no b-tree page
  int unreadable = 0;
};

Tree walk(const Pages& pages, std::uint64_t root) {
  Tree tree;
  std::vector<std::uint64_t> todo{root};
  while (!todo.empty()) {
    const std::uint64_t n = todo.back();
    todo.pop_back();
    if (!tree.pages.insert(n).second) continue;  // a cycle: read once
    const auto offsets = cellOffsets(pages, n);
    if (!offsets) {
      ++tree.unreadable;
      tree.bad.push_back(n);
      continue;
    }
    const std::string_view page = pages.page(n);
    const std::size_t header = Pages::headerAt(n);
    if (static_cast<unsigned char>(page[header]) == cLeafTable) {
      tree.leaves.push_back(n);
      continue;
    }
    todo.push_back(bigEndian(page, header + 8, 4));  // the right-most child
    for (const std::size_t offset : *offsets) {
      if (offset + 4 > page.size()) {
        ++tree.unreadable;
        continue;
      }
      todo.push_back(bigEndian(page, offset, 4));
    }
  }
  return tree;
}

// Every record of a leaf, given to `take`; false when some cell of it could not be read.
bool eachRecord(const Pages& pages, std::uint64_t leaf,
                const std::function<void(const std::vector<Column>&)>& take,
                std::set<std::uint64_t>& used) {
  const auto offsets = cellOffsets(pages, leaf);
  if (!offsets) return false;
  bool whole = true;
  std::vector<Column> columns;
  for (const std::size_t offset : *offsets) {
    const std::optional<std::string> payload = leafPayload(pages, pages.page(leaf), offset, used);
    if (!payload || !decodeRecord(*payload, columns)) {
      whole = false;
      continue;
    }
    take(columns);
  }
  return whole;
}

// A row of the store's table, as Prefs reads them: a text key, a type tag and a value of
// that type. False for anything else (another table's record, damage).
bool asRow(const std::vector<Column>& c, StoreRecovery::Rows& rows, bool replace) {
  using K = Column::EKind;
  if (c.size() != 3 || c[0].kind != K::eText || c[1].kind != K::eInt) return false;
  // The game writes its keys and texts as UTF-8: bytes that are not are damage, not data.
  if (!Utf8::IsValid(c[0].s) || (c[2].kind == K::eText && !Utf8::IsValid(c[2].s))) return false;
  std::optional<StoreRecovery::Value> value;
  if (c[1].i == cTypeInt && c[2].kind == K::eInt && c[2].i >= std::numeric_limits<int>::min() &&
      c[2].i <= std::numeric_limits<int>::max()) {
    value = static_cast<int>(c[2].i);
  } else if (c[1].i == cTypeFloat && c[2].kind == K::eFloat) {
    value = static_cast<float>(c[2].f);
  } else if (c[1].i == cTypeFloat && c[2].kind == K::eInt) {
    value = static_cast<float>(c[2].i);
  } else if (c[1].i == cTypeFloat && c[2].kind == K::eNull) {
    value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores a NaN as NULL
  } else if (c[1].i == cTypeString && c[2].kind == K::eText) {
    value = std::string(c[2].s);
  }
  if (!value) return false;
  std::string key(c[0].s);
  if (replace) {
    rows.insert_or_assign(std::move(key), std::move(*value));
  } else {
    rows.emplace(std::move(key), std::move(*value));
  }
  return true;
}

struct SchemaEntry {
  std::string type, name;
  std::uint64_t root = 0;
};

std::vector<SchemaEntry> readSchema(const Pages& pages, Tree& tree) {
  std::vector<SchemaEntry> entries;
  tree = walk(pages, 1);
  std::set<std::uint64_t> used;
  for (const std::uint64_t leaf : tree.leaves) {
    eachRecord(
        pages, leaf,
        [&](const std::vector<Column>& c) {
          using K = Column::EKind;
          if (c.size() != 5 || c[0].kind != K::eText || c[1].kind != K::eText ||
              c[3].kind != K::eInt || c[3].i <= 0)
            return;
          entries.push_back(
              {std::string(c[0].s), std::string(c[1].s), static_cast<std::uint64_t>(c[3].i)});
        },
        used);
  }
  return entries;
}

// The pages on the free list: they hold nothing of any table.
std::set<std::uint64_t> freePages(const Pages& pages) {
  std::set<std::uint64_t> free;
  const std::string_view first = pages.page(1);
  if (first.size() < 40) return free;
  std::uint64_t trunk = bigEndian(first, 32, 4);
  while (trunk != 0 && free.size() <= pages.count) {
    const std::string_view page = pages.page(trunk);
    if (page.size() < 8 || !free.insert(trunk).second) break;
    const std::size_t leaves = std::min<std::size_t>(bigEndian(page, 4, 4), page.size() / 4 - 2);
    for (std::size_t i = 0; i < leaves; ++i) free.insert(bigEndian(page, 8 + 4 * i, 4));
    trunk = bigEndian(page, 0, 4);
  }
  return free;
}

// Cells found by their own shape where a page's header or cell pointers are damaged: every
// offset of the page is tried as the start of a table-leaf cell held wholly on the page, and
// what decodes, to its last byte, into a row of the store's shape is taken. (A cell's sizes
// must agree exactly with its record, its columns with a row's types, its texts must be
// UTF-8: damage, or another table's bytes, do not pass by chance.)
void scanForRows(const Pages& pages, std::uint64_t n, StoreRecovery::Rows& rows) {
  const std::string_view page = pages.page(n);
  std::vector<Column> columns;
  for (std::size_t offset = Pages::headerAt(n); offset + 4 < page.size();) {
    std::size_t at = offset;
    std::uint64_t size = 0, rowid = 0;
    bool taken = false;
    if (varint(page, at, size) && varint(page, at, rowid) && size >= 4 &&
        size <= pages.usable - 35 && at + size <= page.size()) {
      const std::string_view payload = page.substr(at, static_cast<std::size_t>(size));
      StoreRecovery::Rows found;
      // A row of the store has three columns: anything longer is given up at its header, so
      // trying every offset of a page costs a few steps each.
      if (decodeRecord(payload, columns, 3) && asRow(columns, found, false)) {
        for (auto& [key, value] : found) rows.emplace(key, std::move(value));
        offset = at + static_cast<std::size_t>(size);
        taken = true;
      }
    }
    if (!taken) ++offset;
  }
}

StoreRecovery::Result fromPages(const Pages& pages, std::string* store_id) {
  StoreRecovery::Result result;
  Tree schemaTree;
  const std::vector<SchemaEntry> schema = readSchema(pages, schemaTree);
  std::optional<std::uint64_t> prefsRoot, mirrorRoot;
  std::set<std::uint64_t> others = schemaTree.pages;  // pages of the other tables
  for (const SchemaEntry& e : schema) {
    if (e.type != "table") continue;
    if (e.name == "prefs") {
      prefsRoot = e.root;
      continue;
    }
    if (e.name == "prefs_mirror") {
      mirrorRoot = e.root;
      continue;
    }
    const Tree tree = walk(pages, e.root);
    others.insert(tree.pages.begin(), tree.pages.end());
    if (e.name == "store_meta" && store_id) {
      std::set<std::uint64_t> used;
      for (const std::uint64_t leaf : tree.leaves)
        eachRecord(
            pages, leaf,
            [&](const std::vector<Column>& c) {
              if (c.size() == 3 && c[1].kind == Column::EKind::eText)
                *store_id = std::string(c[1].s);
            },
            used);
    }
  }
  std::set<std::uint64_t> ours, overflow;
  std::vector<std::uint64_t> damaged;  // pages of the table whose cells cannot all be found
  if (prefsRoot) {
    const Tree tree = walk(pages, *prefsRoot);
    ours = tree.pages;
    damaged = tree.bad;
    result.unreadablePages = tree.unreadable;
    result.complete = tree.unreadable == 0;
    for (const std::uint64_t leaf : tree.leaves) {
      if (!eachRecord(
              pages, leaf, [&](const auto& c) { asRow(c, result.rows, true); }, overflow)) {
        ++result.unreadablePages;
        result.complete = false;
        damaged.push_back(leaf);
      }
    }
  }
  // The mirror holds every row again, in pages of its own: what the table lost, it still has.
  if (mirrorRoot && !result.complete) {
    const Tree tree = walk(pages, *mirrorRoot);
    ours.insert(tree.pages.begin(), tree.pages.end());
    bool whole = tree.unreadable == 0;
    for (const std::uint64_t n : tree.bad) damaged.push_back(n);
    for (const std::uint64_t leaf : tree.leaves) {
      if (!eachRecord(
              pages, leaf, [&](const auto& c) { asRow(c, result.rows, false); }, overflow)) {
        whole = false;
        damaged.push_back(leaf);
      }
    }
    if (whole) {
      // Every row is read from one of the two: nothing is lost.
      result.complete = true;
      return result;
    }
  } else if (mirrorRoot) {
    const Tree tree = walk(pages, *mirrorRoot);
    ours.insert(tree.pages.begin(), tree.pages.end());
  }
  if (result.complete) return result;
  for (const std::uint64_t n : damaged) scanForRows(pages, n, result.rows);
  // Leaves cut off from the tree (an inner page or the schema is damaged) still hold their
  // rows: every table leaf that no other table and no free list claims is read, without
  // overriding what the tree itself gave.
  const std::set<std::uint64_t> free = freePages(pages);
  for (std::uint64_t n = 1; n <= pages.count; ++n) {
    if (ours.count(n) || others.count(n) || free.count(n) || overflow.count(n)) continue;
    const std::string_view page = pages.page(n);
    const std::size_t header = Pages::headerAt(n);
    if (page.size() <= header || static_cast<unsigned char>(page[header]) != cLeafTable) continue;
    if (!eachRecord(
            pages, n, [&](const auto& c) { asRow(c, result.rows, false); }, overflow))
      scanForRows(pages, n, result.rows);
  }
  return result;
}

StoreRecovery::Result fromBytes(std::string_view bytes, std::string* store_id) {
  static constexpr char cMagic[] = "SQLite format 3";
  std::vector<std::uint32_t> sizes;
  std::uint32_t reserved = 0;
  if (bytes.size() >= 100 && std::memcmp(bytes.data(), cMagic, sizeof cMagic) == 0) {
    std::uint32_t size = bigEndian(bytes, 16, 2);
    if (size == 1) size = 65536;
    reserved = static_cast<unsigned char>(bytes[20]);
    if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0 && reserved < size / 2)
      sizes.push_back(size);
  }
  if (sizes.empty()) {
    // A damaged header: the page size is found by trying, the one giving most rows wins.
    sizes = {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512};
    reserved = 0;
  }
  StoreRecovery::Result best;
  for (const std::uint32_t size : sizes) {
    Pages pages{bytes, size, size - reserved, static_cast<std::uint32_t>(bytes.size() / size)};
    std::string id;
    StoreRecovery::Result found = fromPages(pages, &id);
    if (found.rows.size() > best.rows.size() || (sizes.size() == 1)) {
      best = std::move(found);
      if (store_id) *store_id = id;
    }
  }
  return best;
}

std::optional<std::string> readAll(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > StoreRecovery::cMaxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The kept file with its log folded in by SQLite, on a private copy; nullopt when there is
// no log or SQLite cannot fold it.
std::optional<std::string> withLogFolded(const fs::path& file) {
  const fs::path wal = StoreInspection::Companion(file, "-wal");
  std::error_code ec;
  if (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) == 0) return std::nullopt;
  TempFolder folder("quolix-prefs-recover-");
  if (!folder.Made()) return std::nullopt;
  const fs::path copy = folder.path() / "store";
  fs::copy_file(file, copy, ec);
  if (!ec) fs::copy_file(wal, StoreInspection::Companion(copy, "-wal"), ec);
  if (ec) return std::nullopt;
  for (const auto& entry : fs::directory_iterator(folder.path(), ec))
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, ec);
  sqlite3* db = nullptr;
  bool folded = false;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    folded =
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close_v2(db);
  if (!folded) return std::nullopt;
  return readAll(copy);
}

}  // namespace

StoreRecovery::Result StoreRecovery::FromBytes(std::string_view bytes) {
  return fromBytes(bytes, nullptr);
}

StoreRecovery::Result StoreRecovery::Recover(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec))) return {};
  const std::optional<std::string> alone = readAll(file);
  if (!alone) return {};
  std::string aloneId;
  Result fromFile = fromBytes(*alone, &aloneId);
  if (const std::optional<std::string> folded = withLogFolded(file)) {
    std::string foldedId;
    Result withLog = fromBytes(*folded, &foldedId);
    // The log is taken only when it is this store's own: one that names another store (or
    // none, over a file that has an identity) would put another store's rows in its place.
    if (aloneId.empty() || foldedId == aloneId) return withLog;
  }
  return fromFile;
}

}  // namespace engine
