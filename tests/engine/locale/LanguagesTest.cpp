#include "engine/locale/Languages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using engine::FontFace;
using engine::Language;
using engine::Languages;

namespace {

// Each row is reachable and apart from the others: a tag, a text column, a settings button and
// a label of its own, the columns those the text table has (1 after the id, and on), and a face
// fontconfig can be asked for.
TEST(Languages, EveryRowHasItsOwnTagColumnButtonAndLabel) {
  std::set<std::string> tags, buttons, labels;
  std::set<int> columns;
  for (const Language& l : Languages::All()) {
    SCOPED_TRACE(std::string(l.tag));
    EXPECT_TRUE(tags.emplace(l.tag).second);
    EXPECT_TRUE(buttons.emplace(l.settingsButton).second);
    EXPECT_TRUE(labels.emplace(l.settingsLabel).second);
    EXPECT_TRUE(columns.insert(l.textColumn).second);
    EXPECT_GE(l.textColumn, 1);
    EXPECT_LE(l.textColumn, static_cast<int>(Languages::All().size()));
    EXPECT_EQ(Languages::Find(l.tag), &l);
    EXPECT_NE(l.fontFamilies[0], nullptr);
    EXPECT_NE(l.fontLanguage, nullptr);
    // Its own tag, and the tag with a region, choose it back.
    EXPECT_EQ(&Languages::FromLocale(l.tag), &l);
    EXPECT_EQ(&Languages::FromLocale(std::string(l.tag) + "_XX.UTF-8"), &l);
  }
  EXPECT_EQ(Languages::Default().tag, "en");
  EXPECT_EQ(Languages::Find("EN"), nullptr);  // tags are matched exactly
  EXPECT_EQ(Languages::Find(""), nullptr);
}

// The order the panel and the help show, and each language's face.
TEST(Languages, ListsTheFiveInThePanelsOrderWithTheirFaces) {
  const struct {
    const char* tag;
    FontFace face;
  } expected[] = {{"ja", FontFace::Japanese},
                  {"en", FontFace::Latin},
                  {"ko", FontFace::Korean},
                  {"zh-Hans", FontFace::SimplifiedChinese},
                  {"zh-Hant", FontFace::TraditionalChinese}};
  ASSERT_EQ(Languages::All().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Languages::All()[i].tag, expected[i].tag);
    EXPECT_EQ(Languages::All()[i].face, expected[i].face) << expected[i].tag;
  }
}

// Locales are matched without allocating or case: the script wins over the region, and a
// language part that only starts like a known one is not it.
TEST(Languages, FromLocaleReadsScriptsRegionsAndCase) {
  const struct {
    const char* locale;
    const char* tag;
  } cases[] = {
      {"zh_Hans_HK", "zh-Hans"},
      {"zh-Hant-CN", "zh-Hant"},
      {"ZH-hk", "zh-Hant"},
      {"zh_MO.UTF-8", "zh-Hant"},
      {"zh_CN@x", "zh-Hans"},
      {"zh-", "zh-Hans"},
      {"zh_TWN", "zh-Hans"},
      {"zhx_TW", "en"},
      {"-ja", "en"},
      {"ja@euro", "ja"},
      {"KO", "ko"},
      {".ja", "en"},
  };
  for (const auto& c : cases) EXPECT_EQ(Languages::FromLocale(c.locale).tag, c.tag) << c.locale;
}

}  // namespace
