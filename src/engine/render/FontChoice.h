// Picks the typeface family for a text: by its language, and by the scripts
// it contains when a Latin-language text carries CJK or Hangul characters.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

enum class FontFace : std::uint8_t {
  Latin,
  Japanese,
  Korean,
  SimplifiedChinese,
  TraditionalChinese
};

class FontChoice {
 public:
  // "ja", "ko", "zh-Hans", "zh-Hant" (also "zh-CN", "zh-TW" and friends) map to
  // their CJK face; everything else to the Latin face.
  static FontFace ForLanguage(std::string_view language);
  // The face that can show `utf8`: a Latin-language text with kana or Han
  // characters takes the Japanese face, one with Hangul the Korean face.
  static FontFace ForText(FontFace language_face, std::string_view utf8);

  static bool IsHangul(char32_t c);
  // Han ideographs, kana and CJK punctuation (anything the Latin face lacks
  // and a CJK face shows).
  static bool IsCjk(char32_t c);
};

}  // namespace engine
