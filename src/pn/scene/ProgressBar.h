// A bar whose width shows a fraction: set at once, or slid to a target
// fraction along a preset curve over `duration`, one step per frame, with an
// action run when the slide ends. A target above 1 fills the bar, wraps and
// fills again. The bar keeps its left edge where it was laid out.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "pn/animation/AnimationCurveTemplate.h"

namespace engine {
class RectTransform;
}

namespace PN::Scene {

class ProgressBar : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Scene settings.
  engine::Ref<engine::RectTransform> barRect;  // the bar whose width shows the fraction
  float barMinSize = 0;                        // width at a fraction just above 0
  float duration = 0.5f;                       // seconds for one slide
  std::string seName;                          // sound when a slide starts; empty for none
  Animation::ECurve barMovement = Animation::ECurve::easeOutSine;

  // Width 0 for exactly 0, else barMinSize + (full - barMinSize) × rate.
  void SetBarSizeByRate(float rate);
  // Starts a slide to `rate` and records it as the running one; a slide
  // already running is not stopped.
  void SlideTo(float rate, Action complete_callback);
  // Freezes the bar where it is; a stopped slide never runs its action.
  void StopSlide();
  bool IsSliding() const { return static_cast<bool>(slideCoroutine); }
  // The full width: barRect's width before the first frame.
  float DefaultBarSize() { return fullWidth_(); }
  float CurrentWidth() const;

  void Start() override;
  void OnDisable() override;

 private:
  // A running slide: set when it should stop at its next step.
  struct Slide {
    bool stopped = false;
  };
  engine::Routine slide_(std::shared_ptr<Slide> slide, float target, Action complete_callback);
  float fullWidth_();

  float defaultBarSize = 0;
  bool measured_ = false;
  float leftEdge_ = 0;  // local x of the bar's left edge
  std::shared_ptr<Slide> slideCoroutine;
};

}  // namespace PN::Scene
