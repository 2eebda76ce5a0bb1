#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/text/Utf8.h"

namespace {

using engine::TextLayout;

// Every code point is 10 pixels wide.
int monospace(std::string_view s) {
  int n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) engine::Utf8::Next(s, pos);
  return n * 10;
}

std::vector<std::string> breakLines(const std::string& text, int width) {
  std::vector<std::string> out;
  for (const auto& line : TextLayout::Break(text, width, monospace)) {
    out.push_back(text.substr(line.begin, line.end - line.begin));
    EXPECT_EQ(line.width, monospace(out.back())) << "line width is the measured width";
  }
  return out;
}

using Lines = std::vector<std::string>;

TEST(TextLayout, BreaksAtSpacesCjkBoundariesAndInsideLongWords) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  const Case cases[] = {
      {"hello world", 200, {"hello world"}},
      {"hello world", 60, {"hello", "world"}},
      {"hello   world", 60, {"hello", "world"}},  // the break's spaces go away
      {"one two three", 90, {"one two", "three"}},
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},          // a word wider than the line
      {"日本語テキスト", 30, {"日本語", "テキス", "ト"}},  // CJK breaks between characters
      {"日本。語", 20, {"日", "本。", "語"}},              // "。" never starts a line
      {"「日本」", 20, {"「日", "本」"}},                  // nor does "」"; "「" never ends one
      {"Score 得点", 70, {"Score 得", "点"}},
      {"한국어 텍스트", 50, {"한국어", "텍스트"}},  // Hangul breaks at spaces
      {"a\nb", 200, {"a", "b"}},
      {"a\n\nb", 200, {"a", "", "b"}},
      {"trailing   ", 200, {"trailing"}},
      {"", 100, {""}},
      {"no wrap at all here", 0, {"no wrap at all here"}},
      {"xy", 5, {"x", "y"}},  // narrower than one character
  };
  for (const Case& c : cases) EXPECT_EQ(breakLines(c.text, c.width), c.lines) << c.text;
}

TEST(TextLayout, BreakOpportunities) {
  struct Case {
    char32_t a, b;
    bool canBreak;
  };
  const Case cases[] = {
      {U' ', U'a', true},    {U'a', U'b', false},   {U'a', U' ', false},
      {U'日', U'本', true},  {U'a', U'日', true},   {U'日', U'a', true},
      {U'本', U'。', false}, {U'「', U'日', false}, {U'한', U'국', false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextLayout::CanBreakBetween(c.a, c.b), c.canBreak)
        << static_cast<int>(c.a) << "|" << static_cast<int>(c.b);
}

}  // namespace
