/*
 * Checks strict UTF-8 decoding, encoding and stepping against byte sequences written out by hand.
 * One table drives the reading side: each text is decoded step by step, and the same expected
 * characters then predict what validation and cleaning must return. Bytes that don't form a valid
 * sequence are refused one at a time, so decoding resumes at the very next byte. The boundary
 * functions are tested on well-formed text.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Utf8;

struct DecodeCase {
  const char* name;
  // A hex escape takes in every hex digit that follows it, so "\x80a" would be read as one escape.
  // That is why some cases split the literal before the letter a.
  std::string bytes;
  std::u32string decoded;  // what Next reads, U+FFFD for each byte it refuses
};

// Each refusal is a form a lenient decoder lets through: the strict rules hold at every
// length, at the edges of the ranges and at the end of the text.
const DecodeCase kDecodeCases[] = {
    {"ascii", "az", U"az"},
    {"two bytes", "a\xC3\xA9z", U"a\u00E9z"},
    {"three bytes", "\xE6\x97\xA5", U"\u65E5"},
    {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"last before the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
    {"first after the surrogates", "\xEE\x80\x80", U"\uE000"},
    {"overlong slash in two bytes", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"overlong in two bytes, highest", "\xC1\xBF", U"\uFFFD\uFFFD"},
    {"overlong in three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
    {"overlong in three bytes, highest", "\xE0\x9F\xBF", U"\uFFFD\uFFFD\uFFFD"},
    {"overlong in four bytes", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"first surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"last surrogate", "\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"lead F5", "\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"five-byte lead", "\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"stray continuation",
     "\x80"
     "a",
     U"\uFFFDa"},
    {"not a lead byte",
     "\xFF"
     "a",
     U"\uFFFDa"},
    {"lead without its continuation",
     "\xC3"
     "a",
     U"\uFFFDa"},
    {"three bytes cut short at the end", "\xE6\x97", U"\uFFFD\uFFFD"},
    {"four bytes cut short at the end", "x\xF0\x9F\x98", U"x\uFFFD\uFFFD\uFFFD"},
    {"a good sequence after a broken one", "\xE6\x97\xE6\x97\xA5", U"\uFFFD\uFFFD\u65E5"},
};

// A broken sequence costs one replacement per byte, not one for the whole. In E6 97 E6 97 A5 the
// first two bytes are refused singly and the last three still give U+65E5.
TEST(Utf8, DecodesWellFormedSequencesAndRefusesEveryOtherFormByteByByte) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.name);
    std::u32string decoded;
    // Next moves pos itself, and the loop ends only because it advances by at least one byte even
    // on a refusal.
    for (std::size_t pos = 0; pos < c.bytes.size();) {
      const std::size_t before = pos;
      // Must be read before Next, which changes pos. A length of 0 marks a refusal, for which the
      // expected step is one byte.
      const std::size_t length = Utf8::SequenceLength(c.bytes, pos);
      decoded.push_back(Utf8::Next(c.bytes, pos));
      EXPECT_EQ(pos - before, length == 0 ? 1 : length) << "at byte " << before;
    }
    EXPECT_EQ(decoded, c.decoded);
    // Works because no case encodes a genuine U+FFFD; such a case would count as malformed here,
    // and its character would be left out of the kept text too.
    const bool wellFormed = c.decoded.find(Utf8::cReplacement) == std::u32string::npos;
    EXPECT_EQ(Utf8::IsValid(c.bytes), wellFormed);
    // Dropping the refused bytes leaves exactly the accepted characters, as valid text.
    std::string kept;
    for (char32_t code : c.decoded)
      if (code != Utf8::cReplacement) kept += Utf8::Encode(code);
    EXPECT_EQ(Utf8::DropInvalid(c.bytes), kept);
    EXPECT_TRUE(Utf8::IsValid(Utf8::DropInvalid(c.bytes)));
  }
}

// Offsets at the end and well beyond it must give 0 and not read outside the text.
TEST(Utf8, SequenceLengthIsZeroPastTheEnd) {
  EXPECT_EQ(Utf8::SequenceLength("", 0), 0u);
  EXPECT_EQ(Utf8::SequenceLength("ab", 2), 0u);
  EXPECT_EQ(Utf8::SequenceLength("ab", 7), 0u);
}

// A surrogate and a value above U+10FFFF both become EF BF BD, the encoding of U+FFFD. For U+00E9
// the bits 11101001 split into 00011 and 101001, giving C3 A9.
TEST(Utf8, EncodesEveryCodePointAndReplacesWhatUtf8CannotCarry) {
  struct Case {
    char32_t code;
    std::string bytes;
  };
  const Case cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u65E5', "\xE6\x97\xA5"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
      {0xD800, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8::Encode(c.code), c.bytes) << static_cast<unsigned>(c.code);
    std::size_t pos = 0;
    // Reads the expected bytes back, so a replaced code returns as U+FFFD and not as itself.
    EXPECT_EQ(Utf8::Next(c.bytes, pos), c.code > 0x10FFFF || c.code == 0xD800 ? U'\uFFFD' : c.code);
  }
}

TEST(Utf8, BoundariesStepWholeCodePointsOfWellFormedText) {
  const std::string text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";  // a é 日 😀
  // The characters take 1, 2, 3 and 4 bytes, so the running sums are their starts, and the last
  // entry is the size of the text.
  const std::size_t starts[] = {0, 1, 3, 6, 10};
  // Each pair of neighbouring starts is tested in both directions, so stepping forward and back
  // must agree for every length.
  for (std::size_t i = 0; i + 1 < std::size(starts); ++i) {
    EXPECT_EQ(Utf8::NextBoundary(text, starts[i]), starts[i + 1]);
    EXPECT_EQ(Utf8::PreviousBoundary(text, starts[i + 1]), starts[i]);
    EXPECT_EQ(Utf8::OffsetOfCodePoint(text, i), starts[i]);
  }
  // At either end there is nowhere to go, and the offset stays put. An index past the last
  // character, here 9 of 4, gives the size of the text.
  EXPECT_EQ(Utf8::NextBoundary(text, text.size()), text.size());
  EXPECT_EQ(Utf8::PreviousBoundary(text, 0), 0u);
  EXPECT_EQ(Utf8::CodePointCount(text), 4u);
  EXPECT_EQ(Utf8::OffsetOfCodePoint(text, 9), text.size());
}

}  // namespace
