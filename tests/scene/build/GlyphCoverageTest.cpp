// Every text the game can draw has its glyphs in the typeface the renderer picks for it, with
// the fonts installed on this machine: each row of the text table in each of the five
// languages (the key hints among them), every label of the game scene as built (texts written
// by the code, like the volume buttons' signs, included), and the texts the code composes.
// A glyph a face lacks shows as an empty box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/DFSlotController.h"
#include "engine/render/FontChoice.h"
#include "engine/render/FontLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "pn/translate/Config.h"
#include "pn/translate/TranslateManager.h"
#include "services/ShareButton.h"
#include "support/GameSceneRig.h"

namespace {

using engine::FontChoice;
using engine::FontFace;
using game_test::GameSceneRig;

constexpr const char* cLanguages[] = {"ja", "en", "ko", "zh-Hans", "zh-Hant"};

std::string hex(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// The code points of `text` that the face the renderer picks for it, in `language`, lacks in
// its regular or its bold weight, as "U+2212 in "−"" lines; empty when all are there.
std::string missingGlyphs(engine::FontLibrary& fonts, std::string_view language,
                          std::string_view text) {
  const FontFace face = FontChoice::ForText(FontChoice::ForLanguage(language), text);
  std::string missing;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = engine::Utf8::Next(text, pos);
    if (c == U'\n' || c == U'\r' || c == U'\t') continue;
    for (const bool bold : {false, true})
      if (!fonts.Provides(face, bold, c)) {
        missing += "\n  " + hex(c) + (bold ? " (bold)" : "") + " in \"" + std::string(text) + "\"";
        break;
      }
  }
  return missing;
}

class GlyphCoverage : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { PN::Scene::Config::ChangeLanguage(GetParam()); }
  void TearDown() override { PN::Scene::Config::UseSystemLanguage(); }
  engine::FontLibrary fonts;
};

TEST_P(GlyphCoverage, EveryRowOfTheTextTableIsInItsLanguagesFace) {
  const std::string language = GetParam();
  for (const FontFace face : {FontFace::Latin, FontChoice::ForLanguage(language)})
    ASSERT_TRUE(fonts.Resolve(face, false))
        << "no font installed for face " << static_cast<int>(face);
  GameSceneRig rig(true);
  auto& table = PN::Translate::TranslateManager::Instance();
  ASSERT_GT(table.Texts().size(), 100u);
  std::string missing;
  for (const auto& [id, row] : table.Texts())
    missing += missingGlyphs(fonts, language, table.GetText(id));
  EXPECT_EQ(missing, "") << "glyphs missing in " << language;
}

TEST_P(GlyphCoverage, EveryLabelOfTheSceneAndEveryComposedTextIsInItsFace) {
  const std::string language = GetParam();
  GameSceneRig rig(true);
  std::string missing;
  for (engine::Text* t : rig.engine().scene().FindObjectsOfTypeAll<engine::Text>())
    missing += missingGlyphs(fonts, t->language.empty() ? language : t->language, t->text);
  for (const std::string& composed :
       {DFSlotController::Question(4096), DFSlotController::BuildQuestion(4096, language),
        ShareButton::ShareText(language, 12345)})
    missing += missingGlyphs(fonts, language, composed);
  EXPECT_EQ(missing, "") << "glyphs missing in " << language;
}

INSTANTIATE_TEST_SUITE_P(Languages, GlyphCoverage, ::testing::ValuesIn(cLanguages),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// The check itself sees a missing glyph: no face has a private-use character.
TEST(GlyphCoverageCheck, FindsAGlyphTheFaceLacks) {
  engine::FontLibrary fonts;
  ASSERT_TRUE(fonts.Resolve(FontFace::Latin, false));
  EXPECT_TRUE(fonts.Provides(FontFace::Latin, false, U'A'));
  EXPECT_FALSE(fonts.Provides(FontFace::Latin, false, U'\uE000'));
  EXPECT_NE(missingGlyphs(fonts, "en", "A\uE000"), "");
  EXPECT_EQ(missingGlyphs(fonts, "en", "Score 100%"), "");
}

}  // namespace
