/*
 * Keeps the preset curves in one constant object and hands out references to its members. GetCurve
 * turns an enumerator into a call of the matching accessor, and every accessor goes through
 * presets(), which builds the whole set on the first call. Callers share these curves, so one that
 * wants a variation must copy the curve first.
 */
#include "pn/animation/AnimationCurveTemplate.h"

#include "engine/log/Log.h"

namespace PN::Animation {

namespace {

// Key lists are (time, value, slope); every preset key arrives and leaves with the same slope.
constexpr Keyframe key(float time, float value, float slope) {
  // Equal slopes on both sides let the curve pass through a key without a corner.
  return Keyframe(time, value, slope, slope);
}

// Each curve runs from time 0 to time 1, so callers scale their own time to that range. Values may
// leave 0 to 1 on the way, and elasticOut and bounce start at 1 rather than 0.
struct Presets {
  AnimationCurve linear = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  AnimationCurve easeInOut = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // These two keys work out to 2t - t * t, which is 0.75 at half time.
  AnimationCurve easeOutSine{key(0.0f, 0.0f, 2.0f), key(1.0f, 1.0f, 0.0f)};
  // Most of the rise comes early: the second key is already at 0.71 by time 0.23.
  AnimationCurve easeOutCubic{key(0.0f, 0.0f, 4.673104f), key(0.2257983f, 0.7133362f, 1.696814f),
                              key(0.4649858f, 0.9113398f, 0.3233358f), key(1.0f, 1.0f, 0.0f)};
  // Passes the target and swings around it: about 1.20, 0.90, 1.05, 0.97 and 1.01 at the inner
  // keys before resting at 1. Users must accept values above 1 or clamp them.
  AnimationCurve easeOutElastic{key(0.0f, 0.0f, 9.262799f),
                                key(0.1520271f, 1.197994f, -0.04204061f),
                                key(0.300508f, 0.9009288f, -0.01311274f),
                                key(0.4503533f, 1.05362f, 0.06282867f),
                                key(0.6012712f, 0.9745393f, -0.02260892f),
                                key(0.7502257f, 1.0122f, -0.04592519f),
                                key(1.0f, 1.0f, 0.0f)};
  // Leaves flat and arrives steeply, reaching only about 0.26 at half time.
  AnimationCurve easeInSine{key(0.0f, 0.0f, 0.0f), key(1.0f, 1.0f, 1.908523f)};
  // Slower still at first: about 0.22 at time 0.75, with the rest covered in the last quarter.
  AnimationCurve easeInCubic{key(0.0f, 0.0f, 0.06696551f), key(0.7526175f, 0.2162872f, 0.9916368f),
                             key(0.8623065f, 0.391315f, 1.963568f), key(1.0f, 1.0f, 8.074507f)};
  // Dips, swells, then falls to 0.
  AnimationCurve elasticOut{key(0.0f, 1.0f, -0.9905003f), key(0.09917323f, 0.8941354f, 0.0f),
                            key(0.2140469f, 1.187092f, -2.183656f), key(1.0f, 0.0f, 0.0f)};
  // Starts at 1, overshoots to about 1.2 and settles on the same swings as easeOutElastic.
  AnimationCurve bounce{key(0.0f, 1.0f, 1.854388f),
                        key(0.1512088f, 1.199471f, -0.002724095f),
                        key(0.300508f, 0.9009288f, -0.01311274f),
                        key(0.4503533f, 1.05362f, 0.06282867f),
                        key(0.6012712f, 0.9745393f, -0.02260892f),
                        key(0.7502257f, 1.0122f, -0.04592519f),
                        key(1.0f, 1.0f, 0.0f)};
};

const Presets& presets() {
  // A local static is built on the first call, so a static initialiser in another source file can
  // ask for a curve without depending on initialisation order.
  static const Presets instance;
  return instance;
}

}  // namespace

const AnimationCurve& AnimationCurveTemplate::GetCurve(ECurve c) {
  // There is no default case, so a compiler can warn when a new enumerator is not handled. Only a
  // number cast to ECurve from outside the list gets past the switch.
  switch (c) {
    case ECurve::linear:
      return Linear();
    case ECurve::easeInOut:
      return EaseInOut();
    case ECurve::easeOutSine:
      return EaseOutSine();
    case ECurve::easeOutCubic:
      return EaseOutCubic();
    case ECurve::easeOutElastic:
      return EaseOutElastic();
    case ECurve::easeInSine:
      return EaseInSine();
    case ECurve::easeInCubic:
      return EaseInCubic();
    case ECurve::elasticOut:
      return ElasticOut();
    case ECurve::Bounce:
      return Bounce();
  }
  engine::Log::Error("illegal ECurve");
  return Linear();
}

// Each accessor returns the same object on every call, so its address can be kept.
const AnimationCurve& AnimationCurveTemplate::Linear() { return presets().linear; }
const AnimationCurve& AnimationCurveTemplate::EaseInOut() { return presets().easeInOut; }
const AnimationCurve& AnimationCurveTemplate::EaseOutSine() { return presets().easeOutSine; }
const AnimationCurve& AnimationCurveTemplate::EaseOutCubic() { return presets().easeOutCubic; }
const AnimationCurve& AnimationCurveTemplate::EaseOutElastic() { return presets().easeOutElastic; }
const AnimationCurve& AnimationCurveTemplate::EaseInSine() { return presets().easeInSine; }
const AnimationCurve& AnimationCurveTemplate::EaseInCubic() { return presets().easeInCubic; }
const AnimationCurve& AnimationCurveTemplate::ElasticOut() { return presets().elasticOut; }
const AnimationCurve& AnimationCurveTemplate::Bounce() { return presets().bounce; }

}  // namespace PN::Animation
