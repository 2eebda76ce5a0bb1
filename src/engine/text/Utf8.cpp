/*
 * Steps through UTF-8 by byte offset in two ways. SequenceLength is the strict check, and Next and
 * DropInvalid advance by its result, or by one byte when it is 0, so they move on over broken
 * input too. The boundary and counting functions look only at the continuation bits, which is why
 * they need text already known to be well-formed.
 */
#include "engine/text/Utf8.h"

#include <utf8.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace engine {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// How many bytes a sequence with this lead byte claims; 0 for a byte no sequence starts with.
std::size_t claimedLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // The shifts leave only the marker bits: 0xE2 >> 4 is 0xE, so it claims 3 bytes, while the
  // continuation byte 0x82 matches no case and gives 0.
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

}  // namespace

std::size_t Utf8::SequenceLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const std::size_t length = claimedLength(static_cast<unsigned char>(text[pos]));
  // pos is below the size here, so the subtraction cannot wrap. A sequence cut short by the end is
  // refused before is_valid could read past the view.
  if (length == 0 || length > text.size() - pos) return 0;
  // utfcpp judges exactly the claimed bytes: overlong forms, surrogates and values past
  // U+10FFFF are refused as well as bytes that do not continue the sequence.
  const char* begin = text.data() + pos;
  return utf8::is_valid(begin, begin + length) ? length : 0;
}

char32_t Utf8::Next(std::string_view text, std::size_t& pos) {
  const std::size_t length = SequenceLength(text, pos);
  if (length == 0) {
    ++pos;
    return cReplacement;
  }
  const char* it = text.data() + pos;
  // The unchecked decoder is enough because SequenceLength has validated these bytes. It advances
  // only the local pointer, so pos is moved separately.
  const char32_t code = utf8::unchecked::next(it);
  pos += length;
  return code;
}

bool Utf8::IsValid(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

std::string Utf8::DropInvalid(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = SequenceLength(text, pos);
    if (length == 0) {
      ++pos;
      continue;
    }
    out.append(text.substr(pos, length));
    pos += length;
  }
  return out;
}

std::string Utf8::Encode(char32_t code) {
  // Must come before the append, which does no checking of its own.
  if (code > cLargest || (code >= 0xD800 && code <= 0xDFFF)) code = cReplacement;
  std::string out;
  utf8::unchecked::append(static_cast<std::uint32_t>(code), std::back_inserter(out));
  return out;
}

std::size_t Utf8::NextBoundary(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  // The first step is unconditional, to leave the lead byte: from 0 in C3 A9 the result is 2.
  ++pos;
  while (pos < text.size() && isContinuation(static_cast<unsigned char>(text[pos]))) ++pos;
  return pos;
}

std::size_t Utf8::PreviousBoundary(std::string_view text, std::size_t pos) {
  if (pos == 0) return 0;
  pos = std::min(pos, text.size()) - 1;
  while (pos > 0 && isContinuation(static_cast<unsigned char>(text[pos]))) --pos;
  return pos;
}

std::size_t Utf8::CodePointCount(std::string_view text) {
  // A well-formed sequence has exactly one byte that is not a continuation, its lead, so counting
  // those counts code points.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return !isContinuation(static_cast<unsigned char>(c));
  }));
}

std::size_t Utf8::OffsetOfCodePoint(std::string_view text, std::size_t n) {
  std::size_t pos = 0;
  while (n-- > 0 && pos < text.size()) pos = NextBoundary(text, pos);
  return pos;
}

}  // namespace engine
