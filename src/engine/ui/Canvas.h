// The root of a UI tree. Its scaler maps the 1080 x 1920 reference layout
// (origin at the centre, y up) onto the screen, matching width or height.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  // 0 matches the width, 1 the height, between blends them logarithmically.
  float matchWidthOrHeight = 0.5f;
  // The centred part of the layout (canvas units) that must always be whole
  // on screen: the scale factor shrinks to fit it, so a screen of any shape
  // shows all of it, the rest of the canvas filling the margins. Zero: none.
  Vec2 contentSize{0, 0};
  // Canvases draw (and take pointer hits) in ascending order.
  int sortingOrder = 0;

  void Awake() override;

  // Places the canvas root at the screen centre scaled by the scale factor
  // and sizes its rectangle to the screen in canvas units.
  void FitToScreen(int width_px, int height_px);
  float scaleFactor() const { return scaleFactor_; }
  static float ScaleFactorFor(Vec2 reference, float match, int width_px, int height_px,
                              Vec2 content = {0, 0});

  // World space is screen pixels (origin bottom-left, y up), so the camera's
  // near-plane conversion is the identity on x and y.
  static Vec3 ScreenToWorldPoint(Vec3 screen) { return {screen.x, screen.y, 0}; }

 private:
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
