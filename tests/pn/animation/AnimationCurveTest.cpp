/*
 * Checks how AnimationCurve evaluates its keys, keeps them in order and builds its two standard
 * shapes. Values between keys are compared with a separately written Bezier form of the same
 * cubic, using one sample curve with uneven slopes. Outside the keys, and for infinite or NaN
 * input, the end values are expected. Other tests cover curves with no key or one key, insertion
 * in time order, and two keys at one time acting as a step.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <vector>

#include "pn/animation/AnimationCurve.h"
#include "support/TestNames.h"

using PN::Animation::AnimationCurve;
using PN::Animation::Keyframe;

namespace {

// The same cubic written as a Bezier segment (control points a third of the way along each
// slope) and evaluated by de Casteljau, as an independent check on the Hermite form.
double bezierSegment(const Keyframe& k0, const Keyframe& k1, double x) {
  // x must lie within the segment and the keys must differ in time, as h is the divisor for s.
  const double h = k1.time - k0.time;
  const double s = (x - k0.time) / h;
  // Tangents are per unit of time, so they are scaled by h. For the first segment of cSample, h is
  // 0.4 and the four points are 0, 0.4, about 1.633 and 1.5; at x = 0.2 they blend to 0.95.
  double p[4] = {k0.value, k0.value + h * k0.outTangent / 3.0, k1.value - h * k1.inTangent / 3.0,
                 k1.value};
  // Each round blends neighbours and leaves one point fewer, until p[0] is the result. Going
  // upwards in i lets the array be overwritten in place, since p[i + 1] still holds the value of
  // the round before.
  for (int level = 3; level > 0; --level)
    for (int i = 0; i < level; ++i) p[i] = p[i] * (1 - s) + p[i + 1] * s;
  return p[0];
}

// The middle key arrives with slope -1 and leaves with 2, so mixing up the two tangents would
// change the values on either side of it.
const AnimationCurve cSample{Keyframe(0.0f, 0.0f, 0.0f, 3.0f), Keyframe(0.4f, 1.5f, -1.0f, 2.0f),
                             Keyframe(1.0f, -0.5f, 4.0f, 0.0f)};

class CurveBetweenKeys : public ::testing::TestWithParam<float> {};

TEST_P(CurveBetweenKeys, MatchesTheCubicThroughTheNeighbouringKeys) {
  const float x = GetParam();
  const auto& keys = cSample.Keys();
  // Three keys make two segments. No x in the list falls on a key, so a plain comparison with the
  // middle time picks the right one.
  const int seg = x < keys[1].time ? 0 : 1;
  EXPECT_NEAR(cSample.Evaluate(x), bezierSegment(keys[seg], keys[seg + 1], x), 1e-6) << x;
}

INSTANTIATE_TEST_SUITE_P(AnimationCurve, CurveBetweenKeys,
                         ::testing::Values(0.01f, 0.1f, 0.2f, 0.33f, 0.399f, 0.401f, 0.5f, 0.7f,
                                           0.95f, 0.999f),
                         test_support::PrintedName());

struct ClampCase {
  float x;
  float expected;
};
void PrintTo(const ClampCase& c, std::ostream* os) { *os << "at " << test_support::Num(c.x); }

class CurveOutsideKeys : public ::testing::TestWithParam<ClampCase> {};

TEST_P(CurveOutsideKeys, HoldsTheEndValuesAndHitsKeysExactly) {
  EXPECT_EQ(cSample.Evaluate(GetParam().x), GetParam().expected) << GetParam().x;
}

// Keys and the range outside them are compared exactly. The NaN case expects the value of the
// first key, not a NaN passed on.
INSTANTIATE_TEST_SUITE_P(
    AnimationCurve, CurveOutsideKeys,
    ::testing::Values(ClampCase{-1.0f, 0.0f}, ClampCase{0.0f, 0.0f}, ClampCase{0.4f, 1.5f},
                      ClampCase{1.0f, -0.5f}, ClampCase{1.5f, -0.5f}, ClampCase{1e30f, -0.5f},
                      ClampCase{-std::numeric_limits<float>::infinity(), 0.0f},
                      ClampCase{std::numeric_limits<float>::infinity(), -0.5f},
                      ClampCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}),
    test_support::PrintedName());

TEST(AnimationCurve, EmptyAndSingleKeyCurvesAreConstant) {
  const AnimationCurve empty;
  EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
  EXPECT_EQ(empty.Length(), 0);
  const AnimationCurve single{Keyframe(0.3f, 7.0f, 5.0f, 5.0f)};
  // The slope of 5 must have no effect: following it from 0.3 to 10 would give 55.5 instead of 7.
  for (float x : {-1.0f, 0.3f, 0.31f, 10.0f}) EXPECT_EQ(single.Evaluate(x), 7.0f) << x;
}

TEST(AnimationCurve, KeysAreSortedByTime) {
  const AnimationCurve curve{Keyframe(1.0f, 1.0f), Keyframe(0.0f, 0.0f), Keyframe(0.5f, 2.0f)};
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.Keys()[0].time, 0.0f);
  EXPECT_EQ(curve.Keys()[1].time, 0.5f);
  EXPECT_EQ(curve.Keys()[2].time, 1.0f);
  EXPECT_EQ(curve.Evaluate(0.5f), 2.0f);
}

TEST(AnimationCurve, AddKeyInsertsInTimeOrder) {
  AnimationCurve curve{Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
  EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 4.0f)), 1);
  EXPECT_EQ(curve.AddKey(Keyframe(2.0f, 9.0f)), 3);
  EXPECT_EQ(curve.AddKey(Keyframe(-1.0f, 3.0f)), 0);
  // The keys now stand at -1, 0, 0.5, 1 and 2, so the new one goes to index 3, behind its equal at
  // index 2.
  EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 6.0f)), 3);  // after the key with the same time
  std::vector<float> times;
  for (const auto& k : curve.Keys()) times.push_back(k.time);
  EXPECT_EQ(times, (std::vector<float>{-1.0f, 0.0f, 0.5f, 0.5f, 1.0f, 2.0f}));
  EXPECT_EQ(curve.Evaluate(-5.0f), 3.0f);
  EXPECT_EQ(curve.Evaluate(5.0f), 9.0f);
}

TEST(AnimationCurve, KeysAtTheSameTimeMakeAStep) {
  const AnimationCurve step{Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f), Keyframe(1.0f, 5.0f),
                            Keyframe(2.0f, 5.0f)};
  EXPECT_NEAR(step.Evaluate(0.999f), 0.0f, 1e-6);
  // Of two keys at the same time the later one counts. The segment between them has length zero,
  // and dividing by it would yield NaN, which the last check rules out.
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
  EXPECT_NEAR(step.Evaluate(1.5f), 5.0f, 1e-6);
  EXPECT_FALSE(std::isnan(step.Evaluate(1.0f)));
}

struct SpanCase {
  float t0, v0, t1, v1;
};
void PrintTo(const SpanCase& c, std::ostream* os) {
  *os << test_support::Num(c.t0) << " " << test_support::Num(c.v0) << " to "
      << test_support::Num(c.t1) << " " << test_support::Num(c.v1);
}

class CurveFactories : public ::testing::TestWithParam<SpanCase> {};

TEST_P(CurveFactories, LinearIsAStraightLineAndEaseInOutIsSmoothstep) {
  // The spans include a falling one, one starting at a negative time, and a flat one of length
  // 0.5. For -2, 3 to 2, -5 at s = 0.3, x is -0.8, the line gives 3 - 8 * 0.3 = 0.6 and the eased
  // curve 3 - 8 * 0.216 = 1.272.
  const auto& [t0, v0, t1, v1] = GetParam();
  const AnimationCurve line = AnimationCurve::Linear(t0, v0, t1, v1);
  const AnimationCurve ease = AnimationCurve::EaseInOut(t0, v0, t1, v1);
  for (int i = 0; i <= 10; ++i) {
    const float s = i / 10.0f;
    const float x = t0 + (t1 - t0) * s;
    EXPECT_NEAR(line.Evaluate(x), v0 + (v1 - v0) * s, 1e-5) << x;
    EXPECT_NEAR(ease.Evaluate(x), v0 + (v1 - v0) * (3 * s * s - 2 * s * s * s), 1e-5) << x;
  }
  // The outward tangents of a line are 0, not its slope, the same layout as the preset straight
  // line.
  EXPECT_EQ(line.Keys().front().inTangent, 0.0f);
  EXPECT_EQ(line.Keys().back().outTangent, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(AnimationCurve, CurveFactories,
                         ::testing::Values(SpanCase{0, 0, 1, 1}, SpanCase{0, 1, 1, 0},
                                           SpanCase{-2, 3, 2, -5}, SpanCase{1, 10, 1.5f, 10}),
                         test_support::PrintedName());

}  // namespace
