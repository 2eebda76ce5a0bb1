// The direct picture blend gives what SDL's software renderer draws for the
// same texture, tint and clip, within a step of rounding, in every 32-bit
// layout the game draws into; and it leaves every pixel outside the drawn
// part as it was.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/PictureBlit.h"

namespace {

using engine::PictureBlit;

// A glyph-like picture: empty, solid and partly covered texels, colours varying.
std::vector<std::uint32_t> picture(int w, int h) {
  std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The empty test comes before the solid one, so texel (5, 0) is empty although its product
      // is 0. Texel (1, 0) is solid, and (1, 1) is partly covered with alpha 40 + 7 = 47.
      const unsigned a = (x + y) % 5 == 0   ? 0u
                         : (x * y) % 3 == 0 ? 255u
                                            : (x * 40u + y * 7u) % 256u;
      // Packed as ARGB8888, the format of the SDL texture below, with the colour not multiplied by
      // alpha. The empty texel (5, 0) still holds red 45 and blue 65, so a blend that ignored
      // alpha would show.
      p[static_cast<std::size_t>(y) * w + x] =
          a << 24 | (x * 9u % 256u) << 16 | (y * 21u % 256u) << 8 | ((x ^ y) * 13u % 256u);
    }
  return p;
}

// Gives a fresh 64 x 40 surface with the same gradient on every call for one format; the caller
// frees it. Rows are stepped by pitch, since SDL may pad them.
SDL_Surface* background(Uint32 format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 40, 32, format);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(200 - y * 3),
                      static_cast<Uint8>(90 + x), static_cast<Uint8>(255 - x * 2));
  return s;
}

TEST(PictureBlit, DrawsWhatSdlsSoftwareRendererDraws) {
  constexpr int kW = 23, kH = 17;
  std::vector<std::uint32_t> pixels = picture(kW, kH);
  const PictureBlit::Picture pic{pixels.data(), kW, kH, kW * 4};
  const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                            SDL_PIXELFORMAT_RGB888};
  const SDL_Color tints[] = {
      {255, 255, 255, 255}, {255, 255, 255, 128}, {200, 90, 30, 255}, {10, 250, 120, 77}};
  struct Where {
    int x, y;
    SDL_Rect from, clip;
  };
  // At (50, 30) the 23 x 17 picture would reach column 73 and row 47, so only 14 columns and 10
  // rows of it fit on the surface. The last clip leaves 8 x 6 pixels.
  const Where places[] = {
      {5, 4, {0, 0, kW, kH}, {0, 0, 64, 40}},    // whole, inside
      {50, 30, {0, 0, kW, kH}, {0, 0, 64, 40}},  // over the surface's corner
      {3, 3, {6, 2, 9, 11}, {0, 0, 64, 40}},     // a part (a mask's corner)
      {10, 10, {0, 0, kW, kH}, {14, 12, 8, 6}},  // clipped
  };
  for (Uint32 format : formats)
    for (const SDL_Color& tint : tints)
      for (const Where& w : places) {
        SDL_Surface* ours = background(format);
        SDL_Surface* sdls = background(format);
        SDL_Surface* before = background(format);
        PictureBlit::Blend(ours, w.x, w.y, pic, w.from, w.clip, tint);

        SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdls);
        SDL_Texture* t =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
        SDL_UpdateTexture(t, nullptr, pixels.data(), kW * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
        SDL_RenderSetClipRect(r, &w.clip);
        // The target has the size of the source part, so SDL copies without scaling. In the third
        // place texel (6, 2) lands on pixel (3, 3).
        const SDL_Rect to{w.x, w.y, w.from.w, w.from.h};
        SDL_RenderCopy(r, t, &w.from, &to);
        // SDL queues render commands, so the flush makes sure they are written into the surface
        // before its pixels are read.
        SDL_RenderFlush(r);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);

        int worst = 0, drawn = 0, strays = 0;
        for (int y = 0; y < 40; ++y)
          for (int x = 0; x < 64; ++x) {
            const auto at = [&](SDL_Surface* s) {
              return reinterpret_cast<const std::uint32_t*>(
                  static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
            };
            Uint8 a[4], b[4], c[4];
            SDL_GetRGBA(at(ours), ours->format, &a[0], &a[1], &a[2], &a[3]);
            SDL_GetRGBA(at(sdls), sdls->format, &b[0], &b[1], &b[2], &b[3]);
            SDL_GetRGBA(at(before), before->format, &c[0], &c[1], &c[2], &c[3]);
            // The surface's own edge needs no test here, since the loops stay within its 64 x 40
            // pixels.
            const bool inside = x >= to.x && x < to.x + to.w && y >= to.y && y < to.y + to.h &&
                                x >= w.clip.x && x < w.clip.x + w.clip.w && y >= w.clip.y &&
                                y < w.clip.y + w.clip.h;
            // Strays counts channels, not pixels, and allows no rounding. In RGB888 SDL reports
            // alpha 255 for every pixel, so there the alpha comparison cannot differ.
            for (int k = 0; k < 4; ++k) {
              worst = std::max(worst, std::abs(a[k] - b[k]));
              if (!inside && a[k] != c[k]) ++strays;
            }
            // Without this count the case would also pass if neither side had drawn anything.
            drawn += inside && (a[0] != c[0] || a[1] != c[1] || a[2] != c[2]);
          }
        EXPECT_LE(worst, 2) << SDL_GetPixelFormatName(format) << " tint alpha " << int{tint.a};
        EXPECT_EQ(strays, 0) << SDL_GetPixelFormatName(format);
        EXPECT_GT(drawn, 0) << SDL_GetPixelFormatName(format) << " at " << w.x;
        for (SDL_Surface* s : {ours, sdls, before}) SDL_FreeSurface(s);
      }
}

}  // namespace
