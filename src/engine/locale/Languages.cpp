/*
 * Keeps one constant row per language and answers lookups over those rows. Find compares tags
 * exactly, while FromLocale cuts a locale into its language and its later parts and matches them
 * against the rows in table order. Row order is therefore part of the matching, and the default is
 * picked by its position.
 */
#include "engine/locale/Languages.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

constexpr std::array<Language, 5> cLanguages = {{
    {"ja",
     1,
     "SettingsLanguageJa",
     "1809",
     "ja",
     {},
     FontFace::Japanese,
     {"Noto Sans CJK JP", "Source Han Sans JP"},
     "ja"},
    {"en",
     2,
     "SettingsLanguageEn",
     "1810",
     "en",
     {},
     FontFace::Latin,
     {"Noto Sans", "DejaVu Sans"},
     "en"},
    {"ko",
     3,
     "SettingsLanguageKo",
     "1811",
     "ko",
     {},
     FontFace::Korean,
     {"Noto Sans CJK KR", "Source Han Sans KR"},
     "ko"},
    {"zh-Hans",
     4,
     "SettingsLanguageZhHans",
     "1812",
     "zh",
     {"hans"},
     FontFace::SimplifiedChinese,
     {"Noto Sans CJK SC", "Source Han Sans SC"},
     "zh-cn"},
    // The script named outright decides (zh-Hans-HK is simplified); else the regions that write
    // traditional characters.
    {"zh-Hant",
     5,
     "SettingsLanguageZhHant",
     "1813",
     "zh",
     {"hant", "tw", "hk", "mo"},
     FontFace::TraditionalChinese,
     {"Noto Sans CJK TC", "Source Han Sans TC"},
     "zh-tw"},
}};
// Index of the English row in cLanguages; it must follow that row if the table is reordered.
constexpr std::size_t cEnglish = 1;

// Only the first argument is lower-cased, so the second must already be lower case, as the table's
// marks are. The cast keeps tolower defined for bytes above 127.
bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == y;
         });
}

bool isSeparator(char c) { return c == '_' || c == '-'; }

}  // namespace

std::span<const Language> Languages::All() { return cLanguages; }

const Language& Languages::Default() { return cLanguages[cEnglish]; }

const Language* Languages::Find(std::string_view tag) {
  for (const Language& language : cLanguages)
    if (language.tag == tag) return &language;
  return nullptr;
}

const Language& Languages::FromLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  // Without a separator the search gives npos; clamping it to the size makes the loop below skip a
  // bare "ja".
  const std::size_t end = std::min(locale.find_first_of("-_"), locale.size());
  const std::string_view base = locale.substr(0, end);
  // The script and region parts after the language, lower-cased by the comparison.
  const auto names = [&](std::string_view mark) {
    // Here start stands on a separator, so each pass compares one whole part.
    for (std::size_t start = end; start < locale.size();) {
      const std::size_t from = start + 1;
      std::size_t to = from;
      while (to < locale.size() && !isSeparator(locale[to])) ++to;
      if (sameLetters(locale.substr(from, to - from), mark)) return true;
      start = to;
    }
    return false;
  };
  const Language* first = nullptr;
  for (const Language& language : cLanguages) {
    if (!sameLetters(base, language.localeLanguage)) continue;
    if (!first) first = &language;
    // For "zh_TW", zh-Hans is remembered as first but lacks the mark, then zh-Hant matches "tw".
    // Empty marks are unused array slots.
    for (std::string_view mark : language.localeMarks)
      if (!mark.empty() && names(mark)) return language;
  }
  return first ? *first : Default();
}

}  // namespace engine
