/*
 * Moves a group's opacity in a straight line, one step a frame, then runs the unit's callback. The
 * routine holds the unit by shared pointer, so the caller need not keep it.
 */
#include "pn/animation/AnimUnit.h"

#include <utility>

#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace PN::Animation {

AnimUnit::AnimUnit(engine::CanvasGroup* group_) : group(group_) {}

std::shared_ptr<AnimUnit> AnimUnit::OnComplete(CompleteCallback callback) {
  completeCallback = std::move(callback);
  // Throws unless a shared_ptr already owns this unit.
  return shared_from_this();
}

engine::Routine AnimUnit::Fade(std::shared_ptr<AnimUnit> unit, float to, float duration) {
  if (!unit || !unit->group) co_return;
  // The speed is fixed at the start; the last step lands exactly on `to`.
  const float speed = duration > 0.0f ? (to - unit->group->alpha) / duration : 0.0f;
  float remaining = duration;
  while (true) {
    const float dt = engine::Time::DeltaTime();
    remaining -= dt;
    // A duration of 0 ends the loop on its first pass, setting the opacity without waiting a
    // frame.
    if (!(remaining > 0.0f)) break;
    unit->group->alpha += speed * dt;
    co_await engine::NextFrame{};
    if (!unit->group) co_return;
  }
  unit->group->alpha = to;
  if (unit->completeCallback) {
    // Emptied before the call, so the callback can set a new one on this unit without it being
    // wiped afterwards.
    CompleteCallback callback = std::move(unit->completeCallback);
    unit->completeCallback = nullptr;
    callback(unit->group.Get());
  }
}

}  // namespace PN::Animation
