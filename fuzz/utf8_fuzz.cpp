// The game's one UTF-8 judge (engine/text/Utf8) against the three decoders it replaced, kept
// here as they were: where an old decoder was already strict (the name field's and the
// script echo's) every answer is the same; where one was lenient (the typeface choice's and
// the line breaker's) every sequence it refused is still refused and every well-formed one
// reads the same. Besides: decoding always advances, what is kept after dropping the refused
// bytes is well-formed, and well-formed text re-encodes to its own bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/text/Utf8.h"

namespace {

// The name field's check, as it was: the length of the well-formed sequence at s[i], or 0.
std::size_t oldFieldSequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (byte(1) < lo || byte(1) > hi) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((byte(k) & 0xC0) != 0x80) return 0;
  return length;
}

// The script echo's check of a byte at or above 0x80, as it was: the length of the sequence
// and its code point, or 0.
std::size_t oldEchoSequence(std::string_view text, std::size_t i, unsigned& code) {
  const auto b = static_cast<unsigned char>(text[i]);
  const int length = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 ? 2 : 0;
  code = length == 4 ? b & 0x07u : length == 3 ? b & 0x0fu : b & 0x1fu;
  bool ok = length > 0 && b <= 0xf4 && i + static_cast<std::size_t>(length) <= text.size();
  for (int k = 1; ok && k < length; ++k) {
    const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    ok = (c & 0xc0) == 0x80;
    code = (code << 6) | (c & 0x3fu);
  }
  ok = ok && !(length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) &&
       !(length == 4 && (code < 0x10000 || code > 0x10ffff));
  return ok ? static_cast<std::size_t>(length) : 0;
}

// The typeface choice's decoder, used by the line breaker too, as it was (lenient: it took
// overlong forms, surrogates and values past U+10FFFF).
char32_t oldFontNextCodePoint(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    ++pos;
    return U'\uFFFD';
  }
  if (pos + extra >= s.size()) {
    ++pos;
    return U'\uFFFD';
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return U'\uFFFD';
    }
    c = (c << 6) | (b & 0x3F);
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::Utf8;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t length = Utf8::SequenceLength(text, i);
    FUZZ_CHECK(length <= 4 && i + length <= text.size());
    // Strict before: the same answer at every byte.
    FUZZ_CHECK(length == oldFieldSequenceLength(text, i));
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      unsigned oldCode = 0;
      const std::size_t oldLength = oldEchoSequence(text, i, oldCode);
      FUZZ_CHECK(length == oldLength);
      if (length > 0) {
        std::size_t at = i;
        FUZZ_CHECK(Utf8::Next(text, at) == oldCode);
      }
    }
    // Lenient before: a refusal stays a refusal, and what is well-formed reads the same.
    std::size_t oldAt = i, newAt = i;
    const char32_t oldCode = oldFontNextCodePoint(text, oldAt);
    const char32_t newCode = Utf8::Next(text, newAt);
    FUZZ_CHECK(newAt > i);
    if (oldCode == U'\uFFFD' && oldAt == i + 1) FUZZ_CHECK(newCode == U'\uFFFD' && newAt == i + 1);
    if (length > 0) FUZZ_CHECK(oldCode == newCode && oldAt == newAt);
    if (length == 0) FUZZ_CHECK(newCode == Utf8::cReplacement && newAt == i + 1);
  }

  const std::string kept = Utf8::DropInvalid(text);
  FUZZ_CHECK(Utf8::IsValid(kept));
  FUZZ_CHECK(Utf8::IsValid(text) == (kept.size() == text.size()));
  std::string again;
  for (std::size_t pos = 0; pos < kept.size();) again += Utf8::Encode(Utf8::Next(kept, pos));
  FUZZ_CHECK(again == kept);
  FUZZ_CHECK(Utf8::CodePointCount(kept) <= kept.size());
  return 0;
}
