// Blends a picture (32-bit ARGB, straight alpha: a text, a shape's mask)
// into a 32-bit surface at whole pixels, tinted, as SDL_BLENDMODE_BLEND with
// colour and alpha modulation does: for SDL's software renderer, whose own
// tinted blend works through every pixel a channel at a time with a dozen
// divisions (measured 5 to 8 times slower on a faded text or tile).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace engine {

class PictureBlit {
 public:
  // A picture's pixels: `width` × `height` ARGB values, `pitch` bytes a row.
  struct Picture {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
  };

  // Whether the surface's layout is one the blend writes (see PixelFill::Handles).
  static bool Handles(const SDL_Surface* surface);
  // The part `from` of `picture` with its top-left corner at (x, y) of
  // `surface`, within `clip`: each texel's colour times tint.rgb / 255 and
  // alpha times tint.a / 255, blended over what is there.
  static void Blend(SDL_Surface* surface, int x, int y, const Picture& picture,
                    const SDL_Rect& from, const SDL_Rect& clip, SDL_Color tint);
};

}  // namespace engine
