// The nine shared preset easing curves, chosen by ECurve; built once on first use.
#pragma once

#include "pn/animation/AnimationCurve.h"

namespace PN::Animation {

enum class ECurve : int {
  linear = 0,
  easeInOut = 1,
  easeOutSine = 2,
  easeOutCubic = 3,
  easeOutElastic = 4,
  easeInSine = 5,
  easeInCubic = 6,
  elasticOut = 7,
  Bounce = 8,
};

class AnimationCurveTemplate {
 public:
  AnimationCurveTemplate() = delete;

  // The shared curve of `c`; a value outside the enumeration logs "illegal ECurve" and
  // gives Linear.
  static const AnimationCurve& GetCurve(ECurve c);

  static const AnimationCurve& Linear();
  static const AnimationCurve& EaseInOut();
  static const AnimationCurve& EaseOutSine();
  static const AnimationCurve& EaseOutCubic();
  static const AnimationCurve& EaseOutElastic();
  static const AnimationCurve& EaseInSine();
  static const AnimationCurve& EaseInCubic();
  static const AnimationCurve& ElasticOut();
  static const AnimationCurve& Bounce();
};

}  // namespace PN::Animation
