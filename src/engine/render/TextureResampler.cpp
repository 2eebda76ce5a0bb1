/*
 * Works backwards from the output: each pixel centre in the quad's clipped bounding box is mapped
 * into the source by an inverted affine map, then given an edge coverage and a bilinear colour.
 * The map comes from corners 0, 1 and 3, so the quad is taken as a parallelogram; corner 2 counts
 * towards the bounding box alone. The output buffer is cleared first, so an early return leaves it
 * empty along with the empty box.
 */
#include "engine/render/TextureResampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

SDL_Rect TextureResampler::Resample(const SDL_Surface* source, const Vec2 (&p)[4], SDL_Rect bounds,
                                    SDL_Color tint, std::vector<std::uint32_t>& out) {
  out.clear();
  if (!source || source->w <= 0 || source->h <= 0 || source->format->BytesPerPixel != 4) return {};
  const int sw = source->w, sh = source->h;
  // Output = p0 + u·eu + v·ev, with u, v in source pixels.
  const Vec2 eu = (p[1] - p[0]) / static_cast<float>(sw),
             ev = (p[3] - p[0]) / static_cast<float>(sh);
  // Signed output area of one source pixel. Near zero the quad has collapsed to a line or point
  // and has no inverse; a mirrored quad gives a negative value, hence fabs here and below.
  const double det = static_cast<double>(eu.x) * ev.y - static_cast<double>(eu.y) * ev.x;
  if (std::fabs(det) < 1e-12) return {};
  const double ia = ev.y / det, ib = -ev.x / det, ic = -eu.y / det, id = eu.x / det;

  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& c : p) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  // Rounded outwards so partly covered pixels are kept: x from 10.3 to 14.2 gives x = 10, w = 5.
  SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
  box.w = static_cast<int>(std::ceil(x1)) - box.x;
  box.h = static_cast<int>(std::ceil(y1)) - box.y;
  SDL_Rect clipped;
  if (!SDL_IntersectRect(&box, &bounds, &clipped)) return {};
  out.assign(static_cast<std::size_t>(clipped.w) * clipped.h, 0);

  const auto texel = [&](int x, int y) -> std::uint32_t {
    x = std::clamp(x, 0, sw - 1);  // clamped at the picture's border, like a GPU sampler
    y = std::clamp(y, 0, sh - 1);
    return static_cast<const std::uint32_t*>(static_cast<const void*>(
        static_cast<const std::uint8_t*>(source->pixels) + y * source->pitch))[x];
  };
  // Output pixels per source pixel across each pair of edges, for the quad's own anti-aliasing.
  const double acrossU = std::fabs(det) / std::max(1e-9, static_cast<double>(ev.Length()));
  const double acrossV = std::fabs(det) / std::max(1e-9, static_cast<double>(eu.Length()));
  for (int j = 0; j < clipped.h; ++j) {
    for (int i = 0; i < clipped.w; ++i) {
      const double qx = clipped.x + i + 0.5 - p[0].x, qy = clipped.y + j + 0.5 - p[0].y;
      const double u = ia * qx + ib * qy, v = ic * qx + id * qy;  // source pixels
      // Distance inside the quad's nearest edge, in output pixels: edge coverage.
      const double inside = std::min(std::min(u, sw - u) * acrossU, std::min(v, sh - v) * acrossV);
      // A centre right on the edge counts half. With a left edge at 10.3, pixel 10 has its centre
      // 0.2 inside and gets 0.7, the share really covered.
      const double coverage = std::clamp(0.5 + inside, 0.0, 1.0);
      if (coverage <= 0) continue;
      // Bilinear between the four nearest texel centres.
      const double su = u - 0.5, sv = v - 0.5;
      // Texel centres lie at halves: u = 1.0 gives su = 0.5, so texels 0 and 1 weigh the same. At
      // u = 0.2 the floor is -1, which texel() clamps to 0.
      const double fu = std::floor(su), fv = std::floor(sv);
      const int tu = static_cast<int>(fu), tv = static_cast<int>(fv);
      const double wu = su - fu, wv = sv - fv;
      const std::uint32_t s[4] = {texel(tu, tv), texel(tu + 1, tv), texel(tu, tv + 1),
                                  texel(tu + 1, tv + 1)};
      const double w[4] = {(1 - wu) * (1 - wv), wu * (1 - wv), (1 - wu) * wv, wu * wv};
      // Weighted by alpha, so transparent texels lend no colour.
      double a = 0, r = 0, g = 0, b = 0;
      for (int k = 0; k < 4; ++k) {
        const double ak = (s[k] >> 24) * w[k];
        a += ak;
        r += ak * ((s[k] >> 16) & 0xFF);
        g += ak * ((s[k] >> 8) & 0xFF);
        b += ak * (s[k] & 0xFF);
      }
      if (a <= 0) continue;
      const auto channel = [](double v, std::uint8_t t) {
        return static_cast<std::uint32_t>(std::clamp(v * t / 255.0 + 0.5, 0.0, 255.0));
      };
      // Coverage scales alpha alone, as the output is straight alpha; dividing by a undoes the
      // weighting. Half opaque red and half transparent gives alpha 128 and still full red.
      const std::uint32_t oa = channel(a * coverage, tint.a);
      out[static_cast<std::size_t>(j) * clipped.w + i] =
          (oa << 24) | (channel(r / a, tint.r) << 16) | (channel(g / a, tint.g) << 8) |
          channel(b / a, tint.b);
    }
  }
  return clipped;
}

}  // namespace engine
