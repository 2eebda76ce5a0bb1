#include "engine/render/ShapeTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/TexturePixels.h"

namespace engine {

namespace {

std::size_t bytesOf(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

}  // namespace

ShapeTextures::ShapeTextures(SDL_Renderer* renderer, std::size_t budget_bytes)
    : renderer_(renderer), budget_(budget_bytes) {}

// Least recently used first, stopping at a mask of the current frame (all
// after it are newer) and never dropping the one just made.
void ShapeTextures::evict_() {
  while (lru_.size() > 1 && (bytes_ > budget_ || lru_.size() > cMaxEntries)) {
    Entry& oldest = lru_.back();
    if (framed_ && oldest.frame == frame_) break;
    bytes_ -= bytesOf(oldest.key.width, oldest.key.height);
    index_.erase(oldest.key);
    SDL_DestroyTexture(oldest.texture);
    lru_.pop_back();
  }
}

ShapeTextures::~ShapeTextures() {
  // The renderer must outlive this object, because SDL frees a renderer's textures along with it.
  for (Entry& e : lru_) SDL_DestroyTexture(e.texture);
}

// Each pixel's coverage from the distance of its centre to the outline. With
// round corners the distance is exact; elliptical ones use the implicit value
// over its gradient, within a small fraction of a pixel near the edge.
void ShapeTextures::Coverage(int width, int height, float rx, float ry,
                             std::vector<std::uint8_t>& out) {
  out.assign(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0);
  if (width <= 0 || height <= 0) return;
  const double hx = width * 0.5, hy = height * 0.5;
  const double a = std::clamp<double>(rx, 0.0, hx), b = std::clamp<double>(ry, 0.0, hy);
  for (int j = 0; j < height; ++j) {
    // Distances from the corner centres' box; only the corners curve.
    const double qy = std::fabs(j + 0.5 - hy) - (hy - b);
    for (int i = 0; i < width; ++i) {
      const double qx = std::fabs(i + 0.5 - hx) - (hx - a);
      double distance;  // outside positive, pixels
      // Beside a straight side the nearest edge is flat, so the larger overshoot is the distance.
      // This branch also keeps zero radii out of the divisions below.
      if (qx <= 0 || qy <= 0 || a <= 0 || b <= 0) {
        distance = std::max(qx - a, qy - b);
      } else if (std::fabs(a - b) < 1e-9) {
        distance = std::sqrt(qx * qx + qy * qy) - a;
      } else {
        const double f = qx * qx / (a * a) + qy * qy / (b * b) - 1.0;
        const double gx = 2 * qx / (a * a), gy = 2 * qy / (b * b);
        distance = f / std::sqrt(gx * gx + gy * gy);
      }
      // The edge is a one-pixel ramp. In a 4 × 4 circle the corner pixel has qx = qy = 1.5, so its
      // distance is 2.12 - 2 = 0.12, alpha is 0.38 and 97 is stored.
      const double alpha = std::clamp(0.5 - distance, 0.0, 1.0);
      out[static_cast<std::size_t>(j) * width + i] = static_cast<std::uint8_t>(alpha * 255.0 + 0.5);
    }
  }
}

SDL_Texture* ShapeTextures::RoundedRect(int width, int height, float rx, float ry, Color32 color) {
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
  const Key key{width, height, std::clamp(rx, 0.0f, width * 0.5f),
                std::clamp(ry, 0.0f, height * 0.5f), color};
  if (auto it = index_.find(key); it != index_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    it->second->frame = frame_;
    return it->second->texture;
  }
  Coverage(width, height, key.rx, key.ry, coverage_);
  pixels_.resize(coverage_.size());
  const std::uint32_t rgb =
      (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
  for (std::size_t i = 0; i < coverage_.size(); ++i)
    pixels_[i] = (static_cast<std::uint32_t>((coverage_[i] * color.a + 127) / 255) << 24) | rgb;
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = view ? TexturePixels::Create(renderer_, view, readablePixels) : nullptr;
  if (view) SDL_FreeSurface(view);
  if (!texture) {
    Log::Error(std::string("Shape texture failed: ") + SDL_GetError());
    return nullptr;
  }
  // Masks are sampled at whole pixels only.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  // The scratch pixels of a large mask are not kept for the next one.
  constexpr std::size_t kKeptScratch = 64 * 1024;
  if (coverage_.capacity() > kKeptScratch) {
    std::vector<std::uint8_t>().swap(coverage_);
    std::vector<std::uint32_t>().swap(pixels_);
  }
  ++created_;
  bytes_ += bytesOf(width, height);
  lru_.push_front({key, texture, frame_});
  index_[key] = lru_.begin();
  evict_();
  return texture;
}

}  // namespace engine
