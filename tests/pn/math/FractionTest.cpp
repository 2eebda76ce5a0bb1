/*
 * Checks fractions of 32-bit ints from construction through arithmetic to comparison and hashing.
 * Construction reduces to lowest terms with the sign on top, and the later tests lean on that,
 * since the exact result checks expect reduced values. Tables of cases drive the parameterised
 * suites, while single tests pin particular rules. Where warnings matter, a log capture is created
 * before the fractions, so that it also sees what their constructors report.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/log/Log.h"
#include "pn/math/Fraction.h"
#include "support/LogCapture.h"
#include "support/TestNames.h"

using PN::Math::Fraction;

namespace {

using test_support::LogCapture;

// Input n/d and the reduced form it must take. With a denominator of 0 the numerator stays as
// given, so 3/0 is not cut down to 1/0.
struct NormaliseCase {
  int n;
  int d;
  int numerator;
  int denominator;
  const char* text;
};
void PrintTo(const NormaliseCase& c, std::ostream* os) { *os << c.n << "/" << c.d; }

class FractionNormalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(FractionNormalise, LowestTermsWithSignOnTop) {
  const auto& c = GetParam();
  LogCapture log;
  const Fraction f(c.n, c.d);
  EXPECT_EQ(f.Numerator(), c.numerator);
  EXPECT_EQ(f.Denominator(), c.denominator);
  EXPECT_EQ(f.ToString(), c.text);
  EXPECT_EQ(f.IsZeroDivide(), c.denominator == 0);
  // The message is evaluated only on failure, when at least one line exists; front() on an empty
  // list would be undefined.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// For 6/-4 the common divisor 2 gives 3/-2 and the sign moves up: -3/2. The INT_MIN rows are those
// whose reduced form still fits: INT_MIN/-2 is 2^30, though -INT_MIN itself has no int.
INSTANTIATE_TEST_SUITE_P(
    Fraction, FractionNormalise,
    ::testing::Values(NormaliseCase{6, -4, -3, 2, "-3/2"}, NormaliseCase{0, 5, 0, 1, "0"},
                      NormaliseCase{0, -5, 0, 1, "0"}, NormaliseCase{3, 0, 3, 0, "3/0"},
                      NormaliseCase{-3, 0, -3, 0, "-3/0"}, NormaliseCase{0, 0, 0, 0, "0/0"},
                      NormaliseCase{-6, -4, 3, 2, "3/2"}, NormaliseCase{12, 4, 3, 1, "3"},
                      NormaliseCase{7, 13, 7, 13, "7/13"}, NormaliseCase{-7, 1, -7, 1, "-7"},
                      NormaliseCase{INT_MIN, 2, INT_MIN / 2, 1, "-1073741824"},
                      NormaliseCase{INT_MIN, -2, 1073741824, 1, "1073741824"},
                      NormaliseCase{INT_MIN, 1, INT_MIN, 1, "-2147483648"},
                      NormaliseCase{INT_MIN, INT_MIN, 1, 1, "1"}),
    test_support::PrintedName());

// Inputs whose exact reduced form does not fit two ints with the sign on top, and the nearest
// fraction that does.
struct OverflowCase {
  int n;
  int d;
  int numerator;
  int denominator;
};
void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.n << "/" << c.d; }

class FractionOutOfRange : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(FractionOutOfRange, RoundsToNearestRepresentableAndWarns) {
  const auto& c = GetParam();
  LogCapture log;
  const Fraction f(c.n, c.d);
  EXPECT_EQ(f.Numerator(), c.numerator);
  EXPECT_EQ(f.Denominator(), c.denominator);
  // Stops the test before the reads at index 0 when nothing was logged.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.levels[0], "warning");
  EXPECT_EQ(log.lines[0].rfind("Fraction ", 0), 0u) << log.lines[0];
}

// In the third row 2^31 * 3/5 is 1288490188.8, so 3/1288490189 misses 5/2^31 by a smaller margin
// than 5/INT_MAX does.
INSTANTIATE_TEST_SUITE_P(Fraction, FractionOutOfRange,
                         ::testing::Values(
                             // 2^31 / 1 has no 32-bit numerator.
                             OverflowCase{INT_MIN, -1, INT_MAX, 1},
                             // -1 / 2^31 has no 32-bit denominator.
                             OverflowCase{1, INT_MIN, -1, INT_MAX},
                             // -5 / 2^31: the best approximation is not simply 5 / INT_MAX.
                             OverflowCase{5, INT_MIN, -3, 1288490189},
                             // -(2^31 - 1) / 2^31 lies just above -1.
                             OverflowCase{INT_MAX, INT_MIN, -(INT_MAX - 1), INT_MAX}),
                         test_support::PrintedName());

TEST(Fraction, IntegerConstructorIsOverOne) {
  const Fraction f(-8);
  EXPECT_EQ(f.Numerator(), -8);
  EXPECT_EQ(f.Denominator(), 1);
  EXPECT_EQ(f.ToString(), "-8");
}

// Checks that r is the exact value num/den in lowest terms.
void expectExact(const Fraction& r, std::int64_t num, std::int64_t den, const std::string& what) {
  ASSERT_NE(den, 0) << what;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // std::gcd ignores signs and gives den when num is 0, so 0/4 becomes 0/1, the form in which zero
  // is expected.
  const std::int64_t g = std::gcd(num, den);
  EXPECT_EQ(r.Numerator(), num / g) << what;
  EXPECT_EQ(r.Denominator(), den / g) << what;
}

struct Operands {
  int an, ad, bn, bd;
};
void PrintTo(const Operands& c, std::ostream* os) {
  *os << c.an << "/" << c.ad << " and " << c.bn << "/" << c.bd;
}

class FractionArithmetic : public ::testing::TestWithParam<Operands> {};

TEST_P(FractionArithmetic, ResultsAreExactAndNormalised) {
  const auto& [an, ad, bn, bd] = GetParam();
  const Fraction a(an, ad), b(bn, bd);
  // Reduced terms widened to 64 bits, so that the reference products cannot overflow: for 1/2 +
  // 1/3 they give 1 * 3 + 1 * 2 = 5 over 6.
  const std::int64_t a1 = a.Numerator(), a2 = a.Denominator();
  const std::int64_t b1 = b.Numerator(), b2 = b.Denominator();
  const std::string what = a.ToString() + " , " + b.ToString();
  expectExact(a + b, a1 * b2 + b1 * a2, a2 * b2, what + " +");
  expectExact(a - b, a1 * b2 - b1 * a2, a2 * b2, what + " -");
  expectExact(a * b, a1 * b1, a2 * b2, what + " *");
  // Division by zero has no exact value to check and would trip the assertion on den.
  if (b1 != 0) expectExact(a / b, a1 * b2, a2 * b1, what + " /");
  // Holds only while a + b fits without rounding. The tightest row, 40000/3 + 3/40000, gives
  // 1600000009/120000, still below INT_MAX.
  EXPECT_EQ((a + b) - b, a) << what;
}

INSTANTIATE_TEST_SUITE_P(Fraction, FractionArithmetic,
                         ::testing::Values(Operands{1, 2, 1, 3}, Operands{1, 2, -1, 2},
                                           Operands{3, 4, 5, 6}, Operands{-7, 9, 2, -3},
                                           Operands{0, 1, 4, 5}, Operands{5, 1, 2, 1},
                                           Operands{40000, 3, 3, 40000},
                                           Operands{-12, 18, -18, 12}),
                         test_support::PrintedName());

TEST(Fraction, KnownResults) {
  EXPECT_EQ(Fraction(1, 2) + Fraction(1, 3), Fraction(5, 6));
  EXPECT_EQ(Fraction(1, 2) - Fraction(1, 2), Fraction(0));
  // Zero must be stored as 0/1, not as 0/2 or 0/4.
  EXPECT_EQ((Fraction(1, 2) - Fraction(1, 2)).Denominator(), 1);
  EXPECT_EQ(Fraction(2, 3) * Fraction(3, 4), Fraction(1, 2));
  EXPECT_EQ(Fraction(2, 3) / Fraction(4, 9), Fraction(3, 2));
  EXPECT_EQ(Fraction(-2, 3) / Fraction(-4, 9), Fraction(3, 2));
}

// Integers must work on either side, and order matters for - and /: 3 / (3/4) is 4, while (3/4) /
// 3 is 1/4.
TEST(Fraction, IntegerOperandsActAsOverOne) {
  EXPECT_EQ(Fraction(1, 2) + 1, Fraction(3, 2));
  EXPECT_EQ(2 + Fraction(1, 2), Fraction(5, 2));
  EXPECT_EQ(Fraction(1, 2) - 1, Fraction(-1, 2));
  EXPECT_EQ(1 - Fraction(1, 4), Fraction(3, 4));
  EXPECT_EQ(Fraction(3, 4) * 4, Fraction(3));
  EXPECT_EQ(Fraction(3, 4) / 3, Fraction(1, 4));
  EXPECT_EQ(3 / Fraction(3, 4), Fraction(4));
}

TEST(Fraction, ZeroDivideStaysZeroDivide) {
  // By the usual cross products 1/2 over 0/1 is 1/0, and 3/0 + 1/2 is 6/0: a zero denominator
  // survives multiplication.
  EXPECT_TRUE((Fraction(1, 2) / Fraction(0)).IsZeroDivide());
  EXPECT_TRUE((Fraction(3, 0) + Fraction(1, 2)).IsZeroDivide());
  EXPECT_TRUE((Fraction(3, 0) * 2).IsZeroDivide());
  // A zero numerator is an ordinary value: 0/7 is stored as 0/1 and half of it is still 0.
  EXPECT_FALSE((Fraction(0, 7) / Fraction(2)).IsZeroDivide());
  // Decimal follows float division: 3/0 is infinite, -3/0 is negative and 0/0 is NaN.
  EXPECT_TRUE(std::isinf(Fraction(3, 0).Decimal()));
  EXPECT_LT(Fraction(-3, 0).Decimal(), 0.0f);
  EXPECT_TRUE(std::isnan(Fraction(0, 0).Decimal()));
}

TEST(Fraction, WideIntermediatesDoNotOverflow) {
  LogCapture log;
  // Every cross product here exceeds 32 bits but the results fit.
  EXPECT_EQ(Fraction(INT_MAX, 2) - Fraction(INT_MAX, 2), Fraction(0));
  EXPECT_EQ(Fraction(1, INT_MAX) * Fraction(INT_MAX, 1), Fraction(1));
  EXPECT_EQ(Fraction(INT_MIN) / Fraction(INT_MIN), Fraction(1));
  EXPECT_EQ(Fraction(INT_MIN) + Fraction(INT_MAX), Fraction(-1));
  EXPECT_EQ(Fraction(0) - Fraction(INT_MAX), Fraction(-INT_MAX));
  // No warning so far, so the single line counted at the end belongs to the capped product, 2^62.
  EXPECT_TRUE(log.lines.empty());
  // A product too large for 32 bits is capped with a warning rather than wrapping.
  const Fraction big = Fraction(INT_MIN) * Fraction(INT_MIN);
  EXPECT_EQ(big, Fraction(INT_MAX));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Fraction, DecimalIsTheQuotient) {
  EXPECT_FLOAT_EQ(Fraction(-3, 2).Decimal(), -1.5f);
  EXPECT_FLOAT_EQ(Fraction(1, 3).Decimal(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Fraction(0, 9).Decimal(), 0.0f);
}

// 6/3 is stored as 2/1 and matches 2. 5/2 must not be truncated to 2, and 2/0 must not match on
// its numerator alone.
TEST(Fraction, EqualityWithIntegersNeedsDenominatorOne) {
  EXPECT_TRUE(Fraction(6, 3) == 2);
  EXPECT_TRUE(2 == Fraction(6, 3));
  EXPECT_FALSE(Fraction(5, 2) == 2);
  EXPECT_TRUE(Fraction(5, 2) != 2);
  EXPECT_FALSE(Fraction(2, 0) == 2);
  EXPECT_TRUE(Fraction(0, 5) == 0);
}

TEST(Fraction, AbsentOperandsCompareThroughOptional) {
  const std::optional<Fraction> none;
  const std::optional<Fraction> half = Fraction(1, 2);
  EXPECT_TRUE(none == std::optional<Fraction>());
  EXPECT_FALSE(none == half);
  EXPECT_TRUE(half != none);
  EXPECT_TRUE(half == Fraction(2, 4));
  // A present value ranks above an absent one, even when it is negative.
  EXPECT_EQ(Fraction(1, 2).CompareTo(none), 1);
  EXPECT_EQ(Fraction(-100).CompareTo(none), 1);
}

struct CompareCase {
  Fraction a;
  Fraction b;
  int sign;
};
void PrintTo(const CompareCase& c, std::ostream* os) {
  *os << c.a.ToString() << " vs " << c.b.ToString();
}

class FractionCompare : public ::testing::TestWithParam<CompareCase> {};

// CompareTo must return exactly 1, 0 or -1, flip its sign when the operands are swapped, and
// answer alike when b is wrapped in an optional.
TEST_P(FractionCompare, SignOrdersTheValues) {
  const auto& c = GetParam();
  EXPECT_EQ(c.a.CompareTo(c.b), c.sign) << c.a.ToString() << " vs " << c.b.ToString();
  EXPECT_EQ(c.b.CompareTo(c.a), -c.sign) << c.b.ToString() << " vs " << c.a.ToString();
  EXPECT_EQ(c.a.CompareTo(std::optional<Fraction>(c.b)), c.sign);
}

// In the last row the cross products differ by 1 and the values by about 2^-62, too little for a
// double to tell apart, so comparing quotients would give 0.
INSTANTIATE_TEST_SUITE_P(Fraction, FractionCompare,
                         ::testing::Values(CompareCase{Fraction(1, 2), Fraction(1, 3), 1},
                                           CompareCase{Fraction(-1, 2), Fraction(1, 3), -1},
                                           CompareCase{Fraction(2, 4), Fraction(1, 2), 0},
                                           CompareCase{Fraction(-3, 2), Fraction(-4, 3), -1},
                                           // Cross products beyond 32 bits keep the right sign.
                                           CompareCase{Fraction(INT_MAX), Fraction(INT_MIN), 1},
                                           CompareCase{Fraction(INT_MAX - 1, INT_MAX),
                                                       Fraction(INT_MAX - 2, INT_MAX - 1), 1}),
                         test_support::PrintedName());

TEST(Fraction, EqualValuesHashEqually) {
  EXPECT_EQ(Fraction(2, 4).GetHashCode(), Fraction(1, 2).GetHashCode());
  // 2/4 and 3/6 collapse into 1/2, leaving two entries. The set relies on hash and equality
  // agreeing.
  std::unordered_set<Fraction> set{Fraction(1, 2), Fraction(2, 4), Fraction(3, 6), Fraction(1, 3)};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(set.count(Fraction(-5, -15)), 1u);
}

}  // namespace
