#include "engine/render/TextLayout.h"

#include "engine/render/FontChoice.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Punctuation that must not begin a line (kinsoku).
bool noLineStart(char32_t c) {
  switch (c) {
    case U'、':
    case U'。':
    case U'，':
    case U'．':
    case U'・':
    case U'：':
    case U'；':
    case U'？':
    case U'！':
    case U'）':
    case U'」':
    case U'』':
    case U'】':
    case U'〉':
    case U'》':
    case U'〕':
    case U'ー':
    case U'ぁ':
    case U'ぃ':
    case U'ぅ':
    case U'ぇ':
    case U'ぉ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'ァ':
    case U'ィ':
    case U'ゥ':
    case U'ェ':
    case U'ォ':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'…':
    case U'!':
    case U'?':
    case U')':
    case U']':
    case U'}':
    case U',':
    case U'.':
    case U':':
    case U';':
    case U'%':
      return true;
    default:
      return false;
  }
}

// Punctuation that must not end a line.
bool noLineEnd(char32_t c) {
  switch (c) {
    case U'（':
    case U'「':
    case U'『':
    case U'【':
    case U'〈':
    case U'《':
    case U'〔':
    case U'(':
    case U'[':
    case U'{':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool TextLayout::CanBreakBetween(char32_t a, char32_t b) {
  if (noLineStart(b) || noLineEnd(a)) return false;
  if (isSpace(a) && !isSpace(b)) return true;
  // Hangul is set in words separated by spaces; Han and kana break anywhere.
  const bool cjkA = FontChoice::IsCjk(a);
  const bool cjkB = FontChoice::IsCjk(b);
  return (cjkA && (cjkB || !isSpace(b))) || (cjkB && !isSpace(a));
}

std::vector<TextLayout::Line> TextLayout::Break(std::string_view text, int max_width,
                                                const Measure& measure) {
  std::vector<Line> lines;
  // Trims spaces at both ends of [begin, end) and measures the rest.
  const auto makeLine = [&](std::size_t begin, std::size_t end) {
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
      --end;
    Line line{begin, end, 0};
    line.width = end > begin ? measure(text.substr(begin, end - begin)) : 0;
    return line;
  };

  std::size_t paragraph = 0;
  while (paragraph <= text.size()) {
    std::size_t stop = text.find('\n', paragraph);
    if (stop == std::string_view::npos) stop = text.size();

    std::size_t lineBegin = paragraph;
    while (true) {
      const Line whole = makeLine(lineBegin, stop);
      if (max_width <= 0 || whole.width <= max_width) {
        lines.push_back(whole);
        break;
      }
      // Walk the break opportunities; keep the last one that still fits.
      std::size_t bestBreak = 0;  // 0: none found
      std::size_t bestChar = 0;   // last code point boundary that fits
      std::size_t pos = lineBegin;
      char32_t prev = Utf8::Next(text, pos);
      bool overflowed = false;
      while (pos < stop && !overflowed) {
        const std::size_t boundary = pos;
        const char32_t next = Utf8::Next(text, pos);
        const bool opportunity = CanBreakBetween(prev, next);
        const bool mustCheck = opportunity || bestBreak == 0;
        if (mustCheck) {
          const Line candidate = makeLine(lineBegin, boundary);
          if (candidate.width <= max_width) {
            if (opportunity) bestBreak = boundary;
            bestChar = boundary;
          } else {
            overflowed = true;
          }
        }
        prev = next;
      }
      std::size_t cut = bestBreak ? bestBreak : bestChar;
      if (cut == 0 || cut <= lineBegin) {
        // Not even one character fits: put one on the line anyway.
        std::size_t one = lineBegin;
        Utf8::Next(text, one);
        cut = one;
      }
      lines.push_back(makeLine(lineBegin, cut));
      lineBegin = cut;
      while (lineBegin < stop && (text[lineBegin] == ' ' || text[lineBegin] == '\t')) ++lineBegin;
      if (lineBegin >= stop) break;
    }
    paragraph = stop + 1;
  }
  if (lines.empty()) lines.push_back({0, 0, 0});
  return lines;
}

}  // namespace engine
