/*
 * Works on plain values and keeps no state: one half turns a language tag into a FontFace, the
 * other classifies characters and UTF-8 text. They meet in ForText, which takes a face such as
 * ForLanguage returns and lets the characters override it only when that face is Latin. Tag
 * comparisons go through fold, so letter case and '_' against '-' make no difference.
 */
#include "engine/render/FontChoice.h"

#include <algorithm>
#include <cctype>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

// ASCII case-folded, with '_' read as '-' ("zh_TW" is "zh-tw").
char fold(char c) {
  if (c == '_') return '-';
  // tolower is defined only for unsigned char values and EOF, so a byte from 0x80 up, negative
  // where char is signed, needs the cast first.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool equalsTag(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return fold(x) == fold(y); });
}

bool startsWithTag(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsTag(s.substr(0, prefix.size()), prefix);
}

bool containsTag(std::string_view s, std::string_view part) {
  // Written as a sum because sizes are unsigned: s.size() - part.size() would wrap round when part
  // is the longer one.
  for (std::size_t i = 0; i + part.size() <= s.size(); ++i)
    if (equalsTag(s.substr(i, part.size()), part)) return true;
  return false;
}

}  // namespace

FontFace FontChoice::ForLanguage(std::string_view t) {
  if (equalsTag(t, "ja") || startsWithTag(t, "ja-")) return FontFace::Japanese;
  if (equalsTag(t, "ko") || startsWithTag(t, "ko-")) return FontFace::Korean;
  if (equalsTag(t, "zh") || startsWithTag(t, "zh-")) {
    // "zh-Hant-HK" matches by its script part, "zh_TW" as a whole tag; "zh-CN" and plain "zh" fall
    // through to the simplified face.
    if (containsTag(t, "-hant") || equalsTag(t, "zh-tw") || equalsTag(t, "zh-hk") ||
        equalsTag(t, "zh-mo"))
      return FontFace::TraditionalChinese;
    return FontFace::SimplifiedChinese;
  }
  return FontFace::Latin;
}

bool FontChoice::IsHangul(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF);
}

bool FontChoice::IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
         (c >= 0x3000 && c <= 0x30FF) ||  // CJK punctuation, hiragana, katakana
         (c >= 0x31F0 && c <= 0x31FF) ||  // katakana extensions
         (c >= 0x3400 && c <= 0x4DBF) ||  // extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

bool FontChoice::IsEmojiJoiner(char32_t c) {
  return c == U'\u200D' || c == U'\uFE0E' || c == U'\uFE0F' || c == U'\u20E3' ||
         (c >= U'\U0001F3FB' && c <= U'\U0001F3FF') || (c >= U'\U000E0020' && c <= U'\U000E007F');
}

bool FontChoice::MayHoldPictographs(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // Continuation bytes are 0x80 to 0xBF and drop out here, so nothing needs decoding: U+2605 (E2
    // 98 85) gives true, U+65E5 (E6 97 A5) false.
    if (b < 0xE2) continue;
    if (b >= 0xF0) return true;  // beyond the basic plane
    // U+2000 to U+2BFF: E2 80..AF.
    if (b == 0xE2 && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      if (next >= 0x80 && next <= 0xAF) return true;
    }
  }
  return false;
}

FontFace FontChoice::ForText(FontFace language_face, std::string_view utf8) {
  if (language_face != FontFace::Latin) return language_face;
  bool cjk = false;
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const char32_t c = Utf8::Next(utf8, pos);
    // Hangul settles the answer at once, while a CJK character only sets a flag, because Hangul
    // may still follow it.
    if (IsHangul(c)) return FontFace::Korean;
    if (IsCjk(c)) cjk = true;
  }
  return cjk ? FontFace::Japanese : FontFace::Latin;
}

}  // namespace engine
