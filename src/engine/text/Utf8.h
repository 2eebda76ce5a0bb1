// The one judge of UTF-8 in the game: every reader of text from outside (typed text, script
// lines, the text table) and the line breaker decide here, on utfcpp's strict rules, what a
// well-formed sequence is. Overlong forms, surrogates, code points past U+10FFFF, stray
// continuation bytes and sequences cut short are never accepted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  static constexpr char32_t cReplacement = U'\uFFFD';
  static constexpr char32_t cLargest = U'\U0010FFFF';

  // Length in bytes (1 to 4) of the well-formed sequence that starts at `pos`, or 0 when the
  // bytes there are not one (or `pos` is past the end).
  static std::size_t SequenceLength(std::string_view text, std::size_t pos);
  // Decodes the code point at `pos` (which must be before the end) and moves `pos` past it;
  // bytes that do not start a well-formed sequence read as U+FFFD, one byte at a time.
  static char32_t Next(std::string_view text, std::size_t& pos);
  // Whether all of `text` is well-formed.
  static bool IsValid(std::string_view text);
  // `text` with every byte that is not part of a well-formed sequence left out.
  static std::string DropInvalid(std::string_view text);
  // The UTF-8 of one code point; U+FFFD for a surrogate or a value past U+10FFFF.
  static std::string Encode(char32_t code);

  // For well-formed text: the boundary after and before `pos` (a byte offset on a boundary),
  // the number of code points, and the offset of the n-th code point (the end when there
  // are fewer).
  static std::size_t NextBoundary(std::string_view text, std::size_t pos);
  static std::size_t PreviousBoundary(std::string_view text, std::size_t pos);
  static std::size_t CodePointCount(std::string_view text);
  static std::size_t OffsetOfCodePoint(std::string_view text, std::size_t n);
};

}  // namespace engine
