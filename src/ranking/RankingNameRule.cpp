#include "ranking/RankingNameRule.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Unicode's format characters (general category Cf, Unicode 15.1) with the line (Zl)
// and paragraph (Zp) separators, as ranges sorted by their first code point.
constexpr std::pair<char32_t, char32_t> cRefusedRanges[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Decodes one UTF-8 code point at `i`, advancing it; nothing for a malformed sequence.
std::optional<char32_t> next(std::string_view s, std::size_t& i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = b(i);
  int length = lead < 0x80         ? 1
               : (lead >> 5) == 6  ? 2
               : (lead >> 4) == 14 ? 3
               : (lead >> 3) == 30 ? 4
                                   : 0;
  if (length == 0 || i + length > s.size()) return std::nullopt;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b(i + k) & 0x3F);
  }
  static constexpr char32_t cLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < cLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  i += length;
  return c;
}

}  // namespace

bool RankingNameRule::IsRefused(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // controls (Cc)
  return std::any_of(std::begin(cRefusedRanges), std::end(cRefusedRanges),
                     [c](const auto& r) { return c >= r.first && c <= r.second; });
}

std::optional<char32_t> RankingNameRule::RefusedCharacter(std::string_view name) {
  for (std::size_t i = 0; i < name.size();) {
    const auto c = next(name, i);
    if (!c) return U'\uFFFD';
    if (IsRefused(*c)) return *c;
  }
  return std::nullopt;
}
