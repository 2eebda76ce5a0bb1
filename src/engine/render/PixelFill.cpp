#include "engine/render/PixelFill.h"

#include <algorithm>
#include <cstdint>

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
    for (int x = 0; x < r.w; ++x) {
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
