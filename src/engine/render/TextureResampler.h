// Draws a picture onto a turned or scaled quad on the CPU with bilinear
// filtering and anti-aliased quad edges, for renderers that would sample it
// unfiltered (SDL's software renderer): smooth turned text and pictures in
// offscreen shots.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class TextureResampler {
 public:
  // Maps `source` (32-bit ARGB, straight alpha) onto the output quad whose
  // corners are the source's top-left, top-right, bottom-right and bottom-left
  // in output pixels, multiplied by `tint`. Writes the covered box (within
  // `bounds`) as straight-alpha ARGB rows into `out` and returns the box;
  // an empty box when nothing of the quad lies inside `bounds`.
  static SDL_Rect Resample(const SDL_Surface* source, const Vec2 (&corners)[4], SDL_Rect bounds,
                           SDL_Color tint, std::vector<std::uint32_t>& out);
};

}  // namespace engine
