/*
 * Resolves a rectangle's size and centre in local units, then tests or bounds it in world space
 * through the transform. A stretched size is worked out from the parent at each call, so a
 * parent's change shows at once.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

Vec2 RectTransform::Size() const {
  if (!stretch) return sizeDelta;
  const Transform* p = transform()->parent();
  const RectTransform* parentRect = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!parentRect) return sizeDelta;
  // Recurses while parents stretch too. A parent 200 wide with insets 10 and 30 gives 160, and
  // StretchCentre then gives x = -10.
  const Vec2 ps = parentRect->Size();
  return {ps.x - offsetMin.x - offsetMax.x, ps.y - offsetMin.y - offsetMax.y};
}

Vec2 RectTransform::StretchCentre() const {
  if (!stretch) return {};
  return {(offsetMin.x - offsetMax.x) * 0.5f, (offsetMin.y - offsetMax.y) * 0.5f};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
  const Affine& m = transform()->WorldMatrix();
  // A matrix flattened by zero scale has no inverse, so it contains no point.
  if (std::fabs(m.Determinant()) < 1e-12f) return false;
  const Vec2 local = m.Inverse().Apply(world) - StretchCentre();
  const Vec2 half = Size() * 0.5f;
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y;
}

RectTransform::Bounds RectTransform::WorldBounds() const {
  const Vec2 half = Size() * 0.5f;
  const Vec2 c = StretchCentre();
  const Vec2 corners[] = {{c.x - half.x, c.y - half.y},
                          {c.x + half.x, c.y - half.y},
                          {c.x - half.x, c.y + half.y},
                          {c.x + half.x, c.y + half.y}};
  Bounds b;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = transform()->TransformPoint(Vec3(corners[i])).XY();
    // Starts from a real corner; starting from zero would stretch the box to the origin.
    if (i == 0) b.min = b.max = p;
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

}  // namespace engine
