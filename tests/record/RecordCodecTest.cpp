/*
 * Checks that a game record comes back unchanged from encoding and decoding, that a steady drag
 * stays small, and that bytes breaking a rule of the format are refused with a fitting reason. One
 * sample record serves both sides: it is round-tripped whole, and many refusal cases either damage
 * its encoded bytes or alter a copy and encode that. Those cases pick entries by position, so
 * adding or moving an entry in the sample shifts what they alter. Base64 is tested separately at
 * the end.
 */
#include "record/RecordCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "record/Base64.h"
#include "support/RecordBytes.h"
#include "support/TestNames.h"

namespace {

using Record = GameRecord;
using Type = engine::InputEvent::Type;
using engine::KeyCode;

// A record with one entry of every kind, in the order a game makes them.
Record everyKind() {
  Record r;
  r.rulesVersion = 1;
  r.timeLimit = false;
  r.seed = 0x0123456789abcdefULL;
  r.ticket = "tk-42";
  r.start = Record::EStart::newGame;
  const Record::Environment env{540, 960, true, false, -1};
  const Record::ClockState clock{1767607200000LL, 12.5};
  // Entries keep the order of these calls, and the refusal cases index into it: 2 is the first
  // press, 5 a move, 13 a key, 15 a text and 20 the clock setting. Inserting an entry before one
  // of these means correcting its index there.
  auto add = [&r](std::int64_t frame, Record::What what) { r.entries.emplace_back(frame, what); };
  add(0, Record::Checkpoint{0, false});
  add(750, Record::Anchor{750, 12.5, 12.516666666666667, clock, env, {true, true, 2, 0, true}});
  add(751, Record::Pointer{Type::PointerDown, false, {-270, -620}});
  // Six even steps from the press at (-270, -620). With i = 6 the move is at frame 757 and (-270 +
  // 270, -620 + 960) = (0, 340), where the release at frame 758 also lies, so the release brings
  // no change of position.
  for (int i = 1; i <= 6; ++i)
    add(751 + i, Record::Pointer{Type::PointerMove, false, {-270 + 45 * i, -620 + 160 * i}});
  add(758, Record::Pointer{Type::PointerUp, false, {0, 340}});
  add(760, Record::Pointer{Type::PointerDown, true, {12, -3}});
  add(761, Record::Pointer{Type::PointerUp, true, {14, -1}});
  add(790, Record::Wheel{{5, 5}, 0, -24});
  add(800, Record::Key{true, KeyCode::Digit7});
  add(801, Record::Key{false, KeyCode::Digit7});
  add(820, Record::Text{false, "Ada", 0});
  // One character in three UTF-8 bytes, all above 0x7f, so a text must come back byte for byte and
  // not just as ASCII.
  add(821, Record::Text{true, "\xe3\x81\x82", 1});
  add(830, Record::Checkpoint{1, false});
  add(900, Record::Pause{true});
  add(900, Record::Pause{false});
  add(900, Record::ClockSet{1767607260000LL});
  add(901, Record::Resize{720, 1280});
  add(901, Record::Network{false});
  add(905, Record::Checkpoint{1, true});
  // A resume starts frames from 0 again. The drop from 905 to 0 is accepted here, while a drop
  // without a resume is refused.
  add(0, Record::Resume{1, {1767610000000LL, 0}, {800, 1200, false, true, 1}});
  add(40, Record::Pointer{Type::PointerDown, false, {0, 0}});
  add(41, Record::Checkpoint{2, false});
  add(5000, Record::End{1234, 470, 0xfeedfacecafebeefULL});
  return r;
}

// The same record, said entry by entry where they differ.
void expectSame(const Record& got, const Record& want) {
  EXPECT_EQ(got.rulesVersion, want.rulesVersion);
  EXPECT_EQ(got.timeLimit, want.timeLimit);
  EXPECT_EQ(got.seed, want.seed);
  EXPECT_EQ(got.ticket, want.ticket);
  EXPECT_EQ(got.start, want.start);
  // The loop indexes both lists with one counter, so different lengths must stop here. ASSERT
  // leaves only this helper, and the calling test goes on.
  ASSERT_EQ(got.entries.size(), want.entries.size());
  for (std::size_t i = 0; i < got.entries.size(); ++i) {
    EXPECT_EQ(got.entries[i].frame, want.entries[i].frame) << "entry " << i;
    EXPECT_EQ(got.entries[i].what.index(), want.entries[i].what.index()) << "entry " << i;
    EXPECT_TRUE(got.entries[i].what == want.entries[i].what) << "entry " << i;
  }
  EXPECT_TRUE(got == want);
}

TEST(RecordCodec, EveryKindOfEntryReadsBackAsItWasWritten) {
  const Record r = everyKind();
  const std::string bytes = RecordCodec::Encode(r);
  const auto back = RecordCodec::Decode(bytes);
  ASSERT_TRUE(std::holds_alternative<Record>(back)) << std::get<RecordCodec::Error>(back).reason;
  expectSame(std::get<Record>(back), r);
  // The fast form reads the same.
  const auto fast = RecordCodec::Decode(RecordCodec::Encode(r, true));
  ASSERT_TRUE(std::holds_alternative<Record>(fast));
  expectSame(std::get<Record>(fast), r);
}

// Jumps between opposite corners, 16777216 units out on each axis, change a coordinate by 33554432
// from one entry to the next, and back again with the sign turned. The last gap runs from frame 3
// to the session limit, so the limit itself is still accepted.
TEST(RecordCodec, PositionsAtTheGridsFarCornersAndLongGapsReadBack) {
  Record r;
  r.rulesVersion = 7;
  r.timeLimit = true;
  r.seed = ~0ULL;
  r.start = Record::EStart::firstLaunch;
  r.entries.emplace_back(
      0, Record::Anchor{0, 0, 0, {-62135596800000LL, 0}, {1, 1, false, false, 0}, {}});
  r.entries.emplace_back(1, Record::Pointer{Type::PointerDown, false, {-(1 << 24), 1 << 24}});
  r.entries.emplace_back(2, Record::Pointer{Type::PointerMove, false, {1 << 24, -(1 << 24)}});
  r.entries.emplace_back(3, Record::Pointer{Type::PointerMove, false, {-(1 << 24), 1 << 24}});
  r.entries.emplace_back(RecordCodec::cMaxSessionFrames, Record::End{0x7fffffff, -3, 0});
  const auto back = RecordCodec::Decode(RecordCodec::Encode(r));
  ASSERT_TRUE(std::holds_alternative<Record>(back)) << std::get<RecordCodec::Error>(back).reason;
  expectSame(std::get<Record>(back), r);
}

TEST(RecordCodec, ASteadyDragCostsAboutOneByteAMove) {
  // Moves at a steady pace: after the first, each differs from the last by nothing.
  Record r;
  r.entries.emplace_back(0, Record::Anchor{});
  r.entries.emplace_back(1, Record::Pointer{Type::PointerDown, false, {-300, -600}});
  for (int i = 1; i <= 600; ++i)
    r.entries.emplace_back(1 + i,
                           Record::Pointer{Type::PointerMove, false, {-300 + i, -600 + 2 * i}});
  // Measured before compression: 3 bytes for each of 600 moves plus 80 for the rest allow 1880
  // bytes. At that size the finished file would have to stay under 188.
  const std::size_t payload = RecordCodec::EncodePayload(r).size();
  // A tag and two zero changes each.
  EXPECT_LE(payload, 3 * 600 + 80u);
  EXPECT_LT(RecordCodec::Encode(r).size(), payload / 10) << "deflate takes the repeats";
}

// The bytes come from a function, so each case builds its input when its test runs and not when
// the suite is registered.
struct RefusalCase {
  const char* name;
  std::function<std::string()> bytes;
  const char* reason;  // part of the reason given
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RecordCodecRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RecordCodecRefuses, WithItsReason) {
  const RefusalCase& c = GetParam();
  const auto result = RecordCodec::Decode(c.bytes());
  ASSERT_TRUE(std::holds_alternative<RecordCodec::Error>(result));
  EXPECT_NE(std::get<RecordCodec::Error>(result).reason.find(c.reason), std::string::npos)
      << std::get<RecordCodec::Error>(result).reason;
}

std::string good() { return RecordCodec::Encode(everyKind()); }

// Cases that alter a finished encoding aim at the header, the compressed data or the checksum.
// Cases that alter a Record rely on Encode writing out-of-range values as they are, since the
// limits are tested in Decode.
INSTANTIATE_TEST_SUITE_P(
    Bytes, RecordCodecRefuses,
    ::testing::Values(
        RefusalCase{"Empty", [] { return std::string(); }, "not a game record"},
        RefusalCase{"GarbageBytes", [] { return std::string("\x89PNG\r\n\x1a\n0000garbage", 19); },
                    "not a game record"},
        RefusalCase{"OtherFormatVersion",
                    [] {
                      std::string b = good();
                      b[3] = 2;
                      return b;
                    },
                    "record format 2"},
        RefusalCase{"CutAfterTheHeader", [] { return good().substr(0, 6); }, "cut short"},
        RefusalCase{"CutInTheMiddle",
                    [] {
                      const std::string b = good();
                      return b.substr(0, b.size() / 2);
                    },
                    "cut short or damaged"},
        RefusalCase{"OneByteOfTheCompressedPayloadChanged",
                    [] {
                      std::string b = good();
                      // XOR always yields a different byte; writing a fixed value could happen to
                      // match the one already there.
                      b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x20);
                      return b;
                    },
                    ""},
        RefusalCase{"ChecksumWrong",
                    [] {
                      std::string b = good();
                      b.back() = static_cast<char>(b.back() ^ 1);
                      return b;
                    },
                    "checksum"},
        RefusalCase{"BytesAppendedAfterTheChecksum", [] { return good() + "more"; }, ""},
        RefusalCase{"LargerThanAMebibyte",
                    [] { return std::string(RecordCodec::cMaxFileBytes + 1, 'Q'); },
                    "larger than 1048576 bytes"},
        RefusalCase{"TenMegabytesOfInputs",
                    [] {
                      // Well compressed, so the file is small; its inputs are not.
                      std::string payload = RecordCodec::EncodePayload(everyKind());
                      // The 10485760 repeated bytes added here compress to a file below the
                      // 1048576 limit, so a separate limit on the unpacked inputs has to stop
                      // them.
                      payload.pop_back();
                      return test_support::WrapRecordPayload(payload +
                                                             std::string(10 << 20, '\x11'));
                    },
                    "inputs are larger than"},
        RefusalCase{"EntriesAfterTheEnd",
                    [] {
                      Record r = everyKind();
                      r.entries.emplace_back(5001, Record::Key{true, KeyCode::Space});
                      return RecordCodec::Encode(r);
                    },
                    "goes on after the end"},
        RefusalCase{"FramesGoingBackwards",
                    [] {
                      Record r = everyKind();
                      // Entry 5 is the move at frame 754; at 10 it falls below the 753 before it,
                      // with no resume between them.
                      r.entries[5].frame = 10;
                      return RecordCodec::Encode(r);
                    },
                    "frames go backwards"},
        RefusalCase{"ASessionLongerThanSixHours",
                    [] {
                      Record r = everyKind();
                      r.entries.back().frame = RecordCodec::cMaxSessionFrames + 1;
                      return RecordCodec::Encode(r);
                    },
                    "longer than"},
        RefusalCase{"ATextLongerThanAKibibyte",
                    [] {
                      Record r = everyKind();
                      std::get<Record::Text>(r.entries[15].what).text.assign(2000, 'a');
                      return RecordCodec::Encode(r);
                    },
                    "text entry"},
        RefusalCase{"APointerFarOffTheGrid",
                    [] {
                      Record r = everyKind();
                      // One unit past 16777216, the furthest position the round trip above
                      // accepts.
                      std::get<Record::Pointer>(r.entries[2].what).at.x = (1 << 24) + 1;
                      return RecordCodec::Encode(r);
                    },
                    "pointer position"},
        RefusalCase{"AKeyNoKeyboardHas",
                    [] {
                      Record r = everyKind();
                      std::get<Record::Key>(r.entries[13].what).key = KeyCode::Count;
                      return RecordCodec::Encode(r);
                    },
                    "key entry"},
        RefusalCase{"ASecondAnchor",
                    [] {
                      Record r = everyKind();
                      Record::Anchor second;
                      second.frameCount = 752;
                      // Index 3 puts it between the press at 751 and the move at 752, so the
                      // frames stay in order and only the repeated anchor is wrong.
                      r.entries.insert(r.entries.begin() + 3, Record::Entry{752, second});
                      return RecordCodec::Encode(r);
                    },
                    "second anchor"},
        RefusalCase{"AClockBeyondTheYear9999",
                    [] {
                      Record r = everyKind();
                      // The first millisecond of the year 10000 in UTC; 253402300799999 would
                      // still be in 9999.
                      std::get<Record::ClockSet>(r.entries[20].what).startMs = 253402300800000LL;
                      return RecordCodec::Encode(r);
                    },
                    "clock entry"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Base64, ReadsAndWritesTheStandardsExamples) {
  // Lengths 1, 2 and 3 need two, one and no padding signs, and 4 to 6 repeat that after a whole
  // group. For "f", 01100110 splits into 011001 = 25, which is Z, and 10 filled up to 100000 = 32,
  // which is g.
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64::Encode(bytes), text);
    EXPECT_EQ(Base64::Decode(text), bytes);
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64, RefusesWhatIsNotBase64) {
  // Besides padding and foreign characters, the leftover bits count: h is 33, or 100001, and its
  // last four bits belong to no byte, so Zh== is refused where Zg== is read. Accepting it would
  // give one value two spellings.
  for (const char* text :
       {"Zg=", "Zg", "Z===", "Zm9v!", "Zg==Zg==", "Zm=v", "Zh==", "Zm9=", "Zm 9v"})
    EXPECT_FALSE(Base64::Decode(text)) << text;
}

}  // namespace
