/*
 * Checks vector arithmetic against the same sums done on plain floats, and the conversion of
 * colour channels to bytes. Parameterised tests take their inputs from the lists below them, while
 * single tests cover equality, constants and round trips. Results that may round are compared with
 * EXPECT_FLOAT_EQ, and those that must be exact with EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/Vector.h"
#include "support/TestNames.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

struct Vec3Case {
  Vec3 a;
  Vec3 b;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside the type;
// without it the case would be printed as raw bytes.
void PrintTo(const Vec3Case& c, std::ostream* os) {
  *os << test_support::Num(c.a.x) << " " << test_support::Num(c.a.y) << " "
      << test_support::Num(c.a.z) << " and " << test_support::Num(c.b.x) << " "
      << test_support::Num(c.b.y) << " " << test_support::Num(c.b.z);
}

class Vec3Arithmetic : public ::testing::TestWithParam<Vec3Case> {};

TEST_P(Vec3Arithmetic, ComponentwiseOperatorsMatchScalarMath) {
  const auto& [a, b] = GetParam();
  const Vec3 sum = a + b;
  const Vec3 diff = a - b;
  const Vec3 neg = -a;
  const Vec3 scaled = a * 2.5f;
  const Vec3 leftScaled = 2.5f * a;
  const Vec3 divided = a / 4.0f;
  // Copied into arrays so that one loop can check x, y and z and name the failing index.
  const float ax[] = {a.x, a.y, a.z}, bx[] = {b.x, b.y, b.z};
  const float s[] = {sum.x, sum.y, sum.z}, d[] = {diff.x, diff.y, diff.z};
  const float n[] = {neg.x, neg.y, neg.z}, m[] = {scaled.x, scaled.y, scaled.z};
  const float lm[] = {leftScaled.x, leftScaled.y, leftScaled.z};
  const float q[] = {divided.x, divided.y, divided.z};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(s[i], ax[i] + bx[i]) << i;
    EXPECT_FLOAT_EQ(d[i], ax[i] - bx[i]) << i;
    EXPECT_FLOAT_EQ(n[i], -ax[i]) << i;
    EXPECT_FLOAT_EQ(m[i], ax[i] * 2.5f) << i;
    EXPECT_FLOAT_EQ(lm[i], ax[i] * 2.5f) << i;
    EXPECT_FLOAT_EQ(q[i], ax[i] / 4.0f) << i;
  }
  // For the first case this is 1 * 4 + 2 * -5 + 3 * 6 = 12.
  EXPECT_FLOAT_EQ(Vec3::Dot(a, b), ax[0] * bx[0] + ax[1] * bx[1] + ax[2] * bx[2]);
  EXPECT_FLOAT_EQ(a.Length(), std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]));
  // Exact comparison works because the inputs are small and representable in binary, so adding and
  // subtracting b loses nothing. New cases such as 0.1 could break it.
  EXPECT_EQ(a + b - b, a);
}

// Includes a zero vector, whose length must be 0, and two equal operands, whose difference must be
// zero.
INSTANTIATE_TEST_SUITE_P(Vector, Vec3Arithmetic,
                         ::testing::Values(Vec3Case{{1, 2, 3}, {4, -5, 6}},
                                           Vec3Case{{0, 0, 0}, {7, 8, 9}},
                                           Vec3Case{{-3, 4, 0}, {-3, 4, 0}},
                                           Vec3Case{{0.5f, -0.25f, 8}, {2, 2, 2}}),
                         test_support::PrintedName());

TEST(Vector, CompoundAssignmentMatchesBinaryOperators) {
  Vec3 v{1, 2, 3};
  v += Vec3{1, 1, 1};
  v -= Vec3{0, 2, 0};
  v *= 3.0f;
  v /= 2.0f;
  // Step by step: (2, 3, 4), then (2, 1, 4), then (6, 3, 12), then (3, 1.5, 6). Leaving out or
  // reordering a step changes the result.
  EXPECT_EQ(v, ((Vec3{1, 2, 3} + Vec3{1, 1, 1} - Vec3{0, 2, 0}) * 3.0f) / 2.0f);
  Vec2 w{4, -2};
  w += Vec2{1, 1};
  w *= 2.0f;
  EXPECT_EQ(w, (Vec2{4, -2} + Vec2{1, 1}) * 2.0f);
}

// Each unequal pair differs in a single component, so a comparison that skips one of them fails.
TEST(Vector, EqualityComparesEveryComponent) {
  EXPECT_EQ(Vec3(1, 2, 3), Vec3(1, 2, 3));
  EXPECT_NE(Vec3(1, 2, 3), Vec3(1, 2, 4));
  EXPECT_NE(Vec3(1, 2, 3), Vec3(1, 5, 3));
  EXPECT_NE(Vec3(1, 2, 3), Vec3(0, 2, 3));
  EXPECT_NE(Vec2(1, 2), Vec2(1, 3));
  EXPECT_NE(Vec2(1, 2), Vec2(0, 2));
}

TEST(Vector, ConstantsAndDefaults) {
  // Checked while compiling, which also requires these operators and constants to stay constexpr.
  static_assert(Vec3{} == Vec3::Zero());
  static_assert(Vec2{} == Vec2::Zero());
  static_assert(Vec3::One() - Vec3::One() == Vec3::Zero());
  EXPECT_FLOAT_EQ(Vec3::One().Length(), std::sqrt(3.0f));
  EXPECT_FLOAT_EQ(Vec2::One().Length(), std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(Vec2(3, 4).Length(), 5.0f);
  EXPECT_FLOAT_EQ(Vec2::Dot({1, 2}, {3, -4}), -5.0f);
  // Widening from two components sets z to 0, and XY drops z again.
  EXPECT_EQ(Vec3(Vec2(1, 2)), Vec3(1, 2, 0));
  EXPECT_EQ(Vec3(5, 6, 7).XY(), Vec2(5, 6));
}

TEST(Color, DefaultsToOpaqueWhite) {
  constexpr Color c;
  EXPECT_EQ(c, Color::White());
  EXPECT_EQ(c.To32(), (engine::Color32{255, 255, 255, 255}));
}

struct ByteCase {
  float channel;
  std::uint8_t expected;
};
void PrintTo(const ByteCase& c, std::ostream* os) {
  *os << "channel " << test_support::Num(c.channel);
}

class ColorToByte : public ::testing::TestWithParam<ByteCase> {};

TEST_P(ColorToByte, ClampsAndRoundsToNearestStep) {
  EXPECT_EQ(Color::ToByte(GetParam().channel), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Color, ColorToByte,
                         ::testing::Values(ByteCase{0.0f, 0}, ByteCase{1.0f, 255},
                                           ByteCase{-0.5f, 0}, ByteCase{7.0f, 255},
                                           ByteCase{0.5f, 128}, ByteCase{128 / 255.0f, 128},
                                           ByteCase{1 / 255.0f, 1}, ByteCase{0.499f / 255.0f, 0},
                                           ByteCase{std::numeric_limits<float>::quiet_NaN(), 0}),
                         test_support::PrintedName());

TEST(Color, ByteRoundTripIsExactForEveryStep) {
  // The counter is an int because a byte would wrap from 255 to 0 and the loop would never end.
  for (int v = 0; v <= 255; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    const engine::Color32 back = Color::FromBytes(b, b, b, b).To32();
    ASSERT_EQ(back, (engine::Color32{b, b, b, b})) << v;
  }
}

}  // namespace
