/*
 * Stateless blending of vectors and floats: the interpolations weight two endpoints, while each
 * approach call takes a single step and leaves the caller to store the result and pass it back in.
 */
#include "pn/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace PN::Math {

using engine::Vec2;
using engine::Vec3;

Vec3 Mathf::Lerp(const Vec3& a, const Vec3& b, float t) { return a * (1.0f - t) + b * t; }

Vec2 Mathf::Lerp(const Vec2& a, const Vec2& b, float t) { return a * (1.0f - t) + b * t; }

float Mathf::LenSqr(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

float Mathf::LenSqr(const Vec2& v) { return v.x * v.x + v.y * v.y; }

Vec3 Mathf::Approach(bool& result, const Vec3& target_v, const Vec3& current_v, float speed,
                     float eps_sq) {
  // The cap keeps a long frame from overshooting: from 0 toward 10, a speed of 1.5 would give 15,
  // but the capped step lands on 10.
  const float rate = std::min(speed, 1.0f);
  const Vec3 d = target_v - current_v;
  if (LenSqr(d) < eps_sq) {
    result = true;
    return target_v;
  }
  result = false;
  return current_v + d * rate;
}

Vec2 Mathf::Approach(bool& result, const Vec2& target_v, const Vec2& current_v, float speed,
                     float eps_sq) {
  const float rate = std::min(speed, 1.0f);
  const Vec2 d = target_v - current_v;
  // Tests the distance before the step, so a step that reaches the target still reports false and
  // a later call reports true.
  if (LenSqr(d) < eps_sq) {
    result = true;
    return target_v;
  }
  result = false;
  return current_v + d * rate;
}

float Mathf::Approach(bool& result, float target_f, float current_f, float speed, float eps) {
  const float rate = std::min(speed, 1.0f);
  const float d = target_f - current_f;
  if (std::fabs(d) < eps) {
    result = true;
    return target_f;
  }
  result = false;
  return current_f + d * rate;
}

}  // namespace PN::Math
