#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
    // begin and end are byte offsets into the text. Spaces dropped at a break lie between two
    // ranges, so ranges need not touch.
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
  // In "日本。語" at 20, two characters fit, but breaking after "本" would put "。" first, so the break
  // moves back before "本". Width 0 means no wrapping, and a line takes at least one character even
  // when that is too wide.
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

// A text with "|" where a line may break (by UAX #14 and its tailorings).
std::string marked(const std::string& text, std::string_view language = {}) {
  const std::vector<bool> after = TextLayout::BreakOpportunities(text, language);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (after[i]) out += '|';
  }
  return out;
}

TEST(TextLayout, BreakOpportunitiesFollowTheUnicodeRules) {
  struct Case {
    const char* text;
    const char* language;
    const char* marked;
  };
  const Case cases[] = {
      {"hello world", "en", "hello |world"},
      {"full! Go", "en", "full! |Go"},
      {"(a) b", "en", "(a) |b"},
      {"日本語", "ja", "日|本|語"},
      {"本。語", "ja", "本。|語"},           // no line starts with "。"
      {"「日本」と", "ja", "「日|本」|と"},  // nor with "」"; none ends with "「"
      {"戻って", "ja", "戻っ|て"},           // strict: small kana start no line
      {"ゲーム", "ja", "ゲー|ム"},           // nor does the prolonged sound mark
      {"游戏吗？", "zh", "游|戏|吗？"},      // "？" stays with what it ends
      {"“48”吗", "zh", "“48”|吗"},
      {"한국어 텍스트", "ko", "한국어 |텍스트"},  // Korean breaks between words only
      {"10수 전", "ko", "10수 |전"},              // a number and its counter are one word
      {"24÷4＝6", "ja", "24|÷|4|＝|6"},
      {"a", "en", "a"},
      {"", "en", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(marked(c.text, c.language), c.marked) << c.text;
}

// Malformed bytes break nothing and read as one replacement character each.
TEST(TextLayout, MalformedBytesAreReadOneAtATime) {
  const std::string text =
      "a\xFF\xFE"
      "b c";
  const std::vector<bool> after = TextLayout::BreakOpportunities(text);
  ASSERT_EQ(after.size(), text.size());
  EXPECT_EQ(breakLines(text, 40), (Lines{"a\xFF\xFE"
                                         "b",
                                         "c"}));
}

// Balanced lines: a wrapped paragraph as even as its line count allows, so that the end of a
// question is not left alone on its last line.
TEST(TextLayout, BalancedLinesLeaveNoShortLastLine) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  const Case cases[] = {
      {"棋盘已满！要退回10步继续游戏吗？", 160, {"棋盘已满！要退回", "10步继续游戏吗？"}},
      {"one two three four five", 190, {"one two three", "four five"}},
      {"short", 190, {"short"}},
      {"a b\nccc ddd eee", 90, {"a b", "ccc ddd", "eee"}},
  };
  TextLayout::Options balanced;
  balanced.balance = true;
  for (const Case& c : cases) {
    std::vector<std::string> out;
    for (const auto& line : TextLayout::Break(c.text, c.width, monospace, balanced))
      out.push_back(std::string(c.text).substr(line.begin, line.end - line.begin));
    EXPECT_EQ(out, c.lines) << c.text;
  }
}

TEST(TextLayout, MaxLinesStopsTheLayout) {
  TextLayout::Options capped;
  capped.maxLines = 2;
  EXPECT_EQ(TextLayout::Break("aa bb cc dd ee", 20, monospace, capped).size(), 2u);
}

}  // namespace
