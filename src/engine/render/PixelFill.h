// Fills of upright pixel boxes straight into a 32-bit surface, for SDL's
// software renderer: SDL's own fill streams each row past the cache and
// costs 5 to 15 ns a pixel for rows 24 to 200 pixels wide (measured on
// SDL 2.26), many times a plain row fill; its blended fill works a channel
// at a time. Same results as SDL's: a colour written as it is, or blended
// over with straight alpha (SDL_BLENDMODE_BLEND).
#pragma once

#include <SDL.h>

namespace engine {

class PixelFill {
 public:
  // Whether the surface's pixels are 32 bits with 8-bit channels on byte
  // boundaries (what the fills handle).
  static bool Handles(const SDL_Surface* surface);
  // `box` within the surface and within `clip` (surface pixels) set to `color`.
  static void Fill(SDL_Surface* surface, const SDL_Rect& box, const SDL_Rect& clip,
                   SDL_Color color);
  // `color` blended over `box` as SDL_BLENDMODE_BLEND does.
  static void Blend(SDL_Surface* surface, const SDL_Rect& box, const SDL_Rect& clip,
                    SDL_Color color);
};

}  // namespace engine
