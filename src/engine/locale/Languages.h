// The languages the game speaks, in one table: each one's tag, where its texts stand in the text
// table, its button on the settings panel, the locales that choose it, and its typeface. Every
// place that lists or matches a language reads this table, so a new language is a new row here
// (with its column of texts and, for a new script, its face).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

// The typeface families the renderer keeps apart (the CJK faces differ in their glyphs).
enum class FontFace : std::uint8_t {
  Latin,
  Japanese,
  Korean,
  SimplifiedChinese,
  TraditionalChinese,
  Emoji  // colour pictographs, for the characters of a text that its own face lacks
};
inline constexpr std::size_t cFontFaceCount = 6;

struct Language {
  // The tag stored in the preferences, given to --lang and set in Text::language.
  std::string_view tag;
  // The column of the text table (after the id, which is column 0) that holds its texts.
  int textColumn;
  // The settings panel's button that chooses it: its object name and its label's text id.
  std::string_view settingsButton;
  std::string_view settingsLabel;
  // A locale chooses it by its language part ("zh" of zh_TW.UTF-8); among the rows with the same
  // part, the first whose marks (script or region parts, lower case) the locale names, else the
  // first of them.
  std::string_view localeLanguage;
  std::array<std::string_view, 4> localeMarks;
  FontFace face;
  // The font families to ask fontconfig for, best first, and the language to ask it with when
  // neither is installed (C strings: they go to fontconfig as they are).
  std::array<const char*, 2> fontFamilies;
  const char* fontLanguage;
};

class Languages {
 public:
  // Every language, in the order the settings panel and the help list them.
  static std::span<const Language> All();
  // The language texts fall back to, and the one an unknown locale gets: English.
  static const Language& Default();
  // The row with exactly this tag, or nullptr.
  static const Language* Find(std::string_view tag);
  // The language a locale or tag asks for: language[_territory][.codeset][@modifier] as in
  // LANG ("zh_TW.UTF-8"), or a tag such as zh-Hant-TW; case and '-' or '_' do not matter. One
  // that no row matches ("fr_FR", "C", "") gets Default().
  static const Language& FromLocale(std::string_view locale);
};

}  // namespace engine
