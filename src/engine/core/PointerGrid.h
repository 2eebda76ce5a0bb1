// The grid pointer positions of outside input are put on before the game
// sees them: whole canvas units (the 1080 x 1920 layout, origin at the
// centre, y up) of the screen's canvas scale. A record keeps the whole
// units, and a replay turns them back into exactly the pixels the game saw.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

class Scene;

class PointerGrid {
 public:
  // A point in whole canvas units.
  struct Units {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Units&) const = default;
  };

  // Canvas units across `scale` screen pixels each, centred on a screen of width x height
  // pixels.
  PointerGrid(float scale, int width, int height);
  // The grid of the scene's first active root canvas on the screen as it stands (one pixel a
  // unit when there is none).
  static PointerGrid Of(Scene& scene);

  Units ToUnits(Vec2 screen) const;
  Vec2 ToScreen(Units units) const;
  // The screen point of the grid nearest `screen`.
  Vec2 Snap(Vec2 screen) const { return ToScreen(ToUnits(screen)); }
  float scale() const { return scale_; }

 private:
  float scale_;
  Vec2 centre_;
};

}  // namespace engine
