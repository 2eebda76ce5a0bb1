/*
 * Keeps keys in time order and blends between the two that surround a given time. Construction
 * sorts and AddKey inserts in place, so Evaluate can use a binary search without checking the
 * order.
 */
#include "pn/animation/AnimationCurve.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace PN::Animation {

namespace {

bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

AnimationCurve AnimationCurve::Linear(float time_start, float value_start, float time_end,
                                      float value_end) {
  const float span = time_end - time_start;
  // Two keys at one time would divide by zero; with slope 0 the curve is a plain jump from the
  // first value to the last.
  const float slope = span == 0.0f ? 0.0f : (value_end - value_start) / span;
  return AnimationCurve{Keyframe(time_start, value_start, 0.0f, slope),
                        Keyframe(time_end, value_end, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float time_start, float value_start, float time_end,
                                         float value_end) {
  return AnimationCurve{Keyframe(time_start, value_start), Keyframe(time_end, value_end)};
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  // Together with the next test this answers every call on a one-key curve, so the code below has
  // two keys to work with.
  if (!(time > first.time)) return first.value;
  if (time >= last.time) return last.value;

  // The first key later than `time`; it exists and is not the first key, so t0 <= time < t1.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), earlier);
  const Keyframe& k0 = *std::prev(next);
  const Keyframe& k1 = *next;
  // Never zero, even among keys with equal times, because k0.time <= time < k1.time.
  const double h = static_cast<double>(k1.time) - k0.time;
  const double s = (time - static_cast<double>(k0.time)) / h;
  const double s2 = s * s;
  const double s3 = s2 * s;
  // Slopes are per unit of time, hence the factor h. For EaseInOut(0, 0, 1, 1) at 0.25 only the
  // k1.value term counts: -2 * 0.015625 + 3 * 0.0625 = 0.15625.
  const double value = (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * h * k0.outTangent +
                       (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * h * k1.inTangent;
  return static_cast<float>(value);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, earlier);
  // The index comes from the iterator insert returns, as `at` may be invalid once the vector has
  // grown.
  const auto inserted = keys_.insert(at, key);
  return static_cast<int>(std::distance(keys_.begin(), inserted));
}

}  // namespace PN::Animation
