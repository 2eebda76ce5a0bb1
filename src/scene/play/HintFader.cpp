/*
 * Counts how long the hint's panel has been in view and derives the group's opacity from that
 * time. UpdateDue mirrors the cases of Update, so frames are asked for only while the opacity has
 * to change; alter the two together.
 */
#include "scene/play/HintFader.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "pn/animation/ReducedMotion.h"

namespace scene {

void HintFader::Awake() {
  group_ = GetComponent<engine::CanvasGroup>();
  if (!group_) group_ = gameObject()->AddComponent<engine::CanvasGroup>();
  group_->interactable = false;
  group_->blocksRaycasts = false;
}

engine::Due HintFader::UpdateDue() const {
  if (!group_) return engine::Due::Never();
  const bool inView = panel && panel->alpha >= 1.0f && panel->interactable;
  // One frame is still needed after leaving view, to reset the timer and opacity.
  if (!inView)
    return inViewSec_ == 0 && group_->alpha == 1 ? engine::Due::Never() : engine::Due::Now();
  if (inViewSec_ < shownSec && group_->alpha == 1) return engine::Due::After(shownSec - inViewSec_);
  return group_->alpha > 0 ? engine::Due::Now() : engine::Due::Never();
}

void HintFader::Update() {
  if (!group_) return;
  const bool inView = panel && panel->alpha >= 1.0f && panel->interactable;
  if (!inView) {
    inViewSec_ = 0;  // shown again the next time
    group_->alpha = 1;
    return;
  }
  inViewSec_ += engine::Time::DeltaTime();
  const float fade = PN::Animation::ReducedMotion::FadeDuration(fadeSec);
  const float past = inViewSec_ - shownSec;
  // With a one-second fade after 8 seconds, 8.25 gives past 0.25 and opacity 0.75; a zero fade
  // skips the division.
  group_->alpha = past <= 0 ? 1.0f : fade <= 0 ? 0.0f : std::clamp(1.0f - past / fade, 0.0f, 1.0f);
}

}  // namespace scene
