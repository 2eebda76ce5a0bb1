#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Coasting below this speed (viewport units per second) stops.
constexpr float kStopSpeed = 1.0f;

struct Span {
  float top = 0, bottom = 0;
};

// The content's top and bottom edges in the viewport's local frame.
Span contentSpan(const RectTransform& content, const RectTransform& viewport) {
  const Vec2 centre = content.StretchCentre();
  const float half = content.Size().y * 0.5f;
  const Transform* ct = content.transform();
  const Transform* vt = viewport.transform();
  const Vec3 top = vt->InverseTransformPoint(ct->TransformPoint({centre.x, centre.y + half, 0}));
  const Vec3 bottom = vt->InverseTransformPoint(ct->TransformPoint({centre.x, centre.y - half, 0}));
  return {top.y, bottom.y};
}

float viewportTop(const RectTransform& viewport) {
  return viewport.StretchCentre().y + viewport.Size().y * 0.5f;
}

}  // namespace

float ScrollRect::maxOffset_() const {
  if (!viewport || !content) return 0;
  const Span span = contentSpan(*content, *viewport);
  return std::max(0.0f, span.top - span.bottom - viewport->Size().y);
}

float ScrollRect::NormalizedPosition() const {
  const float range = maxOffset_();
  if (range <= 0) return 1.0f;
  return std::clamp(1.0f - offset_ / range, 0.0f, 1.0f);
}

void ScrollRect::SetNormalizedPosition(float normalized) {
  velocity_ = 0;
  setOffset_((1.0f - normalized) * maxOffset_());  // clamped there; NaN is ignored
  previousOffset_ = offset_;
}

void ScrollRect::setOffset_(float offset) {
  if (!std::isfinite(offset)) return;
  offset_ = std::clamp(offset, 0.0f, maxOffset_());
  placeContent_();
  const float n = NormalizedPosition();
  if (n != reportedNormalized_) {
    reportedNormalized_ = n;
    if (onValueChanged) onValueChanged(n);
  }
}

void ScrollRect::placeContent_() {
  if (!viewport || !content) return;
  const float shift = viewportTop(*viewport) + offset_ - contentSpan(*content, *viewport).top;
  if (std::fabs(shift) < 1e-4f) return;
  // A vertical shift in viewport units, expressed in the content parent's units.
  Transform* ct = content->transform();
  Vec2 move = viewport->transform()->WorldMatrix().ApplyVector({0, shift});
  if (const Transform* parent = ct->parent())
    move = parent->WorldMatrix().Inverse().ApplyVector(move);
  const Vec3 p = ct->localPosition();
  ct->SetLocalPosition({p.x + move.x, p.y + move.y, p.z});
}

float ScrollRect::pointerY_(Vec2 screen) const {
  return viewport->transform()->InverseTransformPoint({screen.x, screen.y, 0}).y;
}

void ScrollRect::trackVelocity_(float dt) {
  if (dt <= 0) return;
  const float now = (offset_ - previousOffset_) / dt;
  velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
}

Due ScrollRect::UpdateDue() const {
  return dragging_ || releasePending_ || velocity_ != 0 ? Due::Now() : Due::Never();
}

void ScrollRect::Update() {
  const float dt = Time::DeltaTime();
  // A finger resting on the view catches the coasting content.
  if (!dragging_ && velocity_ != 0 && Input::TouchCount() > 0 && viewport &&
      viewport->ContainsWorldPoint(Input::MousePosition()))
    velocity_ = 0;
  if (dragging_ || releasePending_) {
    trackVelocity_(dt);
    releasePending_ = false;
  } else if (velocity_ != 0 && !inertia) {
    velocity_ = 0;
  } else if (velocity_ != 0 && dt > 0) {
    const float wanted = offset_ + velocity_ * dt;
    setOffset_(wanted);
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // Coasting into an end stops there.
    if (offset_ != wanted || std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
  }
  previousOffset_ = offset_;
}

void ScrollRect::OnDisable() {
  // A view switched off mid-drag hears no end of it.
  dragging_ = false;
  releasePending_ = false;
  velocity_ = 0;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!viewport || !content) return;
  dragging_ = true;
  velocity_ = 0;
  lastPointerY_ = pointerY_(e.position);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !viewport || !content) return;
  // Follow the pointer's movement; at an end the content waits, and moves
  // again as soon as the pointer turns back.
  const float y = pointerY_(e.position);
  setOffset_(offset_ + (y - lastPointerY_));
  lastPointerY_ = y;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (!dragging_) return;
  OnDrag(e);
  dragging_ = false;
  releasePending_ = true;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!viewport || !content || e.scrollDelta.y == 0) return;
  // Canvas units to viewport units.
  float canvasScale = 1.0f;
  if (const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>())
    canvasScale = canvas->transform()->WorldMatrix().ScaleY();
  const float viewportScale = viewport->transform()->WorldMatrix().ScaleY();
  if (viewportScale <= 0) return;
  velocity_ = 0;
  // The wheel turned away from the user brings the top into view.
  setOffset_(offset_ - e.scrollDelta.y * scrollSensitivity * canvasScale / viewportScale);
  previousOffset_ = offset_;
}

void ScrollRect::ApplyLayout() {
  if (!viewport || !content) return;
  setOffset_(offset_);
}

}  // namespace engine
