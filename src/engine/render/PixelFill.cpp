#include "engine/render/PixelFill.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

bool byteChannel(Uint32 mask, Uint8 shift) {
  return mask == 0 || (shift % 8 == 0 && (mask >> shift) == 0xFF);
}

// The part of `box` inside the surface and the clip, or false.
bool within(const SDL_Surface* surface, const SDL_Rect& box, const SDL_Rect& clip, SDL_Rect& out) {
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  SDL_Rect clipped{};
  return SDL_IntersectRect(&box, &clip, &clipped) && SDL_IntersectRect(&clipped, &whole, &out);
}

std::uint32_t* row(SDL_Surface* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

}  // namespace

bool PixelFill::Handles(const SDL_Surface* surface) {
  if (!surface || !surface->pixels || !surface->format || surface->format->BytesPerPixel != 4)
    return false;
  const SDL_PixelFormat* f = surface->format;
  return byteChannel(f->Rmask, f->Rshift) && byteChannel(f->Gmask, f->Gshift) &&
         byteChannel(f->Bmask, f->Bshift) && byteChannel(f->Amask, f->Ashift) && f->Rmask &&
         f->Gmask && f->Bmask;
}

void PixelFill::Fill(SDL_Surface* surface, const SDL_Rect& box, const SDL_Rect& clip,
                     SDL_Color color) {
  SDL_Rect r{};
  if (!within(surface, box, clip, r)) return;
  const std::uint32_t value = SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a);
  for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(row(surface, y) + r.x, r.w, value);
}

// SDL's blend: each channel c over d as c·a/255 + d·(255 − a)/255, whole
// numbers, alpha included (a over b as a + b·(255 − a)/255).
void PixelFill::Blend(SDL_Surface* surface, const SDL_Rect& box, const SDL_Rect& clip,
                      SDL_Color color) {
  if (color.a == 255) {
    Fill(surface, box, clip, color);
    return;
  }
  if (color.a == 0) return;
  SDL_Rect r{};
  if (!within(surface, box, clip, r)) return;
  const SDL_PixelFormat* f = surface->format;
  const unsigned a = color.a, inverse = 255 - a;
  // The colour's share of each byte, laid out as the surface's pixels.
  std::uint32_t add = 0;
  const auto place = [&](Uint32 mask, Uint8 shift, unsigned value) {
    if (mask) add |= static_cast<std::uint32_t>(value) << shift;
  };
  place(f->Rmask, f->Rshift, color.r * a / 255);
  place(f->Gmask, f->Gshift, color.g * a / 255);
  place(f->Bmask, f->Bshift, color.b * a / 255);
  place(f->Amask, f->Ashift, a);
  // d·(255 − a)/255 for every byte value, and the bytes that hold a channel
  // (a byte no channel uses is left as it is).
  std::uint8_t scaled[256];
  for (unsigned v = 0; v < 256; ++v) scaled[v] = static_cast<std::uint8_t>(v * inverse / 255);
  const std::uint32_t used = f->Rmask | f->Gmask | f->Bmask | f->Amask;
  const bool all = used == 0xFFFFFFFFu;
  for (int y = r.y; y < r.y + r.h; ++y) {
    std::uint32_t* p = row(surface, y) + r.x;
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each byte widened to 16 bits: d·(255 − a), then
    // the exact quotient by 255 as (v · 0x8081) >> 23 (exact below 2^16).
    const __m128i zero = _mm_setzero_si128(), inv = _mm_set1_epi16(static_cast<short>(inverse));
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i plus = _mm_set1_epi32(static_cast<int>(add));
    const __m128i kept = _mm_set1_epi32(static_cast<int>(~used));
    for (; x + 4 <= r.w; x += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
      __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv);
      __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv);
      lo = _mm_srli_epi16(_mm_mulhi_epu16(lo, magic), 7);
      hi = _mm_srli_epi16(_mm_mulhi_epu16(hi, magic), 7);
      __m128i out = _mm_add_epi8(_mm_packus_epi16(lo, hi), plus);
      if (!all) out = _mm_or_si128(_mm_andnot_si128(kept, out), _mm_and_si128(kept, d));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), out);
    }
#endif
    for (; x < r.w; ++x) {
      const std::uint32_t d = p[x];
      std::uint32_t out = static_cast<std::uint32_t>(scaled[d & 0xFF]) |
                          static_cast<std::uint32_t>(scaled[(d >> 8) & 0xFF]) << 8 |
                          static_cast<std::uint32_t>(scaled[(d >> 16) & 0xFF]) << 16 |
                          static_cast<std::uint32_t>(scaled[d >> 24]) << 24;
      if (!all) out = (out & used) | (d & ~used);
      p[x] = out + add;
    }
  }
}

}  // namespace engine
