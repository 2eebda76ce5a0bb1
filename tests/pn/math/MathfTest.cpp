/*
 * Checks the vector and float helpers for mixing, squared length and stepwise approach. Lerp and
 * Approach run over tables, and the vector tables feed both the 3D form and the 2D form, the
 * latter with z dropped. Approach reports arrival through its first argument and returns the new
 * value, so a caller feeds the result back in until the flag is set, as the last test does.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "pn/math/Mathf.h"
#include "support/TestNames.h"

using engine::Vec2;
using engine::Vec3;
using PN::Math::Mathf;

namespace {

struct LerpCase {
  Vec3 a;
  Vec3 b;
  float t;
};
void PrintTo(const LerpCase& c, std::ostream* os) {
  *os << test_support::Num(c.a.x) << " " << test_support::Num(c.a.y) << " "
      << test_support::Num(c.a.z) << " to " << test_support::Num(c.b.x) << " "
      << test_support::Num(c.b.y) << " " << test_support::Num(c.b.z) << " at "
      << test_support::Num(c.t);
}

class MathfLerp : public ::testing::TestWithParam<LerpCase> {};

// t is not limited to 0..1: from 1 to 5 at t = 1.5 the result is 1 * -0.5 + 5 * 1.5 = 7, beyond b,
// and at -0.5 it is -1, before a.
TEST_P(MathfLerp, MixesComponentwiseWithoutClampingT) {
  const auto& [a, b, t] = GetParam();
  const Vec3 v = Mathf::Lerp(a, b, t);
  EXPECT_FLOAT_EQ(v.x, a.x * (1 - t) + b.x * t);
  EXPECT_FLOAT_EQ(v.y, a.y * (1 - t) + b.y * t);
  EXPECT_FLOAT_EQ(v.z, a.z * (1 - t) + b.z * t);
  // The 2D form must agree with x and y of the 3D one.
  const Vec2 w = Mathf::Lerp(a.XY(), b.XY(), t);
  EXPECT_FLOAT_EQ(w.x, v.x);
  EXPECT_FLOAT_EQ(w.y, v.y);
}

INSTANTIATE_TEST_SUITE_P(Mathf, MathfLerp,
                         ::testing::Values(LerpCase{{0, 0, 0}, {10, 20, 30}, 0.0f},
                                           LerpCase{{0, 0, 0}, {10, 20, 30}, 1.0f},
                                           LerpCase{{1, -2, 3}, {5, 6, -7}, 0.25f},
                                           LerpCase{{1, -2, 3}, {5, 6, -7}, 1.5f},
                                           LerpCase{{1, -2, 3}, {5, 6, -7}, -0.5f}),
                         test_support::PrintedName());

TEST(Mathf, LerpEndpointsAreTheInputs) {
  EXPECT_EQ(Mathf::Lerp(Vec3{1, 2, 3}, Vec3{4, 5, 6}, 0.0f), (Vec3{1, 2, 3}));
  EXPECT_EQ(Mathf::Lerp(Vec3{1, 2, 3}, Vec3{4, 5, 6}, 1.0f), (Vec3{4, 5, 6}));
  EXPECT_EQ(Mathf::Lerp(Vec2{1, 2}, Vec2{3, 8}, 0.5f), (Vec2{2, 5}));
}

// No square root is taken: (-3, 0, 4) gives 9 + 16 = 25, not 5.
TEST(Mathf, LenSqrSumsSquaredComponents) {
  EXPECT_FLOAT_EQ(Mathf::LenSqr(Vec3{1, 2, 3}), 14.0f);
  EXPECT_FLOAT_EQ(Mathf::LenSqr(Vec3{-3, 0, 4}), 25.0f);
  EXPECT_FLOAT_EQ(Mathf::LenSqr(Vec2{-3, 4}), 25.0f);
  EXPECT_FLOAT_EQ(Mathf::LenSqr(Vec2{}), 0.0f);
}

// eps is a plain distance here; speed is the share of the remaining distance covered in one call.
struct FloatApproachCase {
  const char* name;
  float target;
  float current;
  float speed;
  float eps;
  bool arrived;
  float expected;
};
void PrintTo(const FloatApproachCase& c, std::ostream* os) { *os << c.name; }

class MathfApproachFloat : public ::testing::TestWithParam<FloatApproachCase> {};

TEST_P(MathfApproachFloat, StepsOrSnaps) {
  const auto& c = GetParam();
  bool result = !c.arrived;  // must be overwritten either way
  const float v = Mathf::Approach(result, c.target, c.current, c.speed, c.eps);
  EXPECT_EQ(result, c.arrived) << c.name;
  EXPECT_FLOAT_EQ(v, c.expected) << c.name;
}

// The partial row moves to 0 + 10 * 0.25 = 2.5. With eps 0 even a distance of 0 is not below the
// threshold, so that row cannot report arrival.
INSTANTIATE_TEST_SUITE_P(
    Mathf, MathfApproachFloat,
    ::testing::Values(
        // Within the threshold: lands on the target and reports done.
        FloatApproachCase{"within", 1.0f, 0.995f, 0.1f, 0.01f, true, 1.0f},
        // A partial step closes speed of the distance.
        FloatApproachCase{"partial", 10.0f, 0.0f, 0.25f, 0.01f, false, 2.5f},
        FloatApproachCase{"downward", -4.0f, 4.0f, 0.5f, 0.01f, false, 0.0f},
        // The rate is capped at 1: lands on the target but is not done yet.
        FloatApproachCase{"capped", 1.0f, 0.0f, 2.5f, 0.01f, false, 1.0f},
        // The threshold is strict and not squared.
        FloatApproachCase{"at threshold", 1.0f, 0.5f, 0.5f, 0.5f, false, 0.75f},
        FloatApproachCase{"not squared", 0.0f, 0.5f, 0.5f, 0.6f, true, 0.0f},
        FloatApproachCase{"already there", 3.0f, 3.0f, 0.0f, 0.01f, true, 3.0f},
        FloatApproachCase{"zero eps never done", 3.0f, 3.0f, 0.5f, 0.0f, false, 3.0f}),
    test_support::PrintedName());

// eps_sq is compared with the squared distance, so 0.01 here means a distance of 0.1.
struct VectorApproachCase {
  const char* name;
  Vec3 target;
  Vec3 current;
  float speed;
  float eps_sq;
  bool arrived;
  Vec3 expected;
};
void PrintTo(const VectorApproachCase& c, std::ostream* os) { *os << c.name; }

class MathfApproachVector : public ::testing::TestWithParam<VectorApproachCase> {};

TEST_P(MathfApproachVector, StepsOrSnapsInBothDimensions) {
  const auto& c = GetParam();
  // Starts out wrong so that a call which leaves it untouched fails.
  bool result = !c.arrived;
  const Vec3 v = Mathf::Approach(result, c.target, c.current, c.speed, c.eps_sq);
  EXPECT_EQ(result, c.arrived) << c.name;
  EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.name;
  EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.name;
  EXPECT_FLOAT_EQ(v.z, c.expected.z) << c.name;

  // The 2D form follows the same rule on x and y alone.
  const Vec2 d2 = c.target.XY() - c.current.XY();
  // Arrival is worked out afresh because z is gone: in the "z distance" row 3D has squared length
  // 1, not below 0.5, while 2D has 0 and has arrived.
  const bool arrived2 = d2.SqrLength() < c.eps_sq;
  bool result2 = !arrived2;
  const Vec2 w = Mathf::Approach(result2, c.target.XY(), c.current.XY(), c.speed, c.eps_sq);
  EXPECT_EQ(result2, arrived2) << c.name;
  // The cap at 1 stops a step from overshooting: speed 2.5 lands on the target.
  const Vec2 expected2 = arrived2 ? c.target.XY() : c.current.XY() + d2 * std::fmin(c.speed, 1.0f);
  EXPECT_FLOAT_EQ(w.x, expected2.x) << c.name;
  EXPECT_FLOAT_EQ(w.y, expected2.y) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Mathf, MathfApproachVector,
    ::testing::Values(
        VectorApproachCase{"partial", {10, 20, 0}, {0, 0, 0}, 0.1f, 0.01f, false, {1, 2, 0}},
        VectorApproachCase{"capped", {10, -20, 5}, {0, 0, 0}, 2.5f, 0.01f, false, {10, -20, 5}},
        // Squared threshold: distance 0.09 has squared length 0.0081 < 0.01.
        VectorApproachCase{
            "within squared", {1, 0, 0}, {0.91f, 0, 0}, 0.1f, 0.01f, true, {1, 0, 0}},
        // Distance 0.2 (squared 0.04) is outside 0.01 although 0.2 < 1 - 0.9.
        VectorApproachCase{
            "outside squared", {0, 0.2f, 0}, {0, 0, 0}, 0.5f, 0.01f, false, {0, 0.1f, 0}},
        // z counts for the 3D form only.
        VectorApproachCase{"z distance", {0, 0, 1}, {0, 0, 0}, 0.5f, 0.5f, false, {0, 0, 0.5f}}),
    test_support::PrintedName());

TEST(Mathf, RepeatedApproachConvergesAndStops) {
  bool done = false;
  Vec3 pos{100, -50, 0};
  const Vec3 target{0, 0, 0};
  int steps = 0;
  // Each step leaves 0.8 of the distance, so from about 111.8 it takes 32 steps to get below 0.1,
  // and the next call snaps. The limit of 1000 keeps a broken Approach from looping forever.
  while (!done && steps < 1000) {
    pos = Mathf::Approach(done, target, pos, 0.2f, 0.01f);
    ++steps;
  }
  EXPECT_TRUE(done);
  // Equality needs the snap: shrinking steps that stop at the threshold only come near the target.
  EXPECT_EQ(pos, target);
  EXPECT_GT(steps, 1);
  EXPECT_LT(steps, 1000);
}

}  // namespace
