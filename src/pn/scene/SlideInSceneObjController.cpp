#include "pn/scene/SlideInSceneObjController.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace PN::Scene {

// At creation the panel is hidden and inert: nothing shows or reacts until
// Init or a slide says otherwise. Taking input away here, not before the
// first frame, lets a user's Init(true, true) in its own Start win.
void SlideInSceneObjController::Awake() {
  group_ = GetComponent<engine::CanvasGroup>();
  if (!group_) group_ = gameObject()->AddComponent<engine::CanvasGroup>();
  group_->alpha = 0;
  group_->blocksRaycasts = false;
  group_->interactable = false;
  isFinishSlideIn = isFinishSlideOut = false;
  state = nextState = eStateIdle;
  stateCounter = 0;
  stateTimer = 0;
}

// The content's transform; none once the content is gone.
engine::Transform* SlideInSceneObjController::content_() const {
  return slideInObj ? slideInObj->transform() : nullptr;
}

void SlideInSceneObjController::Init(bool is_enable, bool is_visible) {
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->FillParent();
  transform()->SetLocalPosition({0, 0, 0});
  if (engine::Transform* content = content_()) content->SetLocalPosition(slideOutPos);
  completeCallback = nullptr;
  nextState = eStateIdle;
  SetEnable(is_enable, is_visible);
}

void SlideInSceneObjController::SetEnable(bool is_enable, bool is_visible) {
  if (!group_) return;
  group_->interactable = is_enable;
  group_->blocksRaycasts = is_enable;
  group_->alpha = is_visible ? 1.0f : 0.0f;
}

void SlideInSceneObjController::request_(int next_state) {
  changeState(next_state);
  if (group_) {
    group_->interactable = false;
    group_->blocksRaycasts = true;
  }
  isFinishSlideIn = false;
  isFinishSlideOut = false;
}

SlideInSceneObjController& SlideInSceneObjController::SlideIn() {
  request_(eStateSlideIn);
  return *this;
}

SlideInSceneObjController& SlideInSceneObjController::SlideOut() {
  request_(eStateSlideOut);
  return *this;
}

SlideInSceneObjController& SlideInSceneObjController::SlideInImmediately() {
  SlideIn();
  if (group_) group_->alpha = 1;
  if (engine::Transform* content = content_()) content->SetLocalPosition(slideInPos);
  return *this;
}

SlideInSceneObjController& SlideInSceneObjController::SlideOutImmediately() {
  SlideOut();
  if (group_) group_->alpha = 0;
  if (engine::Transform* content = content_()) content->SetLocalPosition(slideOutPos);
  return *this;
}

SlideInSceneObjController& SlideInSceneObjController::OnComplete(CompleteCallback callback) {
  completeCallback = std::move(callback);
  return *this;
}

// The callback runs first, then the panel goes idle: a slide the callback
// requests of this same panel is discarded.
void SlideInSceneObjController::complete_() {
  if (completeCallback) {
    CompleteCallback callback = completeCallback;  // it may replace itself
    callback();
  }
  completeCallback = nullptr;
  nextState = eStateIdle;
}

engine::Due SlideInSceneObjController::UpdateDue() const {
  return state == eStateIdle && nextState == eStateIdle ? engine::Due::Never() : engine::Due::Now();
}

void SlideInSceneObjController::Update() {
  const float dt = engine::Time::DeltaTime();
  ++stateCounter;
  stateTimer += dt;
  if (state != nextState) {
    state = nextState;
    stateCounter = 0;
    stateTimer = 0;
  }
  if (state != eStateSlideIn && state != eStateSlideOut) {
    if (state == eStateIdle) doUpdateIdle();
    return;
  }

  const bool in = state == eStateSlideIn;
  bool faded = true;
  if (group_) {
    const float alpha = group_->alpha + (in ? alphaSpeed : -alphaSpeed) * dt;
    faded = in ? alpha >= 1 : alpha <= 0;
    group_->alpha = std::clamp(alpha, 0.0f, 1.0f);
  }
  // An exponential approach, snapped once close enough.
  bool arrived = true;
  if (engine::Transform* content = content_()) {
    const engine::Vec3 target = in ? slideInPos : slideOutPos;
    const engine::Vec3 d = target - content->localPosition();
    content->SetLocalPosition(content->localPosition() + d * (dt * slideInSpeed));
    arrived = d.SqrLength() <= cArriveSqrDistance;
    if (arrived) content->SetLocalPosition(target);
  }
  if (!faded || !arrived) return;
  if (in) {
    isFinishSlideIn = true;
    if (group_) group_->interactable = true;
  } else {
    isFinishSlideOut = true;
    if (group_) group_->blocksRaycasts = false;
  }
  complete_();
}

}  // namespace PN::Scene
