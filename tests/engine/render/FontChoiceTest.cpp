#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontChoice.h"

namespace {

using engine::FontChoice;
using engine::FontFace;

TEST(FontChoice, LanguageTagsPickTheirFace) {
  struct Case {
    const char* language;
    FontFace face;
  };
  const Case cases[] = {
      {"ja", FontFace::Japanese},
      {"ja-JP", FontFace::Japanese},
      {"ko", FontFace::Korean},
      {"ko_KR", FontFace::Korean},
      {"zh-Hans", FontFace::SimplifiedChinese},
      {"zh-CN", FontFace::SimplifiedChinese},
      {"zh", FontFace::SimplifiedChinese},
      {"zh-Hant", FontFace::TraditionalChinese},
      {"zh_TW", FontFace::TraditionalChinese},
      {"zh-Hant-HK", FontFace::TraditionalChinese},
      {"zh-HK", FontFace::TraditionalChinese},
      {"en", FontFace::Latin},
      {"fr", FontFace::Latin},
      {"", FontFace::Latin},
      {"jav", FontFace::Latin},
      {"kok", FontFace::Latin},  // not ja or ko
  };
  for (const Case& c : cases) EXPECT_EQ(FontChoice::ForLanguage(c.language), c.face) << c.language;
}

TEST(FontChoice, LatinTextsWithCjkOrHangulTakeACjkFace) {
  struct Case {
    FontFace language;
    const char* text;
    FontFace face;
  };
  const Case cases[] = {
      {FontFace::Latin, "Score 123", FontFace::Latin},
      {FontFace::Latin, "Best: 日本語", FontFace::Japanese},
      {FontFace::Latin, "ひらがな", FontFace::Japanese},
      {FontFace::Latin, "简体中文",
       FontFace::Japanese},  // Han in a Latin text: the Japanese face shows it
      {FontFace::Latin, "Name: 한국어", FontFace::Korean},
      {FontFace::Latin, "漢字 and 한글", FontFace::Korean},  // Hangul needs the Korean face
      {FontFace::Latin, "Café ünïcödé", FontFace::Latin},
      // A CJK language keeps its own face whatever the text holds.
      {FontFace::SimplifiedChinese, "한국어 and 日本", FontFace::SimplifiedChinese},
      {FontFace::TraditionalChinese, "English", FontFace::TraditionalChinese},
  };
  for (const Case& c : cases) EXPECT_EQ(FontChoice::ForText(c.language, c.text), c.face) << c.text;
}

TEST(FontChoice, DecodingSurvivesMalformedBytes) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"a\xC3\xA9z", U"a\u00E9z"},
      {"\xE6\x97\xA5", U"\u65E5"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xE6\x97", U"\uFFFD\uFFFD"},  // cut short at the end
      {"\xFF"
       "a",
       U"\uFFFDa"},  // not a lead byte
      {"\xC3"
       "a",
       U"\uFFFDa"},  // lead byte without its continuation
  };
  for (const Case& c : cases) {
    std::u32string decoded;
    for (std::size_t pos = 0; pos < c.bytes.size();) {
      const std::size_t before = pos;
      decoded.push_back(FontChoice::NextCodePoint(c.bytes, pos));
      ASSERT_GT(pos, before) << "decoding must always advance";
    }
    EXPECT_EQ(decoded, c.expected);
    // Never reads past the end, so a Latin check of broken text is safe too.
    EXPECT_EQ(FontChoice::ForText(FontFace::Latin, c.bytes) == FontFace::Latin,
              c.expected.find(U'\u65E5') == std::u32string::npos);
  }
}

}  // namespace
