#include "engine/render/TextLayout.h"

#include <linebreak.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>

#include "engine/render/FontChoice.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Small kana and the prolonged sound mark (line breaking class CJ), which a strict
// Japanese break keeps off a line's start.
bool isConditionalJapaneseStarter(char32_t c) {
  switch (c) {
    case U'ぁ':
    case U'ぃ':
    case U'ぅ':
    case U'ぇ':
    case U'ぉ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'ゎ':
    case U'ゕ':
    case U'ゖ':
    case U'ァ':
    case U'ィ':
    case U'ゥ':
    case U'ェ':
    case U'ォ':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'ヮ':
    case U'ヵ':
    case U'ヶ':
    case U'ー':
    case U'ｧ':
    case U'ｨ':
    case U'ｩ':
    case U'ｪ':
    case U'ｫ':
    case U'ｬ':
    case U'ｭ':
    case U'ｮ':
    case U'ｯ':
    case U'ｰ':
      return true;
    default:
      return c >= U'\u31F0' && c <= U'\u31FF';  // katakana phonetic extensions
  }
}

void startLinebreak() {
  static std::once_flag started;
  std::call_once(started, [] { init_linebreak(); });
}

// The lines of one paragraph [begin, stop) of `text`, greedily: each as long as fits.
// `breakAfter` is BreakOpportunities of the whole text.
void breakParagraph(std::string_view text, std::size_t begin, std::size_t stop, int max_width,
                    const TextLayout::Measure& measure, const std::vector<bool>& breakAfter,
                    std::size_t max_lines, std::vector<TextLayout::Line>& lines) {
  // Trims spaces at both ends of [begin, end) and measures the rest.
  const auto makeLine = [&](std::size_t from, std::size_t end) {
    while (end > from && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
      --end;
    TextLayout::Line line{from, end, 0};
    line.width = end > from ? measure(text.substr(from, end - from)) : 0;
    return line;
  };
  const auto full = [&] { return max_lines > 0 && lines.size() >= max_lines; };

  std::size_t lineBegin = begin;
  while (!full()) {
    const TextLayout::Line whole = makeLine(lineBegin, stop);
    if (max_width <= 0 || whole.width <= max_width) {
      lines.push_back(whole);
      return;
    }
    // Walk the break opportunities; keep the last one that still fits.
    std::size_t bestBreak = 0;  // 0: none found
    std::size_t bestChar = 0;   // last code point boundary that fits
    std::size_t pos = lineBegin;
    Utf8::Next(text, pos);
    bool overflowed = false;
    while (pos < stop && !overflowed) {
      const std::size_t boundary = pos;
      Utf8::Next(text, pos);
      const bool opportunity = breakAfter[boundary - 1];
      if (opportunity || bestBreak == 0) {
        if (makeLine(lineBegin, boundary).width <= max_width) {
          if (opportunity) bestBreak = boundary;
          bestChar = boundary;
        } else {
          overflowed = true;
        }
      }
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
    if (lineBegin >= stop) return;
  }
}

}  // namespace

std::vector<bool> TextLayout::BreakOpportunities(std::string_view text, std::string_view language) {
  std::vector<bool> after(text.size(), false);
  if (text.empty()) return after;
  // Decoded by the game's own UTF-8 rules, so that libunibreak never meets a malformed byte.
  std::vector<utf32_t> codes;
  std::vector<std::size_t> lastByte;  // of each code point
  codes.reserve(text.size());
  lastByte.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = Utf8::Next(text, pos);
    // The tailorings, as the standard words them: Korean set in words takes Hangul as
    // alphabetic (AL); a strict Japanese break takes class CJ as NS (U+30FD is NS).
    if (FontChoice::IsHangul(c)) c = U'a';
    if (isConditionalJapaneseStarter(c)) c = U'\u30FD';
    codes.push_back(static_cast<utf32_t>(c));
    lastByte.push_back(pos - 1);
  }
  startLinebreak();
  const std::string lang(language);
  std::vector<char> breaks(codes.size());
  set_linebreaks_utf32(codes.data(), codes.size(), lang.empty() ? nullptr : lang.c_str(),
                       breaks.data());
  for (std::size_t i = 0; i + 1 < codes.size(); ++i)
    after[lastByte[i]] = breaks[i] == LINEBREAK_ALLOWBREAK;
  return after;
}

std::vector<TextLayout::Line> TextLayout::Break(std::string_view text, int max_width,
                                                const Measure& measure, const Options& options) {
  std::vector<Line> lines;
  const std::vector<bool> breakAfter =
      max_width > 0 ? BreakOpportunities(text, options.language) : std::vector<bool>();
  std::size_t paragraph = 0;
  while (paragraph <= text.size() && (options.maxLines == 0 || lines.size() < options.maxLines)) {
    std::size_t stop = text.find('\n', paragraph);
    if (stop == std::string_view::npos) stop = text.size();
    const std::size_t first = lines.size();
    breakParagraph(text, paragraph, stop, max_width, measure, breakAfter, options.maxLines, lines);
    const std::size_t count = lines.size() - first;
    if (options.balance && count > 1 &&
        (options.maxLines == 0 || lines.size() < options.maxLines)) {
      // The narrowest width that still gives the paragraph as many lines.
      int widest = 0;
      for (std::size_t i = first; i < lines.size(); ++i) widest = std::max(widest, lines[i].width);
      std::vector<Line> best(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
      int lo = 1, hi = widest - 1;
      while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        std::vector<Line> tried;
        breakParagraph(text, paragraph, stop, mid, measure, breakAfter, count + 1, tried);
        if (tried.size() <= count) {
          best = std::move(tried);
          hi = mid - 1;
        } else {
          lo = mid + 1;
        }
      }
      lines.resize(first);
      lines.insert(lines.end(), best.begin(), best.end());
    }
    paragraph = stop + 1;
  }
  if (lines.empty()) lines.push_back({0, 0, 0});
  return lines;
}

std::vector<TextLayout::Line> TextLayout::Break(std::string_view text, int max_width,
                                                const Measure& measure) {
  return Break(text, max_width, measure, Options{});
}

}  // namespace engine
