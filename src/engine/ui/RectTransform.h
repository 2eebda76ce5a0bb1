// The size of a UI object around its centre pivot, or "fill parent" with
// insets. Positions come from the object's Transform.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform : public Component {
 public:
  RectTransform() = default;
  explicit RectTransform(Vec2 size) : sizeDelta(size) {}

  // Size in local units when not stretched.
  Vec2 sizeDelta{100, 100};
  // Fill the parent's rectangle, shrunk by these insets (left/bottom, right/top).
  bool stretch = false;
  Vec2 offsetMin{};  // inset from the parent's bottom-left corner
  Vec2 offsetMax{};  // inset from the parent's top-right corner (positive shrinks)

  void FillParent(Vec2 inset_min = {}, Vec2 inset_max = {}) {
    stretch = true;
    offsetMin = inset_min;
    offsetMax = inset_max;
  }

  // The rectangle's size in local units (resolving "fill parent").
  Vec2 Size() const;
  // Centre offset in local units that "fill parent" with uneven insets implies.
  Vec2 StretchCentre() const;
  // True when the world point lies inside the rectangle.
  bool ContainsWorldPoint(Vec2 world) const;

  // The smallest upright box around the rectangle in world space (screen pixels).
  struct Bounds {
    Vec2 min, max;
  };
  Bounds WorldBounds() const;
};

}  // namespace engine
