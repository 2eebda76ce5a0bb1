/*
 * Converts between screen pixels and whole canvas units measured from the screen's centre. Of
 * takes the scale from a root canvas, ToUnits divides by it and rounds, and ToScreen multiplies it
 * back.
 */
#include "engine/core/PointerGrid.h"

#include <cmath>
#include <limits>

#include "engine/display/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

std::int32_t roundToUnit(float v) {
  // Far off-screen values are held to what a record can carry.
  constexpr float cLimit = 1 << 24;
  // The negated test sends NaN to the lower limit. Up to 2^24 a float holds every whole number
  // exactly, so ToScreen's conversion back to float loses nothing.
  if (!(v > -cLimit)) return -(1 << 24);
  if (!(v < cLimit)) return 1 << 24;
  return static_cast<std::int32_t>(std::lround(v));
}

}  // namespace

// A zero, negative or non-finite scale becomes 1, which keeps the division in ToUnits valid.
PointerGrid::PointerGrid(float scale, int width, int height)
    : scale_(scale > 0 && std::isfinite(scale) ? scale : 1.0f),
      centre_{width * 0.5f, height * 0.5f} {}

PointerGrid PointerGrid::Of(Scene& scene) {
  for (Transform* root : scene.roots())
    if (auto* canvas = root->gameObject()->GetComponent<Canvas>();
        canvas && canvas->isActiveAndEnabled())
      // The canvas's scale on the screen as it stands now, fitted yet or not.
      return PointerGrid(
          Canvas::ScaleFactorFor(canvas->referenceResolution, canvas->matchWidthOrHeight,
                                 Screen::width(), Screen::height(), canvas->contentSize),
          Screen::width(), Screen::height());
  return PointerGrid(1.0f, Screen::width(), Screen::height());
}

// On a screen 540 wide at scale 0.5 the centre is 270: x = 300.3 gives 60.6, rounded to 61 units,
// which ToScreen turns into 300.5.
PointerGrid::Units PointerGrid::ToUnits(Vec2 screen) const {
  return {roundToUnit((screen.x - centre_.x) / scale_),
          roundToUnit((screen.y - centre_.y) / scale_)};
}

Vec2 PointerGrid::ToScreen(Units units) const {
  return {centre_.x + static_cast<float>(units.x) * scale_,
          centre_.y + static_cast<float>(units.y) * scale_};
}

}  // namespace engine
