// Which ranking names the game sends: a name holds no control character, no format
// character (bidi overrides and isolates, zero-width spaces and joiners, the byte order
// mark, soft hyphens...) and no line or paragraph separator, the same rule the backend
// applies, so that no name draws like another or reorders the row it shows in. Text
// that is not UTF-8 is refused as well.
#pragma once

#include <optional>
#include <string_view>

class RankingNameRule {
 public:
  // The first code point the rule refuses, or nothing when the name may be sent. For
  // text that is not UTF-8, U+FFFD.
  static std::optional<char32_t> RefusedCharacter(std::string_view name);
  static bool IsRefused(char32_t c);
};
