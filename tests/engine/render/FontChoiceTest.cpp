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

TEST(FontChoice, BrokenBytesNeverPickAFaceAndAreNeverReadPastTheEnd) {
  struct Case {
    std::string bytes;
    FontFace face;
  };
  const Case cases[] = {
      {"\xE6\x97", FontFace::Latin},          // 日 cut short at the end
      {"\xE6\x97\xA5", FontFace::Japanese},   // 日 whole
      {"\xEA\xB0", FontFace::Latin},          // the Hangul syllable 가 cut short
      {"\xF0\x86\x97\xA5", FontFace::Latin},  // 日 in an overlong four-byte form
      {"\xC3"
       "a",
       FontFace::Latin},  // a lead byte without its continuation
  };
  for (const Case& c : cases) EXPECT_EQ(FontChoice::ForText(FontFace::Latin, c.bytes), c.face);
}

}  // namespace
