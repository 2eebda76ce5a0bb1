/*
 * Keeps a hit-catching image aligned with another element. SetTarget puts both under one parent,
 * and Update then copies the target's layout each frame; SetEnableBlock switches the hits on or
 * off independently of that.
 */
#include "pn/scene/UIBlocker.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace PN::Scene {

// The blocker's own rectangle and image; a fully transparent image still
// takes hits while its raycast switch is on.
void UIBlocker::Awake() {
  rect_ = GetComponent<engine::RectTransform>();
  if (!rect_) rect_ = gameObject()->AddComponent<engine::RectTransform>();
  image_ = GetComponent<engine::Image>();
  if (!image_) image_ = gameObject()->AddComponent<engine::Image>(engine::Color(0, 0, 0, 0));
}

void UIBlocker::SetTarget(engine::RectTransform* rt) {
  target = rt;
  // A shared parent is what lets Update copy local values without converting them. It is read only
  // here, so a target that later moves to another parent needs SetTarget again. With null the
  // blocker stays where it is and Update does nothing.
  if (rt) transform()->SetParent(rt->transform()->parent(), true);
}

bool UIBlocker::EnableBlock() const { return image_ && image_->raycastTarget; }

void UIBlocker::SetEnableBlock(bool block) {
  if (image_) image_->raycastTarget = block;
}

void UIBlocker::Update() {
  if (!target || !rect_) return;
  engine::Transform* from = target->transform();
  engine::Transform* to = transform();
  rect_->sizeDelta = target->sizeDelta;
  rect_->stretch = target->stretch;
  rect_->offsetMin = target->offsetMin;
  rect_->offsetMax = target->offsetMax;
  to->SetLocalScale(from->localScale());
  to->SetLocalRotationZ(from->localRotationZ());
  to->SetLocalRotationY(from->localRotationY());
  to->SetLocalPosition(from->localPosition());
}

}  // namespace PN::Scene
