// Stacks the active children of its object top to bottom inside its rectangle,
// with padding, spacing and an alignment, and can size its own height to fit
// them (the content of a scroll view).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/LayoutController.h"

namespace engine {

class RectTransform;

class VerticalLayoutGroup : public Component, public ILayoutController {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };
  // Insets from the group's edges, local units.
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  Padding padding;
  float spacing = 0;  // local units between neighbouring children
  Alignment childAlignment = Alignment::UpperLeft;
  // Stretch each child to the group's width minus the side padding.
  bool controlChildWidth = false;
  // Resize the group's own height to MinimumHeight(). A "fill parent" group
  // keeps its top edge and moves its bottom inset.
  bool fitHeightToContent = false;

  // Padding plus the children's heights and the spacing between them.
  float MinimumHeight() const;

  // Places the children (the engine's layout phase calls this, deepest first).
  // Children are placed by their centre; a "fill parent" child is switched to
  // a fixed size first, since the group drives its size and place.
  void ApplyLayout() override;
};

}  // namespace engine
