/*
 * Fades a layer by moving its canvas group's opacity a little each frame. FadeIn and FadeOut only
 * set the state, the input flags and the layer behind; Update then does the fading, settles both
 * layers at the end and runs the callback through complete_. Awake must run first, since it
 * supplies the group that the rest works on.
 */
#include "pn/scene/SimpleSceneObjectController.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace PN::Scene {

void SimpleSceneObjectController::Awake() {
  group_ = GetComponent<engine::CanvasGroup>();
  if (!group_) group_ = gameObject()->AddComponent<engine::CanvasGroup>();
  group_->alpha = 0;
  group_->blocksRaycasts = false;
  state = eStateIdle;
}

void SimpleSceneObjectController::Init(bool is_enable, bool is_visible) {
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->FillParent();
  transform()->SetLocalPosition({0, 0, 0});
  SetInteractableAndBlock(is_enable);
  SetVisible(is_visible);
}

void SimpleSceneObjectController::SetEnable(bool is_enable, bool is_visible) {
  SetInteractableAndBlock(is_enable);
  SetVisible(is_visible);
}

void SimpleSceneObjectController::SetInteractableAndBlock(bool is_enable) {
  if (!group_) return;
  group_->interactable = is_enable;
  group_->blocksRaycasts = is_enable;
}

void SimpleSceneObjectController::SetVisible(bool is_visible) {
  if (group_) group_->alpha = is_visible ? 1.0f : 0.0f;
}

SimpleSceneObjectController& SimpleSceneObjectController::FadeIn(
    SimpleSceneObjectController* behind_ctrl) {
  // The opacity is not reset, so a fade begun halfway through another goes on from the current
  // value.
  state = eStateFadeIn;
  if (group_) {
    group_->interactable = false;
    // While fading, the layer takes no input itself but still blocks hits, so they don't reach
    // what lies behind it.
    group_->blocksRaycasts = true;
  }
  reserveDisappearCtrl = behind_ctrl;
  if (behind_ctrl) behind_ctrl->SetInteractableAndBlock(false);
  return *this;
}

SimpleSceneObjectController& SimpleSceneObjectController::FadeOut(
    SimpleSceneObjectController* behind_ctrl) {
  state = eStateFadeOut;
  if (group_) {
    group_->interactable = false;
    group_->blocksRaycasts = true;
  }
  reserveAppearCtrl = behind_ctrl;
  if (behind_ctrl) {
    behind_ctrl->SetInteractableAndBlock(false);
    behind_ctrl->SetVisible(true);
  }
  return *this;
}

SimpleSceneObjectController& SimpleSceneObjectController::OnComplete(CompleteCallback callback) {
  // There is one slot: a new callback replaces one still waiting, and it stays until a fade ends.
  completeCallback = std::move(callback);
  return *this;
}

// The state is idle before the callback runs, so a fade it starts takes effect.
void SimpleSceneObjectController::complete_() {
  if (!completeCallback) return;
  // Moved out and cleared before the call, so a callback that registers its successor with
  // OnComplete doesn't have it wiped afterwards.
  CompleteCallback callback = std::move(completeCallback);
  completeCallback = nullptr;
  callback();
}

engine::Due SimpleSceneObjectController::UpdateDue() const {
  return !group_ || state == eStateIdle ? engine::Due::Never() : engine::Due::Now();
}

void SimpleSceneObjectController::Update() {
  if (!group_ || state == eStateIdle) return;
  const float dt = engine::Time::DeltaTime();
  if (state == eStateFadeOut) {
    // At the default speed of 5 a full fade takes 0.2 s: with frames of 0.02 s each step is 0.1.
    group_->alpha -= alphaSpeed * dt;
    if (group_->alpha > 0) return;
    group_->alpha = 0;
    group_->blocksRaycasts = false;
    state = eStateIdle;
    if (reserveAppearCtrl) reserveAppearCtrl->SetInteractableAndBlock(true);
    reserveAppearCtrl.Reset();
  } else {
    group_->alpha += alphaSpeed * dt;
    if (group_->alpha < 1) return;
    group_->alpha = 1;
    group_->interactable = true;
    state = eStateIdle;
    // Hidden only now that this layer is opaque; earlier, the layer behind would vanish while
    // still showing through.
    if (reserveDisappearCtrl) reserveDisappearCtrl->SetVisible(false);
    reserveDisappearCtrl.Reset();
  }
  complete_();
}

}  // namespace PN::Scene
