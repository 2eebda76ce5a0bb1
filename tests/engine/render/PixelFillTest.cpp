// The direct fills give SDL's own results, pixel for pixel: a plain fill as
// SDL_FillRect, a blended one as SDL_BlendFillRect, in every 32-bit layout
// the game draws into, clipped to the box and the surface.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "engine/render/PixelFill.h"

namespace {

using engine::PixelFill;

// A surface with a gradient in every channel, so blending shows any slip.
SDL_Surface* patterned(Uint32 format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 97, 61, 32, format);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(x * 2), static_cast<Uint8>(y * 4),
                      static_cast<Uint8>(255 - x), static_cast<Uint8>(x + y * 3));
  return s;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch,
                    static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
      return false;
  return true;
}

TEST(PixelFill, MatchesSdlsFillsInEveryLayout) {
  const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                            SDL_PIXELFORMAT_RGB888};
  const SDL_Color colors[] = {{200, 30, 90, 255}, {27, 217, 178, 64}, {255, 255, 255, 1},
                              {0, 0, 0, 128},     {90, 160, 40, 254}, {10, 20, 30, 0}};
  struct Box {
    SDL_Rect box, clip;
  };
  const Box boxes[] = {
      {{10, 5, 40, 30}, {0, 0, 97, 61}},    // inside
      {{-20, 50, 60, 40}, {0, 0, 97, 61}},  // over the surface's edges
      {{0, 0, 97, 61}, {30, 10, 24, 33}},   // clipped to a narrow band
      {{80, 10, 40, 10}, {0, 0, 50, 61}},   // clipped away
  };
  for (Uint32 format : formats)
    for (const SDL_Color& c : colors)
      for (const Box& b : boxes) {
        SDL_Surface* ours = patterned(format);
        SDL_Surface* sdls = patterned(format);
        ASSERT_TRUE(PixelFill::Handles(ours));
        PixelFill::Blend(ours, b.box, b.clip, c);
        {
          // SDL's software renderer fills with SDL_FillRect, or SDL_BlendFillRect when blending.
          SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdls);
          SDL_RenderSetClipRect(r, &b.clip);
          SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
          SDL_RenderFillRect(r, &b.box);
          SDL_RenderFlush(r);
          SDL_DestroyRenderer(r);
        }
        EXPECT_TRUE(samePixels(ours, sdls))
            << SDL_GetPixelFormatName(format) << " alpha " << int{c.a} << " box " << b.box.x;

        SDL_Surface* filled = patterned(format);
        SDL_Surface* sdlFilled = patterned(format);
        PixelFill::Fill(filled, b.box, b.clip, c);
        SDL_SetClipRect(sdlFilled, &b.clip);
        SDL_FillRect(sdlFilled, &b.box, SDL_MapRGBA(sdlFilled->format, c.r, c.g, c.b, c.a));
        EXPECT_TRUE(samePixels(filled, sdlFilled)) << SDL_GetPixelFormatName(format);
        for (SDL_Surface* s : {ours, sdls, filled, sdlFilled}) SDL_FreeSurface(s);
      }
}

TEST(PixelFill, LeavesLayoutsItCannotFillToSdl) {
  SDL_Surface* narrow = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB2101010);
  EXPECT_FALSE(PixelFill::Handles(narrow));
  EXPECT_FALSE(PixelFill::Handles(wide));
  EXPECT_FALSE(PixelFill::Handles(nullptr));
  SDL_FreeSurface(narrow);
  SDL_FreeSurface(wide);
}

}  // namespace
