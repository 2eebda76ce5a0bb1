/*
 * Checks the arithmetic behind a division: the best quotient for a number and its list of
 * divisors, the plain divides test, and the factor that sets the particle count. BestQuotient is
 * tried on hand-worked cases, in every order of a list, and against a brute-force search on random
 * lists. Further tests fix its limit of 32 divisors, its handling of long repetitive lists and its
 * results at the edges of int.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/rules/DivisionRules.h"

namespace {

std::string describe(int number, const std::vector<int>& divisors) {
  std::string text = std::to_string(number) + " by";
  for (int d : divisors) text += " " + std::to_string(d);
  return text;
}

// Independent reference: the smallest number / product(subset) over every subset whose product
// divides the number.
int bruteForceQuotient(int number, const std::vector<int>& divisors) {
  // Starting from the number itself covers the empty subset, so the loop can begin at 1.
  int best = number;
  const int count = static_cast<int>(divisors.size());
  // Bit i of subset decides whether divisors[i] is used. The shift needs fewer than 32 divisors
  // and the remainder below needs them nonzero; the random test keeps to both with at most 6
  // entries from 2 to 15, which means at most 64 subsets.
  for (uint32_t subset = 1; subset < (uint32_t{1} << count); ++subset) {
    int64_t product = 1;
    for (int i = 0; i < count; ++i) {
      if (subset & (uint32_t{1} << i)) product *= divisors[i];
    }
    if (number % product == 0) best = std::min<int64_t>(best, number / product);
  }
  return best;
}

}  // namespace

TEST(DivisionRulesBestQuotient, TakesTheSmallestExactQuotient) {
  struct Case {
    int number;
    std::vector<int> divisors;
    int expected;
  };
  const Case cases[] = {
      {8, {2, 4}, 1},
      {12, {4, 6}, 2},  // 12 / 24 is not exact
      {30, {2, 3, 5}, 1},
      {18, {3, 3}, 2},  // each entry used once: 18 / 9
      {7, {7}, 1},
      {8, {2}, 4},
      {36, {6, 4, 9}, 1},  // the first divisor taken greedily
                           // would stop at 6
      {16, {4, 8}, 2},
      {12, {5, 7}, 12},
      {12, {}, 12},
      {24, {2, 2, 2, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.number, c.divisors));
    EXPECT_EQ(DivisionRules::BestQuotient(c.number, c.divisors), c.expected);
  }
}

TEST(DivisionRulesBestQuotient, OrderOfTheDivisorsDoesNotMatter) {
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {12, {4, 6, 3}}, {36, {6, 4, 9}}, {72, {2, 3, 12, 8}}, {40, {8, 5, 10, 2}}};
  for (const auto& [number, divisors] : cases) {
    std::vector<int> order = divisors;
    // next_permutation returns false after the last order, so only a start from the sorted list
    // visits them all: 24 orders for four different divisors.
    std::sort(order.begin(), order.end());
    const int first = DivisionRules::BestQuotient(number, order);
    do {
      SCOPED_TRACE(describe(number, order));
      EXPECT_EQ(DivisionRules::BestQuotient(number, order), first);
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST(DivisionRulesBestQuotient, AgreesWithEverySubsetOnRandomLists) {
  std::mt19937 generator(20240601);
  // These numbers have many small factors, so random divisors often fit in more than one
  // combination. A length of 0 is drawn too, and then the number must come back unchanged.
  const int numbers[] = {12, 24, 36, 48, 60, 72, 90, 120, 180, 360, 720, 1260, 1980};
  std::uniform_int_distribution<int> pick_number(0, std::size(numbers) - 1);
  std::uniform_int_distribution<int> pick_length(0, 6);
  std::uniform_int_distribution<int> pick_divisor(2, 15);
  for (int round = 0; round < 400; ++round) {
    const int number = numbers[pick_number(generator)];
    std::vector<int> divisors(pick_length(generator));
    for (int& d : divisors) d = pick_divisor(generator);
    SCOPED_TRACE(describe(number, divisors));
    EXPECT_EQ(DivisionRules::BestQuotient(number, divisors), bruteForceQuotient(number, divisors));
  }
}

TEST(DivisionRulesBestQuotient, OnlyTheFirst32DivisorsCount) {
  // The number 7 can only be divided by the 7 in the list, so the result shows whether that entry
  // was read: 1 while it is the 32nd, and 7 once another 5 pushes it to the 33rd.
  std::vector<int> divisors(31, 5);
  divisors.push_back(7);  // the 32nd entry still counts
  EXPECT_EQ(DivisionRules::BestQuotient(7, divisors), 1);
  divisors.insert(divisors.begin(), 5);  // now the 7 is the 33rd
  EXPECT_EQ(DivisionRules::BestQuotient(7, divisors), 7);
}

TEST(DivisionRulesBestQuotient, LongListsOfSmallDivisorsStillResolve) {
  // Lists like these would make a plain subset walk visit billions of paths.
  EXPECT_EQ(DivisionRules::BestQuotient(1 << 30, std::vector<int>(32, 2)), 1);
  // Dividing by 1 changes nothing, however many ones there are.
  EXPECT_EQ(DivisionRules::BestQuotient(6, std::vector<int>(32, 1)), 6);
  std::vector<int> mixed;
  for (int i = 0; i < 16; ++i) {
    mixed.push_back(2);
    mixed.push_back(3);
  }
  // The number is 756. Two of the twos and three of the threes multiply to 108, and 756 / 108 = 7,
  // which no remaining entry divides.
  EXPECT_EQ(DivisionRules::BestQuotient(2 * 2 * 3 * 3 * 3 * 7, mixed), 7);
}

TEST(DivisionRulesBestQuotient, HostileNumbersDoNotCrash) {
  struct Case {
    int number;
    std::vector<int> divisors;
    int expected;
  };
  // INT_MIN / -1 would be 2147483648, one more than an int can hold, so the number is kept.
  // INT_MIN / 2 is exact but larger than INT_MIN, and the smallest value wins.
  const Case cases[] = {
      {12, {0, 3}, 4},  // a zero divisor is skipped
      {0, {0}, 0},
      {INT_MIN, {-1}, INT_MIN},  // the quotient would not fit
      {INT_MIN, {2}, INT_MIN},   // the quotient is larger, so the number stays
      {INT_MAX, {INT_MAX}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.number, c.divisors));
    EXPECT_EQ(DivisionRules::BestQuotient(c.number, c.divisors), c.expected);
  }
}

TEST(DivisionRulesDivides, ExactDivisionOnly) {
  struct Case {
    int a;
    int b;
    bool expected;
  };
  // The first argument is the divisor, so 3 and 12 give true but 12 and 3 give false. Zero divides
  // nothing, not even itself. INT_MIN % -1 overflows in C++, so the last row needs an answer that
  // doesn't come from that remainder.
  const Case cases[] = {{3, 12, true}, {5, 12, false}, {12, 3, false}, {7, 7, true},
                        {2, -4, true}, {0, 5, false},  {0, 0, false},  {-1, INT_MIN, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " | " + std::to_string(c.b));
    EXPECT_EQ(DivisionRules::Divides(c.a, c.b), c.expected);
  }
}

TEST(DivisionRulesEffect, ParticleCountFollowsTheFactorUpTo16) {
  struct Case {
    int oldNumber;
    int newNumber;
    int factor;
    int particles;
  };
  // The factor is old / new, so 34 to 2 gives 17, which the particle count cuts to 16. A new
  // number of 0 gives factor 0 in place of a division by zero, and INT_MIN to -1 stops at INT_MAX.
  const Case cases[] = {
      {40, 2, 20, 16}, {9, 3, 3, 3},    {8, 1, 8, 8}, {12, 2, 6, 6},
      {32, 2, 16, 16}, {34, 2, 17, 16}, {5, 0, 0, 0}, {INT_MIN, -1, INT_MAX, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.oldNumber) + " -> " + std::to_string(c.newNumber));
    const int factor = DivisionRules::Factor(c.oldNumber, c.newNumber);
    EXPECT_EQ(factor, c.factor);
    EXPECT_EQ(DivisionRules::ParticleCount(factor), c.particles);
  }
  // A negative factor gives no particles, so the count is never below zero.
  EXPECT_EQ(DivisionRules::ParticleCount(-4), 0);
}
