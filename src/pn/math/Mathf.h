// Interpolation, squared length and the per-frame exponential approach used by the game's
// animations.
#pragma once

#include "engine/math/Vector.h"

namespace PN::Math {

class Mathf {
 public:
  Mathf() = delete;

  // a * (1 - t) + b * t, componentwise; t is not clamped.
  static engine::Vec3 Lerp(const engine::Vec3& a, const engine::Vec3& b, float t);
  static engine::Vec2 Lerp(const engine::Vec2& a, const engine::Vec2& b, float t);

  static float LenSqr(const engine::Vec3& v);
  static float LenSqr(const engine::Vec2& v);

  // One frame of an exponential approach: moves current toward target by the fraction
  // min(speed, 1) of the remaining distance. Callers pass frame time (s) times a rate as speed.
  // When the start is already closer than the threshold (eps_sq is a squared distance for the
  // vector forms, eps a plain distance for the float form) the target is returned and result
  // is set to true; otherwise result is false.
  static engine::Vec3 Approach(bool& result, const engine::Vec3& target_v,
                               const engine::Vec3& current_v, float speed, float eps_sq);
  static engine::Vec2 Approach(bool& result, const engine::Vec2& target_v,
                               const engine::Vec2& current_v, float speed, float eps_sq);
  static float Approach(bool& result, float target_f, float current_f, float speed, float eps);
};

}  // namespace PN::Math
