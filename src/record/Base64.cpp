/*
 * Turns bytes into padded Base64 text and back. Decode accepts only text that Encode can produce,
 * so each byte string has exactly one valid spelling; anything else gives no value rather than
 * partial output.
 */
#include "record/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view cAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> decodeTable() {
  std::array<std::int8_t, 256> t{};
  // Zero cannot mark an invalid character, since it is the value of 'A'.
  for (auto& v : t) v = -1;
  for (std::size_t i = 0; i < cAlphabet.size(); ++i)
    t[static_cast<unsigned char>(cAlphabet[i])] = static_cast<std::int8_t>(i);
  return t;
}
constexpr auto cDecode = decodeTable();

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The unsigned casts keep bytes from 0x80 up from sign-extending over their neighbours.
    const std::uint32_t v = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                            (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                            static_cast<std::uint8_t>(bytes[i + 2]);
    out += cAlphabet[(v >> 18) & 63];
    out += cAlphabet[(v >> 12) & 63];
    out += cAlphabet[(v >> 6) & 63];
    out += cAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits: the single byte "M" becomes "TQ==".
    std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    out += cAlphabet[(v >> 18) & 63];
    out += cAlphabet[(v >> 12) & 63];
    out += rest == 2 ? cAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  // Empty text passes and decodes to an empty string, which differs from no value.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    std::uint32_t v = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char ch = text[i + j];
      if (ch == '=') {
        // Padding only closes the text, in its last one or two places.
        if (!last || j < 2) return std::nullopt;
        ++pad;
        v <<= 6;
        continue;
      }
      // Refuses a character after padding, as in "TQ=A".
      if (pad > 0) return std::nullopt;
      const std::int8_t d = cDecode[static_cast<unsigned char>(ch)];
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    // Bits the padding leaves over are zero in the one way of writing the bytes.
    if ((pad == 1 && (v & 0xff) != 0) || (pad == 2 && (v & 0xffff) != 0)) return std::nullopt;
    // Each '=' drops one byte: "TQ==" yields only "M", while "TR==" was refused above for its
    // leftover bit.
    out += static_cast<char>((v >> 16) & 0xff);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xff);
    if (pad < 1) out += static_cast<char>(v & 0xff);
  }
  return out;
}
