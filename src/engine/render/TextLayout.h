// Breaks a text into lines that fit a width: at spaces, between CJK
// characters (keeping closing punctuation off a line start), and inside a
// word that is wider than the line on its own. Font-agnostic: widths come
// from a measuring function, in pixels.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class TextLayout {
 public:
  struct Line {
    std::size_t begin = 0;  // byte range of the text, without the break's spaces
    std::size_t end = 0;
    int width = 0;  // pixels
  };
  using Measure = std::function<int(std::string_view)>;

  // Lines of `text` no wider than max_width (0 or less: break at '\n' only).
  static std::vector<Line> Break(std::string_view text, int max_width, const Measure& measure);

  // Whether a line may break between code points a and b.
  static bool CanBreakBetween(char32_t a, char32_t b);
};

}  // namespace engine
