/*
 * Drives an object's position, rotation, scale and colour from a time counter, one step per frame.
 * Play() leads, directly or through a timer, to play_(), which takes the base pose and starts
 * once_() or loop_() as a routine. The routine advances the counter, and showCounter_() turns it
 * into a pose through applyPose_(). Each routine carries the playId it was started with; Stop()
 * bumps that id, so an older routine ends at its next resume instead of writing poses beside a
 * newer one.
 */
#include "pn/animation/CurveAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pn/animation/ReducedMotion.h"

namespace PN {

namespace {

float clamp01(float v) {
  if (!(v >= 0.0f)) return 0.0f;  // also NaN
  return std::min(v, 1.0f);
}

// The weight is not clamped, so a curve may overshoot: from 0 to 10 at 1.2 gives 12.
float mix(float from, float to, float a) { return from * (1.0f - a) + a * to; }

}  // namespace

void CurveAnimator::Awake() {
  cachedTransform = transform();
  image = GetComponent<engine::Image>();
  text = GetComponent<engine::Text>();
  group = GetComponent<engine::CanvasGroup>();
}

void CurveAnimator::OnEnable() {
  // Switching the object off dropped the timers of pending starts; those not yet due wait on.
  const double now = engine::Time::timeAsDouble();
  std::vector<double> due;
  // Emptied before the loop, because scheduleStart_() appends to pendingStarts again. A start due
  // at 3 is forgotten if the object comes back at 5; one due at 6 waits 1 more second.
  due.swap(pendingStarts);
  for (double at : due)
    if (at > now) scheduleStart_(at);
  if (playOnAwake) Play();
}

void CurveAnimator::OnDisable() { Stop(); }

// With a delay, a play already running goes on until the new start is due; play_() stops it then.
void CurveAnimator::Play() {
  if (delay > 0.0f) {
    scheduleStart_(engine::Time::timeAsDouble() + delay);
  } else {
    play_();
  }
}

void CurveAnimator::scheduleStart_(double due) {
  pendingStarts.push_back(due);
  const double wait = due - engine::Time::timeAsDouble();
  // The captured time is an exact copy of the stored one, so finding it by equality is reliable.
  Invoke(static_cast<float>(wait), [this, due] {
    // A start counts once, even if a disable and enable scheduled it twice.
    const auto it = std::find(pendingStarts.begin(), pendingStarts.end(), due);
    if (it == pendingStarts.end()) return;
    pendingStarts.erase(it);
    play_();
  });
}

void CurveAnimator::Stop() {
  // The routine notices the new id after its current wait and returns without calling the
  // completion handlers.
  ++playId;
  isPaused = false;
  isPlaying = false;
}

float CurveAnimator::passTime_(float f) const {
  if (duration > 0.0f) return clamp01(f / duration);
  // An instant pass: anything after its start is its end.
  return f > 0.0f ? 1.0f : 0.0f;
}

// Measures time played, not the pose: a reversed pass also goes from 0 to 1.
float CurveAnimator::Progress() const {
  return duration > 0.0f ? clamp01(counter / duration) : 1.0f;
}

// Ignores isReverse; showCounter_() has already mirrored the time when it calls this.
void CurveAnimator::SetFrame(float f) { applyPose_(passTime_(f)); }

void CurveAnimator::applyPose_(float t) {
  if (!cachedTransform) cachedTransform = transform();
  // With motion reduced the object stays in the pose a play ends on; only
  // its colour changes.
  const float moveT = Animation::ReducedMotion::IsOn() ? (isReverse ? 0.0f : 1.0f) : t;
  if (enablePosition) {
    const float a = positionAnimationCurve(moveT);
    // With a base of 100, positionFrom -50 and positionTo 0, a weight of 0.5 gives 75.
    cachedTransform->SetLocalPosition(startPosition + positionFrom * (1.0f - a) + positionTo * a);
  }
  if (enableRotation) {
    const float a = rotationAnimationCurve(moveT);
    const float angle = mix(rotationFrom, rotationTo, a) + startRotation;
    // Both axes are written, so the one not in use is reset to 0.
    cachedTransform->SetLocalRotationY(isRotationY ? angle : 0.0f);
    cachedTransform->SetLocalRotationZ(isRotationY ? 0.0f : angle);
  }
  if (enableScale) {
    const float s = scaleAnimationCurve(moveT);
    const float x = mix(scaleFrom, scaleTo, s);
    if (scaleSyncXY) {
      cachedTransform->SetLocalScale(engine::Vec3{x, x, x});
    } else {
      const float u = scaleAnimationCurveY(moveT);
      const float y = mix(scaleFromY, scaleToY, u);
      cachedTransform->SetLocalScale(engine::Vec3{x, y, cachedTransform->localScale().z});
    }
  }
  if (enableColor && (image || text || group)) {
    // Clamped, unlike the moves, so an overshooting curve cannot carry a colour past its two ends.
    // A CanvasGroup takes only the alpha.
    const float c = clamp01(colorAnimationCurve(t));
    const engine::Color color{
        colorFrom.r + (colorTo.r - colorFrom.r) * c, colorFrom.g + (colorTo.g - colorFrom.g) * c,
        colorFrom.b + (colorTo.b - colorFrom.b) * c, colorFrom.a + (colorTo.a - colorFrom.a) * c};
    if (image) image->color = color;
    if (text) text->color = color;
    if (group) group->alpha = color.a;
  }
}

void CurveAnimator::play_() {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  // Must come before playId is handed to the new routine, or that routine would be stale from the
  // start.
  Stop();
  counter = 0.0f;
  isStopOnLoopEnd = false;
  isPaused = false;

  if (!cachedTransform) cachedTransform = transform();
  // Without resetStartPos each play builds on where the object stands: a positionTo of 10 played
  // twice ends at 10, then at 20.
  if (!resetStartPos) {
    startPosition = cachedTransform->localPosition();
  } else if (!isPositionRemember) {
    startPosition = cachedTransform->localPosition();
    isPositionRemember = true;
  }
  // Brings the base angle into 0 to 360: -450 leaves -90, which becomes 270.
  float angle = std::fmod(cachedTransform->localRotationZ(), 360.0f);
  if (angle < 0.0f) angle += 360.0f;
  if (angle >= 360.0f) angle = 0.0f;  // a tiny negative angle rounds up to 360
  startRotation = angle;
  isPlaying = true;

  switch (style) {
    case EStyle::Once:
      StartCoroutine(once_(playId));
      break;
    case EStyle::Loop:
      StartCoroutine(loop_(playId));
      break;
  }
}

void CurveAnimator::showCounter_() {
  if (duration > 0.0f) {
    SetFrame(isReverse ? duration - counter : counter);
  } else {
    // Bypasses SetFrame(), since an instant loop leaves the counter at 0 and passTime_() would map
    // that to the start pose.
    applyPose_(isReverse ? 0.0f : 1.0f);
  }
}

void CurveAnimator::complete_() {
  // Handlers may add handlers or start another play.
  const std::vector<std::function<void()>> handlers = OnComplete;
  for (const auto& handler : handlers)
    if (handler) handler();
}

engine::Routine CurveAnimator::once_(std::uint64_t play_id) {
  while (true) {
    while (isPaused) {
      co_await engine::NextFrame{};
      if (stale_(play_id)) co_return;
    }
    counter += engine::Time::DeltaTime();
    const float t = duration > 0.0f ? clamp01(counter / duration) : 1.0f;
    showCounter_();
    co_await engine::NextFrame{};
    if (stale_(play_id)) co_return;
    // Tested after the wait, so the end pose is shown for a frame before the handlers run, and a
    // Stop() during that frame suppresses them.
    if (t >= 1.0f) {
      complete_();
      co_return;
    }
  }
}

engine::Routine CurveAnimator::loop_(std::uint64_t play_id) {
  while (true) {
    while (isPaused) {
      co_await engine::NextFrame{};
      if (stale_(play_id)) co_return;
    }
    bool ending = false;
    if (duration > 0.0f) {
      counter += engine::Time::DeltaTime();
      // A counter equal to the duration is not wrapped, so the end pose can be shown.
      if (counter > duration) {
        if (isStopOnLoopEnd) {
          // The pass that just ran out is the last one: hold its end.
          isStopOnLoopEnd = false;
          counter = duration;
          ending = true;
        } else {
          // Drop whole passes; a frame may span several short ones.
          counter -= duration;
          if (counter > duration) {
            // With a duration of 1, a counter of 3.25 becomes 2.25, then 0.25. A counter of 3
            // becomes 2, then 0, and is set to 1 to show the end of a pass rather than its start.
            counter = std::fmod(counter, duration);
            if (counter == 0.0f) counter = duration;
          }
        }
      }
    } else if (isStopOnLoopEnd) {
      // Every frame is a whole pass of an instant loop.
      isStopOnLoopEnd = false;
      ending = true;
    }
    showCounter_();
    if (ending) {
      // Cleared before the handlers, since one of them may start a new play that sets it again.
      isPlaying = false;
      complete_();
      co_return;
    }
    co_await engine::NextFrame{};
    if (stale_(play_id)) co_return;
  }
}

}  // namespace PN
