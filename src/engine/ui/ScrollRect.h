// A vertical scroll view: moves its content up and down behind a clipped
// viewport, by dragging, by the mouse wheel and with a little inertia after a
// fling, and never lets the content scroll past its ends.
//
// Set-up: the scroll view object carries this component and a raycast-target
// graphic (so a drag on empty space hits it); `viewport` is an object with a
// RectMask; `content` lies inside the viewport (usually a VerticalLayoutGroup
// with fitHeightToContent). The scroll view owns the content's vertical place:
// it keeps the content's top a scroll offset below the viewport's top, also
// while the content changes height. Clicks on the content's children still
// arrive while the pointer stays within the drag threshold.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/LayoutController.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ILayoutController {
 public:
  Ref<RectTransform> viewport;
  Ref<RectTransform> content;
  // Canvas units one wheel step moves the content.
  float scrollSensitivity = 60.0f;
  bool inertia = true;
  // Fraction of the fling speed left after one second of coasting.
  float decelerationRate = 0.135f;
  // Called with the normalized position whenever the content moves.
  std::function<void(float)> onValueChanged;

  // 1 shows the content's top, 0 its bottom; content no taller than the
  // viewport always reads 1.
  float NormalizedPosition() const;
  void SetNormalizedPosition(float normalized);
  // How far the content's top lies above the viewport's top, viewport units.
  float scrollOffset() const { return offset_; }
  // Current coasting speed, viewport units per second (positive: towards the bottom).
  float velocity() const { return velocity_; }
  void StopMovement() { velocity_ = 0; }
  bool isDragging() const { return dragging_; }

  void Update() override;
  // Frames while dragged or coasting.
  Due UpdateDue() const override;
  void OnDisable() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  // Re-places the content after the layout phase resized it.
  void ApplyLayout() override;

 private:
  // Content extent beyond the viewport (0 when it fits), viewport units.
  float maxOffset_() const;
  // Sets the scroll offset (clamped) and moves the content to it.
  void setOffset_(float offset);
  void placeContent_();
  float pointerY_(Vec2 screen) const;  // a screen point's height in viewport units
  void trackVelocity_(float dt);

  float offset_ = 0;
  float previousOffset_ = 0;
  float velocity_ = 0;
  float lastPointerY_ = 0;  // viewport units, at the last drag event
  bool dragging_ = false;
  bool releasePending_ = false;  // the release frame still has to fold in its movement
  float reportedNormalized_ = -1;
};

}  // namespace engine
