/*
 * Checks the preset curves that AnimationCurveTemplate hands out, by their keys, by their values
 * and by their identity. A table of expected keys drives two checks per curve: the keys must match
 * exactly, and the curve must follow the cubic that those keys define. A second table asks for
 * single values by the number of the curve, which also pins the numbering of ECurve. The remaining
 * tests cover the straight line, the sharing of one object per curve, and the fallback for numbers
 * outside the enum.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "pn/animation/AnimationCurveTemplate.h"
#include "support/LogCapture.h"
#include "support/TestNames.h"

using PN::Animation::AnimationCurve;
using PN::Animation::AnimationCurveTemplate;
using PN::Animation::ECurve;
using PN::Animation::Keyframe;

namespace {

// One slope is enough here because these presets have equal tangents on both sides of a key. It is
// the change of value per unit of time.
struct PresetKey {
  float time, value, slope;
};

struct PresetCase {
  const char* name;
  ECurve curve;
  std::vector<PresetKey> keys;  // every key arrives and leaves with `slope`
};

// The shared tail of easeOutElastic and Bounce.
const std::vector<PresetKey> cSwings = {{0.300508f, 0.9009288f, -0.01311274f},
                                        {0.4503533f, 1.05362f, 0.06282867f},
                                        {0.6012712f, 0.9745393f, -0.02260892f},
                                        {0.7502257f, 1.0122f, -0.04592519f},
                                        {1.0f, 1.0f, 0.0f}};

// Takes the head by value, so the caller's keys can be extended and returned without touching
// cSwings. Two head keys and the five shared ones make seven.
std::vector<PresetKey> withSwings(std::vector<PresetKey> head) {
  head.insert(head.end(), cSwings.begin(), cSwings.end());
  return head;
}

// Covers eight of the nine curves. The linear one is left out because its outer and inner tangents
// differ, which a single slope cannot express; it has a test of its own. elasticOut runs from 1
// down to 0, and Bounce both starts and ends at 1.
std::vector<PresetCase> presetCases() {
  return {
      {"easeInOut", ECurve::easeInOut, {{0, 0, 0}, {1, 1, 0}}},
      {"easeOutSine", ECurve::easeOutSine, {{0, 0, 2}, {1, 1, 0}}},
      {"easeOutCubic",
       ECurve::easeOutCubic,
       {{0, 0, 4.673104f},
        {0.2257983f, 0.7133362f, 1.696814f},
        {0.4649858f, 0.9113398f, 0.3233358f},
        {1, 1, 0}}},
      {"easeOutElastic", ECurve::easeOutElastic,
       withSwings({{0, 0, 9.262799f}, {0.1520271f, 1.197994f, -0.04204061f}})},
      {"easeInSine", ECurve::easeInSine, {{0, 0, 0}, {1, 1, 1.908523f}}},
      {"easeInCubic",
       ECurve::easeInCubic,
       {{0, 0, 0.06696551f},
        {0.7526175f, 0.2162872f, 0.9916368f},
        {0.8623065f, 0.391315f, 1.963568f},
        {1, 1, 8.074507f}}},
      {"elasticOut",
       ECurve::elasticOut,
       {{0, 1, -0.9905003f},
        {0.09917323f, 0.8941354f, 0},
        {0.2140469f, 1.187092f, -2.183656f},
        {1, 0, 0}}},
      {"Bounce", ECurve::Bounce,
       withSwings({{0, 1, 1.854388f}, {0.1512088f, 1.199471f, -0.002724095f}})},
  };
}

class PresetCurves : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetCurves, KeysAreExact) {
  const auto& c = GetParam();
  const auto& keys = AnimationCurveTemplate::GetCurve(c.curve).Keys();
  // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(keys.size(), c.keys.size()) << c.name;
  for (size_t i = 0; i < keys.size(); ++i) {
    // The slope is passed twice, as the arriving and the leaving tangent. The comparison is exact,
    // so the table must repeat the constants digit for digit.
    EXPECT_EQ(keys[i], Keyframe(c.keys[i].time, c.keys[i].value, c.keys[i].slope, c.keys[i].slope))
        << c.name << " key " << i;
  }
}

TEST_P(PresetCurves, PassesThroughEveryKeyAndIsSmoothBetween) {
  const auto& c = GetParam();
  const AnimationCurve& curve = AnimationCurveTemplate::GetCurve(c.curve);
  // At a key the stored value must come back exactly, without rounding from the cubic; only the
  // points in between get a tolerance.
  for (const auto& k : c.keys)
    EXPECT_EQ(curve.Evaluate(k.time), k.value) << c.name << " @" << k.time;
  // Every segment is a cubic whose ends match the keys' slopes: check midpoints against the
  // closed form of the Hermite cubic at s = 1/2.
  for (size_t i = 0; i + 1 < c.keys.size(); ++i) {
    const auto& a = c.keys[i];
    const auto& b = c.keys[i + 1];
    const double h = b.time - a.time;
    // At the middle the cubic is the mean of both values plus h * (a.slope - b.slope) / 8. For
    // easeOutSine, with slopes 2 and 0 over a length of 1, that is 0.5 + 2 / 8 = 0.75, the value
    // also listed for curve 2 at 0.5 further down.
    const double mid = 0.5 * (a.value + b.value) + h * (a.slope - b.slope) / 8.0;
    EXPECT_NEAR(curve.Evaluate(static_cast<float>(a.time + h / 2)), mid, 1e-5)
        << c.name << " segment " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(AnimationCurveTemplate, PresetCurves, ::testing::ValuesIn(presetCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The curve is a plain number, not an ECurve, so that a reordered enum makes these cases fail.
struct ValueCase {
  int curve;
  float x;
  float expected;
};
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << "curve " << c.curve << " at " << test_support::Num(c.x);
}

class PresetValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(PresetValues, ByIndex) {
  const auto& c = GetParam();
  EXPECT_FLOAT_EQ(AnimationCurveTemplate::GetCurve(static_cast<ECurve>(c.curve)).Evaluate(c.x),
                  c.expected)
      << c.curve << " @" << c.x;
}

// Curve 1 at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. Outside 0..1 the end values hold: curve
// 7 gives its starting 1 at -0.5, and curve 4 its final 1 at 2.
INSTANTIATE_TEST_SUITE_P(AnimationCurveTemplate, PresetValues,
                         ::testing::Values(ValueCase{4, 0.1520271f, 1.197994f},
                                           ValueCase{8, 0.0f, 1.0f}, ValueCase{7, 1.0f, 0.0f},
                                           ValueCase{1, 0.5f, 0.5f}, ValueCase{1, 0.25f, 0.15625f},
                                           ValueCase{0, 0.5f, 0.5f}, ValueCase{0, 0.3f, 0.3f},
                                           // Clamped outside 0..1.
                                           ValueCase{7, -0.5f, 1.0f}, ValueCase{4, 2.0f, 1.0f},
                                           ValueCase{2, 0.5f, 0.75f}),
                         test_support::PrintedName());

TEST(AnimationCurveTemplate, LinearIsTheStraightLine) {
  const AnimationCurve& line = AnimationCurveTemplate::GetCurve(ECurve::linear);
  EXPECT_EQ(&line, &AnimationCurveTemplate::Linear());
  ASSERT_EQ(line.Length(), 2);
  // The tangents facing outwards are 0 and the two facing each other are 1. Only the inner pair
  // shapes the segment, and slope 1 at both ends makes the cubic a straight line.
  EXPECT_EQ(line.Keys()[0], Keyframe(0, 0, 0, 1));
  EXPECT_EQ(line.Keys()[1], Keyframe(1, 1, 1, 0));
  for (int i = 0; i <= 20; ++i) EXPECT_NEAR(line.Evaluate(i / 20.0f), i / 20.0f, 1e-6);
}

// Addresses are compared, not keys: the accessor and GetCurve must return the same object, and
// repeated calls must not build a new one.
TEST(AnimationCurveTemplate, NamedAccessorsAreTheSharedCurves) {
  const std::pair<ECurve, const AnimationCurve*> named[] = {
      {ECurve::linear, &AnimationCurveTemplate::Linear()},
      {ECurve::easeInOut, &AnimationCurveTemplate::EaseInOut()},
      {ECurve::easeOutSine, &AnimationCurveTemplate::EaseOutSine()},
      {ECurve::easeOutCubic, &AnimationCurveTemplate::EaseOutCubic()},
      {ECurve::easeOutElastic, &AnimationCurveTemplate::EaseOutElastic()},
      {ECurve::easeInSine, &AnimationCurveTemplate::EaseInSine()},
      {ECurve::easeInCubic, &AnimationCurveTemplate::EaseInCubic()},
      {ECurve::elasticOut, &AnimationCurveTemplate::ElasticOut()},
      {ECurve::Bounce, &AnimationCurveTemplate::Bounce()}};
  for (const auto& [e, curve] : named) {
    EXPECT_EQ(&AnimationCurveTemplate::GetCurve(e), curve) << static_cast<int>(e);
    EXPECT_EQ(&AnimationCurveTemplate::GetCurve(e), &AnimationCurveTemplate::GetCurve(e));
  }
}

TEST(AnimationCurveTemplate, OutOfRangeLogsAndGivesLinear) {
  test_support::LogCapture log;
  // 9 is one past the last curve, Bounce at 8, and -1 is one below the first. Both must give the
  // straight line and log an error instead of reading outside the presets.
  const AnimationCurve& nine = AnimationCurveTemplate::GetCurve(static_cast<ECurve>(9));
  const AnimationCurve& negative = AnimationCurveTemplate::GetCurve(static_cast<ECurve>(-1));
  const AnimationCurve& valid = AnimationCurveTemplate::GetCurve(ECurve::Bounce);
  EXPECT_EQ(&nine, &AnimationCurveTemplate::Linear());
  EXPECT_EQ(&negative, &AnimationCurveTemplate::Linear());
  EXPECT_NE(&valid, &AnimationCurveTemplate::Linear());
  // Three calls but two lines: the valid request in between the checks logs nothing.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"illegal ECurve", "illegal ECurve"}));
  EXPECT_EQ(log.CountLevel("error"), 2);
}

}  // namespace
