// Picks the typeface family for a text: by its language, and by the scripts
// it contains when a Latin-language text carries CJK or Hangul characters.
// Colour emoji come from a face of their own, for the characters the text's
// face lacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

enum class FontFace : std::uint8_t {
  Latin,
  Japanese,
  Korean,
  SimplifiedChinese,
  TraditionalChinese,
  Emoji  // colour pictographs, for the characters of a text that its own face lacks
};
inline constexpr std::size_t cFontFaceCount = 6;

class FontChoice {
 public:
  // "ja", "ko", "zh-Hans", "zh-Hant" (also "zh-CN", "zh-TW" and friends) map to
  // their CJK face; everything else to the Latin face.
  static FontFace ForLanguage(std::string_view language);
  // The face that can show `utf8`: a Latin-language text with kana or Han
  // characters takes the Japanese face, one with Hangul the Korean face.
  static FontFace ForText(FontFace language_face, std::string_view utf8);

  static bool IsHangul(char32_t c);
  // Characters that belong to the emoji before them: variation selectors, the zero-width
  // joiner, skin tone modifiers, the keycap and the tag characters of flags.
  static bool IsEmojiJoiner(char32_t c);
  // Whether `utf8` may hold a colour pictograph: a character from U+2000 to U+2BFF (symbols,
  // dingbats) or beyond the basic plane. A quick look at the bytes, for texts drawn often.
  static bool MayHoldPictographs(std::string_view utf8);
  // Han ideographs, kana and CJK punctuation (anything the Latin face lacks
  // and a CJK face shows).
  static bool IsCjk(char32_t c);
};

}  // namespace engine
