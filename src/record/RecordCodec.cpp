/*
 * Packs a game record into a compact checksummed byte string and reads one back, testing values
 * against their ranges on the way. Encoding runs from writeEntry, which fills a run of tags and a
 * run of values, through EncodePayload to Encode, which compresses the payload and frames it.
 * Decode goes the other way: frame, decompression, checksum, header, then the entries one by one.
 * Writer and Reader hold matching number formats. Both directions carry a Context from entry to
 * entry and must change it in the same way, because frames and positions are stored as differences
 * from what came before.
 */
#include "record/RecordCodec.h"

#include <zlib.h>

#include <bit>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using Record = GameRecord;
using Type = engine::InputEvent::Type;

// The entries' kinds, the low four bits of the tag byte.
enum Kind : std::uint8_t {
  // Pointer kinds run press, move, release, first for the mouse and then for touch; pointerKind
  // and Decode calculate with that order. The sixteen kinds use up the four bits, and the numbers
  // are part of the stored format.
  kMouseDown = 0,
  kMouseMove = 1,
  kMouseUp = 2,
  kTouchDown = 3,
  kTouchMove = 4,
  kTouchUp = 5,
  kWheel = 6,
  kKey = 7,
  kText = 8,
  kPause = 9,
  kResize = 10,
  kClock = 11,
  kNetwork = 12,
  kCheckpoint = 13,
  kSession = 14,  // an anchor or a resume
  kEnd = 15,
};
// Deltas from 0 to 14 fit in the tag's high four bits; 15 is kept back as the mark for a number
// among the values.
constexpr std::uint8_t cFrameEscape = 15;  // the frames follow as a number
// The first value byte after a kSession tag, telling the two entry types that share it apart.
constexpr std::uint8_t cSessionAnchor = 0, cSessionResume = 1;

// --- writing ------------------------------------------------------------------------------------

class Writer {
 public:
  void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits a byte, lowest first, with the top bit set while more follow. 300 is written as
  // 0xAC 0x02, and 0 still takes one byte.
  void Unsigned(std::uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<std::uint8_t>(v));
  }
  void Signed(std::int64_t v) {
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    Unsigned((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
  }
  void Fixed64(std::uint64_t v) {
    // Low byte first whatever the machine's own order, and eight bytes for any value.
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // The bit pattern is kept, not a rounded decimal, so a time reads back exactly.
  void Double(double d) { Fixed64(std::bit_cast<std::uint64_t>(d)); }
  void String(std::string_view s) {
    // The length goes first, so the text may hold any bytes, zero included.
    Unsigned(s.size());
    out_.append(s);
  }
  std::string& out() { return out_; }

 private:
  std::string out_;
};

void writeEnvironment(Writer& w, const Record::Environment& e) {
  w.Unsigned(static_cast<std::uint64_t>(e.width));
  w.Unsigned(static_cast<std::uint64_t>(e.height));
  w.Byte(static_cast<std::uint8_t>((e.network ? 1 : 0) | (e.desktopReducesMotion ? 2 : 0)));
  w.Signed(e.reducedMotionChoice);
}

void writeClock(Writer& w, const Record::ClockState& c) {
  w.Signed(c.startMs);
  w.Double(c.gameTimeAtStart);
}

// What the entries before left behind for the ones after: positions are coded as changes.
struct Context {
  // Frame of the latest entry in the current session, from which the next delta counts.
  std::int64_t frame = 0;
  engine::PointerGrid::Units last{};
  engine::PointerGrid::Units velocity{};  // the last move's change; zero after a press or release
  // A resumed session counts its frames and positions from zero again, with nothing carried over
  // from the session before.
  void NewSession() { *this = Context{}; }
};

std::uint8_t pointerKind(const Record::Pointer& p) {
  const std::uint8_t base = p.touch ? kTouchDown : kMouseDown;
  switch (p.type) {
    case Type::PointerDown:
      return base;
    case Type::PointerUp:
      return base + 2;
    // Any type other than a press or a release is stored as a move.
    default:
      return base + 1;
  }
}

// The entry's tag goes to `tags`, everything else to `w`.
void writeEntry(Writer& tags, Writer& w, Context& c, const Record::Entry& entry) {
  const bool resume = std::holds_alternative<Record::Resume>(entry.what);
  // The reset comes before the delta is taken. A resume is written with delta 0 and restarts the
  // count at 0, whatever frame the entry holds, so an input at frame 40 of the new session gets
  // delta 40.
  if (resume) c.NewSession();
  const std::int64_t delta = resume ? 0 : entry.frame - c.frame;
  c.frame = resume ? 0 : entry.frame;
  std::uint8_t kind = 0;
  // The kind is found in a visit of its own because the tag, and a delta that does not fit in it,
  // must be written before the entry's values.
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Record::Pointer>) kind = pointerKind(v);
        if constexpr (std::is_same_v<V, Record::Wheel>) kind = kWheel;
        if constexpr (std::is_same_v<V, Record::Key>) kind = kKey;
        if constexpr (std::is_same_v<V, Record::Text>) kind = kText;
        if constexpr (std::is_same_v<V, Record::Pause>) kind = kPause;
        if constexpr (std::is_same_v<V, Record::Resize>) kind = kResize;
        if constexpr (std::is_same_v<V, Record::ClockSet>) kind = kClock;
        if constexpr (std::is_same_v<V, Record::Network>) kind = kNetwork;
        if constexpr (std::is_same_v<V, Record::Checkpoint>) kind = kCheckpoint;
        if constexpr (std::is_same_v<V, Record::Anchor> || std::is_same_v<V, Record::Resume>)
          kind = kSession;
        if constexpr (std::is_same_v<V, Record::End>) kind = kEnd;
      },
      entry.what);
  // Frames only go forward within a session; a delta outside the tag is written after it.
  const bool small = delta >= 0 && delta < cFrameEscape;
  // A mouse move one frame after the last entry is the single tag 0x11. Twenty frames after, the
  // tag is 0xF1 and the values begin with 20 in signed form, the byte 0x28.
  tags.Byte(static_cast<std::uint8_t>(kind | ((small ? delta : cFrameEscape) << 4)));
  if (!small) w.Signed(delta);

  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Record::Pointer>) {
          const engine::PointerGrid::Units change{v.at.x - c.last.x, v.at.y - c.last.y};
          if (v.type == Type::PointerMove) {
            // A move stores how its change differs from the move before. After a press at x 100,
            // moves to 110, 120 and 131 write 10, 0 and 1, so steady motion becomes runs of zeros
            // that compress well.
            w.Signed(change.x - c.velocity.x);
            w.Signed(change.y - c.velocity.y);
            c.velocity = change;
          } else {
            w.Signed(change.x);
            w.Signed(change.y);
            // The first move after a press or release is then coded as its plain change.
            c.velocity = {};
          }
          c.last = v.at;
        } else if constexpr (std::is_same_v<V, Record::Wheel>) {
          w.Signed(v.at.x - c.last.x);
          w.Signed(v.at.y - c.last.y);
          // The wheel shifts the last position but leaves the velocity as it was; Decode does the
          // same, and the two must stay alike.
          c.last = v.at;
          w.Signed(v.x16);
          w.Signed(v.y16);
        } else if constexpr (std::is_same_v<V, Record::Key>) {
          // The key code takes the low seven bits and the top bit marks a release: code 5 is 0x05
          // pressed and 0x85 released. A code above 127 would not fit.
          w.Byte(static_cast<std::uint8_t>(static_cast<std::uint8_t>(v.key) | (v.down ? 0 : 0x80)));
        } else if constexpr (std::is_same_v<V, Record::Text>) {
          w.Byte(v.editing ? 1 : 0);
          w.Signed(v.cursor);
          w.String(v.text);
        } else if constexpr (std::is_same_v<V, Record::Pause>) {
          w.Byte(v.paused ? 1 : 0);
        } else if constexpr (std::is_same_v<V, Record::Resize>) {
          w.Unsigned(static_cast<std::uint64_t>(v.width));
          w.Unsigned(static_cast<std::uint64_t>(v.height));
        } else if constexpr (std::is_same_v<V, Record::ClockSet>) {
          w.Signed(v.startMs);
        } else if constexpr (std::is_same_v<V, Record::Network>) {
          w.Byte(v.reachable ? 1 : 0);
        } else if constexpr (std::is_same_v<V, Record::Checkpoint>) {
          w.Unsigned(static_cast<std::uint64_t>(v.stepIndex));
          w.Byte(v.quit ? 1 : 0);
        } else if constexpr (std::is_same_v<V, Record::Anchor>) {
          w.Byte(cSessionAnchor);
          // Decode requires this count to equal the frame the anchor's entry stands at.
          w.Signed(v.frameCount);
          w.Double(v.time);
          w.Double(v.realtime);
          writeClock(w, v.clock);
          writeEnvironment(w, v.environment);
          w.Byte(static_cast<std::uint8_t>((v.keys.ringShown ? 1 : 0) |
                                           (v.keys.cursorShown ? 2 : 0) |
                                           (v.keys.keepInHand ? 4 : 0)));
          // Two coordinates from 0 to 2 share one number from 0 to 8: x 1, y 2 gives 5. A wider
          // range would make different cursors collide.
          w.Byte(static_cast<std::uint8_t>(v.keys.cursorX * 3 + v.keys.cursorY));
        } else if constexpr (std::is_same_v<V, Record::Resume>) {
          w.Byte(cSessionResume);
          w.Unsigned(static_cast<std::uint64_t>(v.stepIndex));
          writeClock(w, v.clock);
          writeEnvironment(w, v.environment);
        } else if constexpr (std::is_same_v<V, Record::End>) {
          w.Signed(v.score);
          w.Signed(v.week);
          w.Fixed64(v.digest);
        }
      },
      entry.what);
}

// --- reading ------------------------------------------------------------------------------------

class Reader {
 public:
  // Only a view is kept, so the bytes must outlive the reader.
  explicit Reader(std::string_view in) : in_(in) {}
  bool AtEnd() const { return pos_ >= in_.size(); }
  std::size_t Remaining() const { return in_.size() - pos_; }
  // Once set, a failure stays, and later reads past the end return zeros. Callers can therefore
  // read a group of values and test once, before using them.
  bool failed() const { return failed_; }
  std::uint8_t Byte() {
    if (pos_ >= in_.size()) {
      failed_ = true;
      return 0;
    }
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint64_t Unsigned() {
    std::uint64_t v = 0;
    // Ten groups of seven bits are enough for 64 bits, so the loop takes at most ten bytes.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = Byte();
      if (failed_) return 0;
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    failed_ = true;  // longer than any 64-bit number
    return 0;
  }
  std::int64_t Signed() {
    const std::uint64_t u = Unsigned();
    // Undoes the writer's folding: the low bit picks a mask of all zeros or all ones, so 3 gives 1
    // ^ -1, which is -2. A failed read comes out as 0.
    return static_cast<std::int64_t>((u >> 1) ^ (0 - (u & 1)));
  }
  std::uint64_t Fixed64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return v;
  }
  double Double() { return std::bit_cast<double>(Fixed64()); }
  std::string String(std::size_t max) {
    const std::uint64_t n = Unsigned();
    // The length is compared with what is left instead of being added to the position, which a
    // huge value could overflow. Both limits are tested before the string is allocated.
    if (failed_ || n > max || n > in_.size() - pos_) {
      failed_ = true;
      return {};
    }
    std::string s(in_.substr(pos_, n));
    pos_ += n;
    return s;
  }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// A 32-bit number that holds what the game can make of it; anything else fails the read.
std::optional<int> intIn(std::int64_t v, std::int64_t min, std::int64_t max) {
  // The limits passed in must themselves fit an int, or the cast below could change the value.
  if (v < min || v > max) return std::nullopt;
  return static_cast<int>(v);
}

// NaN fails the first comparison and infinity the second, so neither can get into the game's
// times.
bool finiteTime(double t) { return t >= 0 && t < 1e9; }

std::optional<Record::Environment> readEnvironment(Reader& r) {
  Record::Environment e;
  // An unsigned number above the signed range turns negative in the cast and fails the lower
  // limit.
  const auto w = intIn(static_cast<std::int64_t>(r.Unsigned()), 1, 16384);
  const auto h = intIn(static_cast<std::int64_t>(r.Unsigned()), 1, 16384);
  const std::uint8_t flags = r.Byte();
  const auto choice = intIn(r.Signed(), -1, 1);
  // Running out of bytes is not tested here; the callers look at r.failed() after this returns.
  // Flags above 3 would set bits that have no meaning in this format.
  if (!w || !h || !choice || flags > 3) return std::nullopt;
  e.width = *w;
  e.height = *h;
  e.network = flags & 1;
  e.desktopReducesMotion = flags & 2;
  e.reducedMotionChoice = *choice;
  return e;
}

std::optional<Record::ClockState> readClock(Reader& r) {
  Record::ClockState c;
  c.startMs = r.Signed();
  c.gameTimeAtStart = r.Double();
  // Years 1 to 9999, as the clock holds them.
  constexpr std::int64_t cEarliest = -62135596800000LL, cLatest = 253402300799999LL;
  if (c.startMs < cEarliest || c.startMs > cLatest || !finiteTime(c.gameTimeAtStart))
    return std::nullopt;
  return c;
}

constexpr std::int64_t cUnitLimit = 1 << 24;  // as the grid holds positions

// A change no position can make (checked before any sum, which could then overflow).
bool wildChange(std::int64_t d) { return d < -4 * cUnitLimit || d > 4 * cUnitLimit; }

std::optional<engine::PointerGrid::Units> addUnits(engine::PointerGrid::Units base, std::int64_t dx,
                                                   std::int64_t dy) {
  // Two positions lie at most 2 * cUnitLimit apart, and a move also subtracts a velocity of up to
  // that size, so a written difference reaches at most 4 * cUnitLimit.
  if (wildChange(dx) || wildChange(dy)) return std::nullopt;
  const std::int64_t x = base.x + dx, y = base.y + dy;
  // The sum is made in 64 bits and tested before it is narrowed to the grid's 32.
  if (x < -cUnitLimit || x > cUnitLimit || y < -cUnitLimit || y > cUnitLimit) return std::nullopt;
  return engine::PointerGrid::Units{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

RecordCodec::Error fail(std::string reason) { return RecordCodec::Error{std::move(reason)}; }

std::optional<std::string> inflatePayload(std::string_view compressed, std::size_t length,
                                          std::string& why) {
  // The output is exactly the stated length, so a stream that unpacks to more cannot make it grow.
  std::string out(length, '\0');
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    why = "cannot start the decompressor";
    return std::nullopt;
  }
  // zlib's input pointer is not const by default, but inflate does not write through it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  // Success needs the stream's own end, a full output and no input left over; a shorter payload or
  // stray bytes after the stream fail.
  const bool whole = status == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
  const bool longer = status == Z_BUF_ERROR && z.avail_out == 0;
  // Releases zlib's state on success and failure alike, so it stands before both returns.
  inflateEnd(&z);
  if (whole) return out;
  why = longer ? "the payload is longer than its stated length"
               : "the payload is cut short or damaged";
  return std::nullopt;
}

// The checksum covers the version byte and the uncompressed payload, so a record has the same one
// whether it was packed fast or small.
std::uint32_t crcOf(std::uint8_t version, std::string_view payload) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const Bytef v = version;
  crc = crc32(crc, &v, 1);
  crc =
      crc32(crc, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size()));
  return static_cast<std::uint32_t>(crc);
}

}  // namespace

// The payload is the header (rules version, flags, seed, ticket), the entry count, the tags and
// then the values. Decode reads them in this order, so a change here needs the same change there
// and a new format version.
std::string RecordCodec::EncodePayload(const GameRecord& record) {
  Writer w;
  w.Unsigned(static_cast<std::uint64_t>(record.rulesVersion));
  // Bit 0 is the time limit and bit 1 the start: a first launch with a time limit gives 3.
  w.Byte(static_cast<std::uint8_t>((record.timeLimit ? 1 : 0) |
                                   (static_cast<std::uint8_t>(record.start) << 1)));
  w.Fixed64(record.seed);
  w.String(record.ticket);
  // The entries as two runs: their tags, then their values, so that deflate finds the
  // tags' long repeats (a move a frame) unbroken.
  Writer tags, values;
  // One context runs through the whole list, so the entries must be written in their recorded
  // order.
  Context c;
  for (const GameRecord::Entry& e : record.entries) writeEntry(tags, values, c, e);
  // There is one tag byte for each entry, so the count also tells Decode where the tags stop and
  // the values begin.
  w.Unsigned(record.entries.size());
  w.out().append(tags.out());
  w.out().append(values.out());
  return std::move(w.out());
}

std::string RecordCodec::Encode(const GameRecord& record, bool fastest) {
  const std::string payload = EncodePayload(record);
  std::string compressed(compressBound(static_cast<uLong>(payload.size())), '\0');
  // Zeroed fields make zlib use its own allocation functions.
  z_stream z{};
  // The fast form (a copy kept with every stored step) stores the payload uncompressed, with
  // small tables that cost little to set up each time; it reads back the same.
  if (deflateInit2(&z, fastest ? Z_NO_COMPRESSION : Z_BEST_COMPRESSION, Z_DEFLATED,
                   fastest ? 9 : 15, fastest ? 1 : 9, Z_DEFAULT_STRATEGY) == Z_OK) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.data()));
    z.avail_in = static_cast<uInt>(payload.size());
    z.next_out = reinterpret_cast<Bytef*>(compressed.data());
    z.avail_out = static_cast<uInt>(compressed.size());
    deflate(&z, Z_FINISH);
    // Cut to what deflate wrote: Decode takes everything between the length and the last four
    // bytes as compressed data and refuses leftovers.
    compressed.resize(z.total_out);
    deflateEnd(&z);
  }
  Writer w;
  w.out().append(cMagic);
  w.Byte(cFormatVersion);
  // The length before compression, which Decode needs to size its output.
  w.Unsigned(payload.size());
  w.out().append(compressed);
  const std::uint32_t crc = crcOf(cFormatVersion, payload);
  for (int i = 0; i < 4; ++i) w.Byte(static_cast<std::uint8_t>(crc >> (8 * i)));
  return std::move(w.out());
}

// Checks run from the outside in: total size, magic, version and stated length come before
// anything is unpacked, and the checksum before any value is interpreted. The first failure
// returns its reason and no partial record.
RecordCodec::Result RecordCodec::Decode(std::string_view bytes) {
  if (bytes.size() > cMaxFileBytes)
    return fail("the record is larger than " + std::to_string(cMaxFileBytes) + " bytes");
  if (bytes.substr(0, cMagic.size()) != cMagic) return fail("not a game record");
  Reader head(bytes.substr(cMagic.size()));
  const std::uint8_t version = head.Byte();
  if (head.failed()) return fail("not a game record");
  // Everything after this byte depends on the version, so it is settled first.
  if (version != cFormatVersion)
    return fail("record format " + std::to_string(version) + " is not this build's (" +
                std::to_string(cFormatVersion) + ")");
  const std::uint64_t length = head.Unsigned();
  if (head.failed()) return fail("the record is cut short");
  // Tested before inflatePayload allocates this many bytes.
  if (length > cMaxPayloadBytes)
    return fail("the record's inputs are larger than " + std::to_string(cMaxPayloadBytes) +
                " bytes");
  // What follows the length: the compressed payload, then four bytes of checksum.
  std::size_t headBytes = cMagic.size() + 1;
  // Counts the bytes that Writer::Unsigned uses for this length: one up to 127, two for 300. The
  // compressed data starts after them.
  for (std::uint64_t v = length;; v >>= 7) {
    ++headBytes;
    if (v < 0x80) break;
  }
  // Without this test the subtraction below would wrap around on a short input.
  if (bytes.size() < headBytes + 4) return fail("the record is cut short");
  const std::string_view compressed = bytes.substr(headBytes, bytes.size() - headBytes - 4);
  std::string why;
  const auto payload = inflatePayload(compressed, static_cast<std::size_t>(length), why);
  if (!payload) return fail(why);
  const std::string_view tail = bytes.substr(bytes.size() - 4);
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i)
    stored |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(tail[i])) << (8 * i);
  if (stored != crcOf(version, *payload)) return fail("the record's checksum does not match");

  GameRecord record;
  Reader r(*payload);
  const auto rules = intIn(static_cast<std::int64_t>(r.Unsigned()), 0, 1 << 30);
  const std::uint8_t flags = r.Byte();
  record.seed = r.Fixed64();
  record.ticket = r.String(cMaxTicketBytes);
  // One test serves the whole header because a failed read stays failed.
  if (r.failed() || !rules || flags > 3) return fail("the record's header is damaged");
  record.rulesVersion = *rules;
  record.timeLimit = flags & 1;
  // With flags at most 3 the shift leaves 0 or 1, both of them values of EStart.
  record.start = static_cast<GameRecord::EStart>(flags >> 1);

  const std::uint64_t count = r.Unsigned();
  if (r.failed()) return fail("the record's header is damaged");
  if (count > cMaxEntries) return fail("the record holds too many entries");
  // What has been read so far, which is where the tags start.
  const std::size_t tagsAt = payload->size() - r.Remaining();
  // Each entry needs at least its tag byte, so a count beyond the bytes left cannot be right. This
  // also keeps the reserve below in proportion to the payload.
  if (count > r.Remaining()) return fail("the record is cut short");
  const std::string_view tags = std::string_view(*payload).substr(tagsAt, count);
  // From here the reader stands on the values, while the tags are taken by index beside it.
  r = Reader(std::string_view(*payload).substr(tagsAt + count));
  Context c;
  // The first session has no resume to announce it, so the count starts at 1.
  int sessions = 1;
  bool anchored = false, ended = false;
  record.entries.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    // An end must be the last entry; any tag after it fails.
    if (ended) return fail("the record goes on after the end of the game");
    const auto tag = static_cast<std::uint8_t>(tags[i]);
    const std::uint8_t kind = tag & 0x0f;
    std::int64_t delta = tag >> 4;
    if (delta == cFrameEscape) delta = r.Signed();
    if (r.failed()) return fail("the record is cut short");
    if (delta < 0) return fail("the record's frames go backwards");
    // The delta is tested alone first, so the sum after it cannot overflow.
    if (delta > cMaxSessionFrames || c.frame + delta > cMaxSessionFrames)
      return fail("a session is longer than " + std::to_string(cMaxSessionFrames) + " frames");
    GameRecord::Entry entry;
    entry.frame = c.frame + delta;
    switch (kind) {
      case kMouseDown:
      case kMouseMove:
      case kMouseUp:
      case kTouchDown:
      case kTouchMove:
      case kTouchUp: {
        GameRecord::Pointer p;
        p.touch = kind >= kTouchDown;
        // The offset within its group of three gives the action: kind 5 is touch, and 5 - 3 = 2 is
        // a release.
        const int action = (kind - (p.touch ? kTouchDown : kMouseDown));
        p.type = action == 0   ? Type::PointerDown
                 : action == 2 ? Type::PointerUp
                               : Type::PointerMove;
        std::int64_t dx = r.Signed(), dy = r.Signed();
        // Tested before the velocity is added, since an extreme number could overflow that sum.
        if (wildChange(dx) || wildChange(dy)) return fail("a pointer position is damaged");
        if (p.type == Type::PointerMove) {
          dx += c.velocity.x;
          dy += c.velocity.y;
        }
        const auto at = addUnits(c.last, dx, dy);
        if (r.failed() || !at) return fail("a pointer position is damaged");
        // The new velocity is measured from the old position, so it must be taken before c.last is
        // replaced.
        c.velocity = p.type == Type::PointerMove
                         ? engine::PointerGrid::Units{at->x - c.last.x, at->y - c.last.y}
                         : engine::PointerGrid::Units{};
        c.last = *at;
        p.at = *at;
        entry.what = p;
        break;
      }
      case kWheel: {
        GameRecord::Wheel w;
        const std::int64_t dx = r.Signed();
        const std::int64_t dy = r.Signed();
        const auto at = addUnits(c.last, dx, dy);
        const auto x = intIn(r.Signed(), -(1 << 24), 1 << 24);
        const auto y = intIn(r.Signed(), -(1 << 24), 1 << 24);
        if (r.failed() || !at || !x || !y) return fail("a wheel entry is damaged");
        c.last = *at;
        w.at = *at;
        w.x16 = *x;
        w.y16 = *y;
        entry.what = w;
        break;
      }
      case kKey: {
        const std::uint8_t b = r.Byte();
        const int code = b & 0x7f;
        // Code 0 and codes from Count on are refused, so the cast below yields a code inside the
        // enumeration's range.
        if (r.failed() || code <= 0 || code >= static_cast<int>(engine::KeyCode::Count))
          return fail("a key entry is damaged");
        entry.what = GameRecord::Key{!(b & 0x80), static_cast<engine::KeyCode>(code)};
        break;
      }
      case kText: {
        GameRecord::Text t;
        const std::uint8_t editing = r.Byte();
        const auto cursor = intIn(r.Signed(), -1, static_cast<std::int64_t>(cMaxTextBytes));
        t.text = r.String(cMaxTextBytes);
        if (r.failed() || editing > 1 || !cursor) return fail("a text entry is damaged");
        t.editing = editing == 1;
        t.cursor = *cursor;
        entry.what = std::move(t);
        break;
      }
      case kPause: {
        const std::uint8_t b = r.Byte();
        if (r.failed() || b > 1) return fail("a pause entry is damaged");
        entry.what = GameRecord::Pause{b == 1};
        break;
      }
      case kResize: {
        const auto w = intIn(static_cast<std::int64_t>(r.Unsigned()), 1, 16384);
        const auto h = intIn(static_cast<std::int64_t>(r.Unsigned()), 1, 16384);
        if (r.failed() || !w || !h) return fail("a screen size is damaged");
        entry.what = GameRecord::Resize{*w, *h};
        break;
      }
      case kClock: {
        const std::int64_t ms = r.Signed();
        constexpr std::int64_t cEarliest = -62135596800000LL, cLatest = 253402300799999LL;
        if (r.failed() || ms < cEarliest || ms > cLatest) return fail("a clock entry is damaged");
        entry.what = GameRecord::ClockSet{ms};
        break;
      }
      case kNetwork: {
        const std::uint8_t b = r.Byte();
        if (r.failed() || b > 1) return fail("a network entry is damaged");
        entry.what = GameRecord::Network{b == 1};
        break;
      }
      case kCheckpoint: {
        const auto step = intIn(static_cast<std::int64_t>(r.Unsigned()), 0, 0x7fffffff);
        const std::uint8_t quit = r.Byte();
        if (r.failed() || !step || quit > 1) return fail("a checkpoint is damaged");
        entry.what = GameRecord::Checkpoint{*step, quit == 1};
        break;
      }
      case kSession: {
        const std::uint8_t which = r.Byte();
        if (which == cSessionAnchor) {
          GameRecord::Anchor a;
          a.frameCount = r.Signed();
          a.time = r.Double();
          a.realtime = r.Double();
          const auto clock = readClock(r);
          const auto environment = readEnvironment(r);
          const std::uint8_t keyFlags = r.Byte();
          const std::uint8_t cursor = r.Byte();
          if (keyFlags > 7 || cursor > 8) return fail("the anchor is damaged");
          // Splits the packed cursor again: 5 gives x 1 and y 2. The limit of 8 above keeps both
          // within 0 to 2.
          a.keys = {(keyFlags & 1) != 0, (keyFlags & 2) != 0, cursor / 3, cursor % 3,
                    (keyFlags & 4) != 0};
          if (r.failed() || !clock || !environment || a.frameCount < 0 ||
              a.frameCount > cMaxSessionFrames || !finiteTime(a.time) || !finiteTime(a.realtime))
            return fail("the anchor is damaged");
          // An anchor belongs to the first session alone, and there may be only one.
          if (anchored || sessions > 1) return fail("the record has a second anchor");
          if (a.frameCount != entry.frame) return fail("the anchor is not at its frame");
          a.clock = *clock;
          a.environment = *environment;
          anchored = true;
          entry.what = a;
        } else if (which == cSessionResume) {
          GameRecord::Resume s;
          const auto step = intIn(static_cast<std::int64_t>(r.Unsigned()), 0, 0x7fffffff);
          const auto clock = readClock(r);
          const auto environment = readEnvironment(r);
          if (r.failed() || !step || !clock || !environment) return fail("a resume is damaged");
          // A resume's delta would count from the session before it, so it must be 0.
          if (delta != 0) return fail("a resume is not at the start of its session");
          if (++sessions > cMaxSessions) return fail("the record has too many sessions");
          s.stepIndex = *step;
          s.clock = *clock;
          s.environment = *environment;
          // Matches the reset in writeEntry. With the entry's frame set to 0 as well, the next
          // delta counts from the new session's start.
          c.NewSession();
          entry.frame = 0;
          entry.what = s;
        } else {
          return fail("a session entry is damaged");
        }
        break;
      }
      case kEnd: {
        GameRecord::End e;
        const auto score = intIn(r.Signed(), 0, 0x7fffffff);
        // The week may be any int, negative ones included, while a score below 0 is refused.
        const auto week = intIn(r.Signed(), std::numeric_limits<int>::min(), 0x7fffffff);
        e.digest = r.Fixed64();
        if (r.failed() || !score || !week) return fail("the end is damaged");
        e.score = *score;
        e.week = *week;
        ended = true;
        entry.what = e;
        break;
      }
    }
    // Moved on only after the entry is accepted; the next delta adds to it.
    c.frame = entry.frame;
    record.entries.push_back(std::move(entry));
  }
  // Values left over mean that tags and values do not match, even if each entry read well.
  if (!r.AtEnd()) return fail("the record holds more than its entries");
  return record;
}
