// Breaks a text into lines that fit a width, where the Unicode line breaking
// algorithm (UAX #14, by libunibreak) allows a break, with two tailorings the
// standard names: Korean is set in words (no break between Hangul syllables),
// and Japanese is broken strictly (small kana and the prolonged sound mark
// never begin a line). A word wider than the line on its own is broken between
// characters. Lines may be balanced (as even as the line count allows), and
// their number capped. Font-agnostic: widths come from a measuring function,
// in pixels.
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

  struct Options {
    // The text's language ("ja", "ko", "zh", "en", ...), which tailors a few rules (quotation
    // marks, say); empty for none.
    std::string_view language;
    // Each wrapped paragraph as narrow as its line count allows, so that no short last line
    // is left alone.
    bool balance = false;
    // At most this many lines (0: no limit); the last one then ends where it must.
    std::size_t maxLines = 0;
  };

  // Lines of `text` no wider than max_width (0 or less: break at '\n' only).
  static std::vector<Line> Break(std::string_view text, int max_width, const Measure& measure,
                                 const Options& options);
  static std::vector<Line> Break(std::string_view text, int max_width, const Measure& measure);

  // For each byte of `text`: whether a line may break after it (true only at the last byte
  // of a code point, and never at the end). Malformed bytes read as U+FFFD one at a time.
  static std::vector<bool> BreakOpportunities(std::string_view text,
                                              std::string_view language = {});
};

}  // namespace engine
