// A keyed curve: keys sorted by time, each with a value and incoming and outgoing slopes,
// evaluated by cubic Hermite interpolation and held flat outside the key range.
#pragma once

#include <initializer_list>
#include <vector>

namespace PN::Animation {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float in_tangent, float out_tangent)
      : time(time_), value(value_), inTangent(in_tangent), outTangent(out_tangent) {}

  constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys may come in any order; they are sorted by time (keys with equal times keep their order).
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // The straight line between two points: slope (value_end - value_start) / (time_end - time_start)
  // leaving the first key and arriving at the last; the outer slopes are 0.
  static AnimationCurve Linear(float time_start, float value_start, float time_end,
                               float value_end);
  // Smooth start and stop between two points (all slopes 0).
  static AnimationCurve EaseInOut(float time_start, float value_start, float time_end,
                                  float value_end);

  // The first key's value at or before the first key's time (also for NaN), the last key's
  // value at or after the last key's time, Hermite in between; 0 for a curve with no keys.
  float Evaluate(float time) const;
  float operator()(float time) const { return Evaluate(time); }

  // Inserts in time order (after keys with the same time) and returns the new key's index.
  int AddKey(const Keyframe& key);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace PN::Animation
