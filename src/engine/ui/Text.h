// A line or block of UTF-8 text drawn inside its RectTransform.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

  Text() { raycastTarget = false; }
  Text(std::string s, float size, Color c = Color::Black(), Align a = Align::Center)
      : text(std::move(s)), fontSize(size), alignment(a) {
    color = c;
    raycastTarget = false;
  }

  std::string text;
  float fontSize = 48;  // local units
  Align alignment = Align::Center;
  bool bold = false;
  bool wrap = true;         // wrap at the rectangle's width
  bool shrinkToFit = true;  // scale down a line that would not fit
  float outlineWidth = 0;   // local units; 0 for none
  Color outlineColor = Color::Black();
  float lineSpacing = 1.0f;
  // The language whose typeface to use ("ja", "ko", "zh-Hans", "zh-Hant",
  // "en"); empty for the canvas's current language.
  std::string language;
  // Byte offset in `text` at which to draw a text caret; -1 for none (input fields).
  int caretIndex = -1;
  // Byte range of `text` drawn underlined (an IME composition); empty when begin == end.
  int underlineBegin = 0;
  int underlineEnd = 0;

  // The language used when `language` is empty.
  static inline std::string defaultLanguage = "en";
};

}  // namespace engine
