/*
 * Computes where each child of a vertical stack goes and writes that into the children's
 * RectTransforms. ApplyLayout() works in a fixed order: it turns stretched children into
 * fixed-size ones, optionally fits the group's own height through MinimumHeight(), then reads the
 * final rectangle and walks a cursor down from its top. Both methods take their children from
 * layoutChildren(), so measuring and placing agree on who counts.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The children that take part in the layout, in sibling order.
std::vector<RectTransform*> layoutChildren(const GameObject* group) {
  std::vector<RectTransform*> out;
  for (Transform* child : group->transform()->children()) {
    GameObject* o = child->gameObject();
    // An inactive or dying child takes neither height nor spacing, so its neighbours close the
    // gap.
    if (!o->activeSelf() || o->isPendingDestroy()) continue;
    if (auto* rect = o->GetComponent<RectTransform>()) out.push_back(rect);
  }
  return out;
}

// 0 for the left/upper, 0.5 for centre/middle, 1 for right/lower placement.
float horizontalFactor(VerticalLayoutGroup::Alignment a) {
  // The enum runs in rows of three, so the remainder is the column and the quotient the row:
  // MiddleRight is 5, giving 1.0 here and 0.5 in verticalFactor().
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float verticalFactor(VerticalLayoutGroup::Alignment a) {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace

float VerticalLayoutGroup::MinimumHeight() const {
  const std::vector<RectTransform*> children = layoutChildren(gameObject());
  float height = padding.top + padding.bottom;
  for (const RectTransform* child : children) height += child->Size().y;
  // Spacing lies between children only: padding 10 + 10, three children of 50 and spacing 5 give
  // 20 + 150 + 10 = 180.
  if (children.size() > 1) height += spacing * static_cast<float>(children.size() - 1);
  return height;
}

void VerticalLayoutGroup::ApplyLayout() {
  RectTransform* rect = gameObject()->GetComponent<RectTransform>();
  if (!rect) return;
  std::vector<RectTransform*> children = layoutChildren(gameObject());

  // The group drives its children: fixed sizes, placed by their centres.
  for (RectTransform* child : children)
    if (child->stretch) {
      // Size() is read while the child still stretches, so it keeps the size it has on screen.
      child->sizeDelta = child->Size();
      child->stretch = false;
    }

  if (fitHeightToContent) {
    const float wanted = MinimumHeight();
    const Transform* parent = transform()->parent();
    const RectTransform* parentRect =
        parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    // With a parent height of 600, a top offset of 100 and 300 wanted, the bottom inset becomes
    // 200.
    if (rect->stretch && parentRect)
      rect->offsetMin.y = parentRect->Size().y - rect->offsetMax.y - wanted;
    else
      rect->sizeDelta.y = wanted;
  }

  // Read after the height fit, which may just have changed it.
  const Vec2 size = rect->Size();
  const Vec2 centre = rect->StretchCentre();
  const float left = centre.x - size.x * 0.5f + padding.left;
  const float right = centre.x + size.x * 0.5f - padding.right;
  const float innerTop = centre.y + size.y * 0.5f - padding.top;
  const float innerHeight = size.y - padding.top - padding.bottom;

  if (controlChildWidth)
    for (RectTransform* child : children) child->sizeDelta.x = right - left;

  float contentHeight = 0;
  for (const RectTransform* child : children) contentHeight += child->Size().y;
  if (children.size() > 1) contentHeight += spacing * static_cast<float>(children.size() - 1);

  // Leftover height (negative when the children overflow) is shared out by the alignment.
  float cursor = innerTop - (innerHeight - contentHeight) * verticalFactor(childAlignment);
  const float hf = horizontalFactor(childAlignment);
  for (RectTransform* child : children) {
    const Vec2 childSize = child->Size();
    const float x = left + childSize.x * 0.5f + (right - left - childSize.x) * hf;
    const float y = cursor - childSize.y * 0.5f;
    cursor -= childSize.y + spacing;
    Transform* t = child->transform();
    const Vec3 p = t->localPosition();
    // An unchanged position is not written again; z is kept.
    if (p.x != x || p.y != y) t->SetLocalPosition({x, y, p.z});
  }
}

}  // namespace engine
