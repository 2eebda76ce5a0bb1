/*
 * Clips a picture's rectangle against the picture, the clip and the surface, then blends what is
 * left row by row. Surfaces in the common channel orders go through a loop that handles red and
 * blue in one multiplication; the others go through a general loop driven by the format's shifts.
 * Both tint the texel first, skip it once its alpha is zero, and write straight into the surface's
 * memory.
 */
#include "engine/render/PictureBlit.h"

#include <algorithm>

#include "engine/render/PixelFill.h"

namespace engine {

// Blend does not check the layout itself, so callers must ask here first.
bool PictureBlit::Handles(const SDL_Surface* surface) { return PixelFill::Handles(surface); }

// Whole-number arithmetic as SDL's own blend: the source is tinted, then
// c = s·a/255 + d·(255 − a)/255 for each colour channel and
// a' = a + d·(255 − a)/255 for alpha.
void PictureBlit::Blend(SDL_Surface* surface, int x, int y, const Picture& picture,
                        const SDL_Rect& from, const SDL_Rect& clip, SDL_Color tint) {
  if (!picture.pixels || tint.a == 0) return;
  // The source part within the picture, then its destination within the clip and surface.
  SDL_Rect src{};
  const SDL_Rect whole{0, 0, picture.width, picture.height};
  if (!SDL_IntersectRect(&from, &whole, &src)) return;
  // Moves the destination along with whatever was cut from the source: if from.x is -4 and x is
  // 10, the first real texel lands at 14.
  SDL_Rect dst{x + (src.x - from.x), y + (src.y - from.y), src.w, src.h};
  const SDL_Rect target{0, 0, surface->w, surface->h};
  SDL_Rect visible{}, shown{};
  if (!SDL_IntersectRect(&dst, &clip, &visible) || !SDL_IntersectRect(&visible, &target, &shown))
    return;
  // What the clip or the surface cut off on the left and top is skipped in the source too: dst.x =
  // -3 and shown.x = 0 move src.x on by 3.
  src.x += shown.x - dst.x;
  src.y += shown.y - dst.y;

  const SDL_PixelFormat* f = surface->format;
  // Pitches count bytes, so the row is found on byte pointers and the column is added afterwards
  // in whole pixels.
  const auto rowOf = [&](int j, const std::uint32_t*& from_row, std::uint32_t*& to_row) {
    from_row = reinterpret_cast<const std::uint32_t*>(
                   reinterpret_cast<const std::uint8_t*>(picture.pixels) +
                   static_cast<std::ptrdiff_t>(src.y + j) * picture.pitch) +
               src.x;
    to_row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(shown.y + j) *
                                                  surface->pitch) +
             shown.x;
  };
  // The layouts SDL's surfaces come in here (red and blue at bits 0 and 16,
  // green at 8, alpha, if any, at 24) take the quick road.
  const bool laneLayout =
      f->Gshift == 8 &&
      ((f->Rshift == 16 && f->Bshift == 0) || (f->Rshift == 0 && f->Bshift == 16)) &&
      (f->Amask == 0 || f->Ashift == 24);
  if (laneLayout) {
    const bool redHigh = f->Rshift == 16;
    const bool hasAlpha = f->Amask != 0;
    const bool colour = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const unsigned ta = tint.a;
    // c·a + d·(255 − a) over 255 for two channels at once, 16 bits each.
    const auto mix = [](std::uint32_t c, std::uint32_t d, std::uint32_t a) {
      // Each sum is at most 255 · 255 = 65025, which fits its 16 bits, so blue cannot carry into
      // red.
      std::uint32_t rb = (c & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * (255 - a);
      std::uint32_t g = ((c >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * (255 - a);
      // Divides by 255 without a division, exactly for this range. For 200 over 100 at a = 128 the
      // sum is 38300, and (38300 + 1 + 149) >> 8 = 150.
      rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
      g = ((g + 1 + (g >> 8)) >> 8) & 0xFFu;
      return rb | g << 8;
    };
    for (int j = 0; j < shown.h; ++j) {
      const std::uint32_t* s;
      std::uint32_t* d;
      rowOf(j, s, d);
      for (int i = 0; i < shown.w; ++i) {
        std::uint32_t p = s[i];
        std::uint32_t a = p >> 24;
        if (a == 0) continue;
        if (ta != 255) {
          // Rounds down, so a faint texel can vanish: alpha 1 under a tint alpha of 128 gives 0
          // and is skipped.
          a = a * ta / 255;
          if (a == 0) continue;
        }
        // The texel's colour in the surface's order (red high, or blue high).
        std::uint32_t c =
            redHigh ? p & 0xFFFFFFu : (p & 0x00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        if (colour) {
          // c is already in the surface's order, so when blue is high this top channel takes the
          // blue tint.
          const std::uint32_t r = (c >> 16 & 0xFF) * (redHigh ? tint.r : tint.b) / 255;
          const std::uint32_t g = (c >> 8 & 0xFF) * tint.g / 255;
          const std::uint32_t b = (c & 0xFF) * (redHigh ? tint.b : tint.r) / 255;
          c = r << 16 | g << 8 | b;
        }
        const std::uint32_t q = d[i];
        if (a == 255) {
          // Without an alpha channel the top byte belongs to no colour and keeps its old value.
          d[i] = c | (hasAlpha ? 0xFF000000u : q & 0xFF000000u);
          continue;
        }
        std::uint32_t out = mix(c, q, a);
        if (hasAlpha) {
          const std::uint32_t x = (q >> 24) * (255 - a);
          // The sum cannot pass 255: a = 128 over an opaque pixel gives 128 + 127.
          out |= (a + ((x + 1 + (x >> 8)) >> 8)) << 24;
        } else {
          // mix leaves the top byte zero, so the old one can simply be joined in.
          out |= q & 0xFF000000u;
        }
        d[i] = out;
      }
    }
    return;
  }

  const int rs = f->Rshift, gs = f->Gshift, bs = f->Bshift, as = f->Ashift;
  const bool hasAlpha = f->Amask != 0;
  // Bits that no channel uses, carried over unchanged from the old pixel.
  const std::uint32_t keep = ~(f->Rmask | f->Gmask | f->Bmask | f->Amask);
  for (int j = 0; j < shown.h; ++j) {
    const std::uint32_t* s;
    std::uint32_t* d;
    rowOf(j, s, d);
    for (int i = 0; i < shown.w; ++i) {
      const std::uint32_t p = s[i];
      unsigned a = (p >> 24) * tint.a / 255;
      if (a == 0) continue;
      // The picture is ARGB whatever the surface's format, hence fixed shifts here and the
      // format's own for the destination.
      const unsigned r = ((p >> 16) & 0xFF) * tint.r / 255, g = ((p >> 8) & 0xFF) * tint.g / 255,
                     b = (p & 0xFF) * tint.b / 255;
      const std::uint32_t q = d[i];
      const unsigned inverse = 255 - a;
      const unsigned dr = (q >> rs) & 0xFF, dg = (q >> gs) & 0xFF, db = (q >> bs) & 0xFF;
      // Each product is divided on its own, so 100 over 100 at a = 128 gives 50 + 49 = 99, where
      // mix gives 100. No sum exceeds 255, so channels do not spill into their neighbours.
      std::uint32_t out = (q & keep) | ((r * a / 255 + dr * inverse / 255) << rs) |
                          ((g * a / 255 + dg * inverse / 255) << gs) |
                          ((b * a / 255 + db * inverse / 255) << bs);
      if (hasAlpha) out |= (a + ((q >> as) & 0xFF) * inverse / 255) << as;
      d[i] = out;
    }
  }
}

}  // namespace engine
