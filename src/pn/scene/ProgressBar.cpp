#include "pn/scene/ProgressBar.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "pn/audio/SoundManager.h"

namespace PN::Scene {

void ProgressBar::Start() { fullWidth_(); }

// Measured once, before the first frame or at the first use if that is earlier.
float ProgressBar::fullWidth_() {
  if (!measured_ && barRect) {
    measured_ = true;
    defaultBarSize = barRect->sizeDelta.x;
    leftEdge_ = barRect->transform()->localPosition().x - defaultBarSize * 0.5f;
  }
  return defaultBarSize;
}

float ProgressBar::CurrentWidth() const { return barRect ? barRect->sizeDelta.x : 0; }

void ProgressBar::SetBarSizeByRate(float rate) {
  if (!barRect) return;
  const float full = fullWidth_();
  const float width = rate == 0 ? 0 : barMinSize + (full - barMinSize) * rate;
  barRect->sizeDelta.x = width;
  engine::Vec3 p = barRect->transform()->localPosition();
  p.x = leftEdge_ + width * 0.5f;
  barRect->transform()->SetLocalPosition(p);
}

void ProgressBar::SlideTo(float rate, Action complete_callback) {
  auto slide = std::make_shared<Slide>();
  slideCoroutine = slide;
  StartCoroutine(slide_(slide, rate, std::move(complete_callback)));
}

void ProgressBar::StopSlide() {
  if (!slideCoroutine) return;
  engine::Log::Info("StopSlide");
  slideCoroutine->stopped = true;
  slideCoroutine.reset();
}

// Routines end with their object switched off: the slide is no longer running.
void ProgressBar::OnDisable() {
  if (slideCoroutine) slideCoroutine->stopped = true;
  slideCoroutine.reset();
}

engine::Routine ProgressBar::slide_(std::shared_ptr<Slide> slide, float target,
                                    Action complete_callback) {
  const float full = fullWidth_();
  const float span = full - barMinSize;
  float prev = span > 0 ? std::max(0.0f, (CurrentWidth() - barMinSize) / span) : 0.0f;
  float t = 0;
  const float step = duration > 0 ? 1.0f / duration : 1e9f;
  if (!seName.empty())
    if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe(seName);
  const Animation::AnimationCurve& curve = Animation::AnimationCurveTemplate::GetCurve(barMovement);
  while (true) {
    t = std::min(t + step * engine::Time::DeltaTime(), 1.0f);
    const float c = std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
    const float r = std::min(prev + (target - prev) * c, 1.0f);
    SetBarSizeByRate(r);
    if (t >= 1) {
      if (complete_callback) complete_callback();
      // The action may have started the next slide: that one stays recorded.
      if (slideCoroutine == slide) slideCoroutine.reset();
      co_return;
    }
    if (r == 1) {
      // Full before the end: go on from an empty bar toward the remainder.
      target -= 1;
      prev = 0;
      t = 0;
      SetBarSizeByRate(1);
    }
    co_await engine::NextFrame{};
    if (slide->stopped) co_return;
  }
}

}  // namespace PN::Scene
