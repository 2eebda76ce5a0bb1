// The characters a ranking name may not hold, the same as the backend refuses.
#include "ranking/RankingNameRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RankingNameRuleTest, RefusesControlFormatAndSeparatorCharactersAndBrokenText) {
  const struct {
    std::string name;
    std::optional<char32_t> refused;
  } cases[] = {
      {"Ada", std::nullopt},
      {"   ", std::nullopt},
      {"Zoë 山田 김민 😀", std::nullopt},
      {"عربي", std::nullopt},          // right-to-left letters are letters
      {"e\u0301", std::nullopt},       // a combining accent is a mark, not a format character
      {"a\u200Bb\u200Bc", U'\u200B'},  // zero-width space: draws as "abc"
      {"a\u200Cb", U'\u200C'},         // zero-width non-joiner
      {"a\u200Db", U'\u200D'},         // zero-width joiner
      {"abc\u202Edef", U'\u202E'},     // right-to-left override
      {"a\u2066b", U'\u2066'},         // left-to-right isolate
      {"a\u200Fb", U'\u200F'},         // right-to-left mark
      {"\uFEFFAda", U'\uFEFF'},        // byte order mark
      {"a\u00ADb", U'\u00AD'},         // soft hyphen
      {"a\u2060b", U'\u2060'},         // word joiner
      {"a\u2028b", U'\u2028'},         // line separator
      {"a\u2029b", U'\u2029'},         // paragraph separator
      {"tab\there", U'\t'},
      {"a\u0085b", U'\u0085'},                    // next line, a C1 control
      {"\U000E0041", U'\U000E0041'},              // a tag character
      {std::string("a\xC0\xAF"), U'\uFFFD'},      // an overlong encoding of "/"
      {std::string("a\xED\xA0\x80"), U'\uFFFD'},  // a surrogate
      {std::string("ab\xE2\x80"), U'\uFFFD'},     // cut short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RankingNameRule::RefusedCharacter(c.name), c.refused) << c.name;
  }
}

}  // namespace
