/*
 * Fills a box of output pixels by mapping each pixel's centre back into the source picture and
 * blending the four texels around it. Resample inverts the quad's edge vectors, clips its bounding
 * box to the bounds and zeroes the output. A quad that is neither turned nor mirrored goes to
 * resampleUpright, which prepares columns and rows separately through taps; other quads are mapped
 * pixel by pixel in double precision. Both paths weight colour by alpha and fade the quad's edges
 * by coverage, and pixels they skip stay transparent.
 */
#include "engine/render/TextureResampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The pitch counts bytes, so the row is found on a byte pointer before x counts whole texels.
std::uint32_t texelAt(const SDL_Surface* source, int x, int y) {
  return static_cast<const std::uint32_t*>(static_cast<const void*>(
      static_cast<const std::uint8_t*>(source->pixels) + y * source->pitch))[x];
}

// Where one output column (or row) samples an upright scaled picture: the
// two texels either side, the weight of the second, and the edge coverage.
struct Tap {
  // Both indices are already clamped to the picture, so they can be used directly; the first
  // texel's weight is 1 - weight.
  int first, second;
  float weight, coverage;
};

// With origin 10, scale 2 and size 4, output pixel 11 has its centre at 11.5, so u = 0.75 and su =
// 0.25: texels 0 and 1, the second weighing 0.25. Pixel 10 gives su = -0.25 and t = -1, and both
// indices clamp to texel 0.
void taps(int out_start, int count, double origin, double scale, int size, std::vector<Tap>& out) {
  out.resize(static_cast<std::size_t>(count));
  const double across = std::fabs(scale);  // output pixels per source pixel
  for (int i = 0; i < count; ++i) {
    const double u = (out_start + i + 0.5 - origin) / scale;  // source pixels
    // Distance to the nearer edge in output pixels, negative outside the picture. A centre exactly
    // on the edge gets coverage 0.5, and one half a pixel or more inside gets 1.
    const double inside = std::min(u, size - u) * across;
    const double su = u - 0.5, fu = std::floor(su);
    const int t = static_cast<int>(fu);
    out[static_cast<std::size_t>(i)] = {std::clamp(t, 0, size - 1), std::clamp(t + 1, 0, size - 1),
                                        static_cast<float>(su - fu),
                                        static_cast<float>(std::clamp(0.5 + inside, 0.0, 1.0))};
  }
}

// The upright case (a scaled text or picture): the taps of each column and
// row are worked out once, and the samples in single precision.
SDL_Rect resampleUpright(const SDL_Surface* source, const Vec2 (&p)[4], const SDL_Rect& clipped,
                         SDL_Color tint, std::vector<std::uint32_t>& out) {
  // Kept per thread so their memory is reused between calls; taps resizes them and overwrites each
  // entry.
  thread_local std::vector<Tap> columns, rows;
  taps(clipped.x, clipped.w, p[0].x, (p[1].x - p[0].x) / source->w, source->w, columns);
  taps(clipped.y, clipped.h, p[0].y, (p[3].y - p[0].y) / source->h, source->h, rows);
  const float ta = tint.a / 255.0f, tr = tint.r / 255.0f, tg = tint.g / 255.0f,
              tb = tint.b / 255.0f;
  const auto channel = [](float v) {
    // The cast truncates, so the added half rounds to nearest: 63.75 becomes 64.
    return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
  };
  for (int j = 0; j < clipped.h; ++j) {
    const Tap& row = rows[static_cast<std::size_t>(j)];
    if (row.coverage <= 0) continue;
    const auto* top = static_cast<const std::uint32_t*>(static_cast<const void*>(
        static_cast<const std::uint8_t*>(source->pixels) + row.first * source->pitch));
    const auto* bottom = static_cast<const std::uint32_t*>(static_cast<const void*>(
        static_cast<const std::uint8_t*>(source->pixels) + row.second * source->pitch));
    std::uint32_t* line = out.data() + static_cast<std::size_t>(j) * clipped.w;
    const float wv = row.weight;
    for (int i = 0; i < clipped.w; ++i) {
      const Tap& col = columns[static_cast<std::size_t>(i)];
      // The nearer of the two edges decides, as in the general path, so corners are not faded
      // twice.
      const float coverage = std::min(col.coverage, row.coverage);
      if (coverage <= 0) continue;
      const std::uint32_t s[4] = {top[col.first], top[col.second], bottom[col.first],
                                  bottom[col.second]};
      if ((s[0] | s[1] | s[2] | s[3]) >> 24 == 0) continue;  // all transparent
      const float wu = col.weight;
      // Same order as s: top pair, then bottom pair. For wu = 0.25 and wv = 0.5 the weights are
      // 0.375, 0.125, 0.375 and 0.125, which add up to 1.
      const float w[4] = {(1 - wu) * (1 - wv), wu * (1 - wv), (1 - wu) * wv, wu * wv};
      // Weighted by alpha, so transparent texels lend no colour.
      float a = 0, r = 0, g = 0, b = 0;
      for (int k = 0; k < 4; ++k) {
        const float ak = static_cast<float>(s[k] >> 24) * w[k];
        a += ak;
        r += ak * static_cast<float>((s[k] >> 16) & 0xFF);
        g += ak * static_cast<float>((s[k] >> 8) & 0xFF);
        b += ak * static_cast<float>(s[k] & 0xFF);
      }
      // An opaque texel can still have weight 0, so the sum is tested again before dividing by it.
      if (a <= 0) continue;
      // Dividing by the summed alpha undoes the weighting: one opaque red texel of weight 0.25
      // among transparent ones gives a = 63.75 but still red 255.
      const float inv = 1.0f / a;
      // Coverage scales alpha alone, because the output is straight alpha and its colour must not
      // darken at the edges.
      line[i] = (channel(a * coverage * ta) << 24) | (channel(r * inv * tr) << 16) |
                (channel(g * inv * tg) << 8) | channel(b * inv * tb);
    }
  }
  return clipped;
}

}  // namespace

SDL_Rect TextureResampler::Resample(const SDL_Surface* source, const Vec2 (&p)[4], SDL_Rect bounds,
                                    SDL_Color tint, std::vector<std::uint32_t>& out) {
  // Cleared first, so an early return leaves no pixels of an earlier call behind.
  out.clear();
  if (!source || source->w <= 0 || source->h <= 0 || source->format->BytesPerPixel != 4) return {};
  const int sw = source->w, sh = source->h;
  // Output = p0 + u·eu + v·ev, with u, v in source pixels.
  const Vec2 eu = (p[1] - p[0]) / static_cast<float>(sw),
             ev = (p[3] - p[0]) / static_cast<float>(sh);
  const double det = static_cast<double>(eu.x) * ev.y - static_cast<double>(eu.y) * ev.x;
  // The edge vectors are parallel or have no length, so the quad has no area and the map cannot be
  // inverted.
  if (std::fabs(det) < 1e-12) return {};
  // Inverse of the matrix with columns eu and ev. For a quarter turn, eu = (0, 1) and ev = (-1,
  // 0), det is 1, giving u = qy and v = -qx.
  const double ia = ev.y / det, ib = -ev.x / det, ic = -eu.y / det, id = eu.x / det;

  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& c : p) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  // Rounded outwards so partly covered pixels are included: x from 2.3 to 5.1 gives box.x = 2 and
  // box.w = 4.
  SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
  box.w = static_cast<int>(std::ceil(x1)) - box.x;
  box.h = static_cast<int>(std::ceil(y1)) - box.y;
  SDL_Rect clipped;
  if (!SDL_IntersectRect(&box, &bounds, &clipped)) return {};
  out.assign(static_cast<std::size_t>(clipped.w) * clipped.h, 0);
  // Mirrored quads fail the last two tests and take the general path.
  const bool upright = p[0].y == p[1].y && p[0].x == p[3].x && p[1].x > p[0].x && p[3].y > p[0].y;
  if (upright) return resampleUpright(source, p, clipped, tint, out);

  const auto texel = [&](int x, int y) -> std::uint32_t {
    // Clamped at the picture's border, like a GPU sampler.
    return texelAt(source, std::clamp(x, 0, sw - 1), std::clamp(y, 0, sh - 1));
  };
  // Output pixels per source pixel across each pair of edges, for the quad's own anti-aliasing.
  const double acrossU = std::fabs(det) / std::max(1e-9, static_cast<double>(ev.Length()));
  // The determinant divided by one edge vector's length is the distance between the edges parallel
  // to it, per source pixel. With eu = (2, 0) and ev = (0, 1), acrossU is 2 and acrossV is 1; on a
  // sheared quad this stays the perpendicular distance.
  const double acrossV = std::fabs(det) / std::max(1e-9, static_cast<double>(eu.Length()));
  for (int j = 0; j < clipped.h; ++j) {
    for (int i = 0; i < clipped.w; ++i) {
      const double qx = clipped.x + i + 0.5 - p[0].x, qy = clipped.y + j + 0.5 - p[0].y;
      const double u = ia * qx + ib * qy, v = ic * qx + id * qy;  // source pixels
      // Distance inside the quad's nearest edge, in output pixels: edge coverage.
      const double inside = std::min(std::min(u, sw - u) * acrossU, std::min(v, sh - v) * acrossV);
      const double coverage = std::clamp(0.5 + inside, 0.0, 1.0);
      if (coverage <= 0) continue;
      // Bilinear between the four nearest texel centres.
      const double su = u - 0.5, sv = v - 0.5;
      // Floor rather than a plain cast: su = -0.25 must give texel -1 with weight 0.75, where
      // truncation would give texel 0 and a negative weight.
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
      const std::uint32_t oa = channel(a * coverage, tint.a);
      out[static_cast<std::size_t>(j) * clipped.w + i] =
          (oa << 24) | (channel(r / a, tint.r) << 16) | (channel(g / a, tint.g) << 8) |
          channel(b / a, tint.b);
    }
  }
  return clipped;
}

}  // namespace engine
