/*
 * Checks the comma-separated text format in both directions and the report that goes with reading
 * it. Write turns optional numbers into fields, Read splits a text into an expected number of
 * fields, and ParseNumber decides whether a single field is acceptable. Problems are collected in
 * a SaveTextReport, which Describe turns into a message.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/rules/SaveText.h"

TEST(SaveTextWrite, EveryEntryIsFollowedByAComma) {
  struct Case {
    std::vector<std::optional<int>> numbers;
    std::string expected;
  };
  // A missing number becomes an empty field, so later entries keep their position.
  const Case cases[] = {
      {{}, ""},
      {{4}, "4,"},
      {{std::nullopt, std::nullopt}, ",,"},
      {{24, 4, 10, 3}, "24,4,10,3,"},
      {{std::nullopt, 2000, std::nullopt}, ",2000,,"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveText::Write(c.numbers), c.expected);
  }
}

TEST(SaveTextRead, EmptyFieldsAreRejectedWhereANumberIsRequired) {
  // The last comma closes the third field and does not open a fourth.
  const SaveText::Parsed parsed = SaveText::Read("8,,9,", 3, /*empty_allowed=*/false);
  const std::vector<std::optional<int>> expected = {8, std::nullopt, 9};
  EXPECT_EQ(parsed.numbers, expected);
  EXPECT_EQ(parsed.report.rejectedFields, std::vector<int>{1});
  EXPECT_FALSE(parsed.report.Ok());
}

TEST(SaveTextParseNumber, OnlyPlainDecimalsOfAtLeastTwo) {
  struct Case {
    const char* field;
    std::optional<int> expected;
  };
  // 2147483647 is the largest int; one more is rejected instead of wrapping around.
  const Case cases[] = {
      {"2", 2},
      {"98", 98},
      {"2147483647", 2147483647},
      {"1", std::nullopt},
      {"0", std::nullopt},
      {"-7", std::nullopt},
      {"", std::nullopt},
      {"2147483648", std::nullopt},
      {"12a", std::nullopt},
      {"a12", std::nullopt},
      {" 12", std::nullopt},
      {"+12", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveText::ParseNumber(c.field), c.expected) << '"' << c.field << '"';
  }
}

TEST(SaveTextReport, DescribeNamesEveryProblemOnOneLine) {
  struct Case {
    SaveTextReport report;
    std::string expected;
  };
  // The first number is the expected field count, the second the count found.
  const Case cases[] = {
      {{9, 9, {}, false}, ""},
      {{9, 9, {2, 5}, false}, "board: rejected fields 2,5"},
      {{9, 7, {}, false}, "board: 7 of 9 fields"},
      {{9, 9, {}, true}, "board: text after the last field ignored"},
      {{9, 4, {0}, true},
       "board: rejected fields 0; 4 of 9 fields; text after the last field ignored"},
  };
  for (const Case& c : cases) {
    const std::string line = c.report.Describe("board");
    EXPECT_EQ(line, c.expected);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // Ok() and an empty description have to agree.
    EXPECT_EQ(c.report.Ok(), c.expected.empty());
  }
}
