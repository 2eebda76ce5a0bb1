// Small value types for positions, directions and colours used throughout the engine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vec2 One() { return {1.0f, 1.0f}; }

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // There is no check for zero: under IEEE rules a zero s gives infinities, or NaN for a component
  // that is zero too.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vec2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  // Exact component comparison; use a tolerance in callers that need one.
  constexpr bool operator==(const Vec2&) const = default;

  // The sum of the component products, which is 0 for perpendicular vectors: (1, 0) and (0, 1)
  // give 0 + 0.
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // Enough for comparing distances, since squares of lengths keep their order and the square root
  // is spared. For (3, 4) it is 9 + 16 = 25, where Length gives 5.
  constexpr float SqrLength() const { return Dot(*this, *this); }
  float Length() const { return std::sqrt(SqrLength()); }
};

// Lets the factor stand on the left and forwards to the member operator, so both orders give the
// same result.
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // Explicit, so that a Vec2 does not turn into a Vec3 unnoticed where a depth matters.
  constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

  static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }

  // Drops z, so a Vec2 widened to Vec3 and narrowed again comes back unchanged.
  constexpr Vec2 XY() const { return {x, y}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // Exact component comparison; use a tolerance in callers that need one.
  constexpr bool operator==(const Vec3&) const = default;

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  constexpr float SqrLength() const { return Dot(*this, *this); }
  float Length() const { return std::sqrt(SqrLength()); }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// 8-bit RGBA, the form SDL draws with.
struct Color32 {
  // The defaults make opaque white, the same colour a default Color gives through To32.
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  constexpr bool operator==(const Color32&) const = default;
};

// Linear RGBA in 0..1; the default is opaque white.
struct Color {
  // Nothing clamps the channels on construction or multiplication, so values outside 0..1 survive
  // until To32 cuts them.
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  // Transparent black: the colour channels are zero as well as alpha.
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // From 8-bit channels (0..255 each).
  static constexpr Color FromBytes(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                   std::uint8_t a8 = 255) {
    // The bytes survive a round trip through ToByte: 128 becomes about 0.502, which times 255 plus
    // 0.5 is 128.5 and truncates to 128.
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }

  // Clamps each channel to 0..1 and rounds to the nearest 8-bit step.
  static constexpr std::uint8_t ToByte(float channel) {
    // Comparisons with NaN are false, so the negated form returns 0 for it. A plain `channel < 0`
    // would let NaN reach the cast below, where converting it to an integer is undefined.
    if (!(channel >= 0.0f)) return 0;  // also catches NaN
    const float c = std::min(channel, 1.0f);
    // The cast truncates, so adding 0.5 first rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. At
    // the upper limit 255.5 still truncates to 255 and fits the byte.
    return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
  }
  constexpr Color32 To32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

  // Replaces alpha instead of scaling it; the colour channels stay as they are.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Tints channel by channel, alpha included: white changes nothing, and two alphas of 0.5 give
  // 0.25.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
