/*
 * Computes one scale from the screen size and the reference layout, then centres the root and
 * sizes its rectangle so that, once scaled, it covers the screen exactly.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() { FitToScreen(Screen::width(), Screen::height()); }

float Canvas::ScaleFactorFor(Vec2 reference, float match, int width_px, int height_px,
                             Vec2 content) {
  // A zero size would make the logarithms below infinite, and FitToScreen divides by the result.
  if (width_px <= 0 || height_px <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float lw = std::log2(width_px / reference.x);
  const float lh = std::log2(height_px / reference.y);
  // At match 0.5, a screen twice the reference width but of equal height scales by 2^0.5, about
  // 1.41.
  float scale = std::exp2(lw + (lh - lw) * match);
  if (content.x > 0) scale = std::min(scale, width_px / content.x);
  if (content.y > 0) scale = std::min(scale, height_px / content.y);
  return scale;
}

void Canvas::FitToScreen(int width_px, int height_px) {
  scaleFactor_ =
      ScaleFactorFor(referenceResolution, matchWidthOrHeight, width_px, height_px, contentSize);
  Transform* t = transform();
  t->SetLocalPosition({width_px * 0.5f, height_px * 0.5f, 0});
  t->SetLocalScale(scaleFactor_);
  RectTransform* rect = gameObject()->GetComponent<RectTransform>();
  if (!rect) rect = gameObject()->AddComponent<RectTransform>();
  rect->stretch = false;
  // The local scale multiplies this back: 1080 px at scale 0.5 needs 2160 units.
  rect->sizeDelta = {width_px / scaleFactor_, height_px / scaleFactor_};
}

}  // namespace engine
