// Anti-aliased masks (one colour, coverage in alpha) of ellipses and rounded
// rectangles at exact pixel sizes, cached per size: upright circles and small
// rounded rectangles draw as one, large rounded rectangles take their four
// corners from an ellipse. A software renderer blits these far faster than
// it fills the many small triangles of a curved outline. Their pixels keep
// to a byte budget, least recently used first, but never one the current
// frame uses.
#pragma once

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class ShapeTextures {
 public:
  // About what the most shape-laden screen holds (470 KiB at 972 x 1728).
  static constexpr std::size_t cDefaultBudgetBytes = std::size_t{512} << 10;
  static constexpr std::size_t cMaxEntries = 512;

  explicit ShapeTextures(SDL_Renderer* renderer, std::size_t budget_bytes = cDefaultBudgetBytes);
  ~ShapeTextures();
  ShapeTextures(const ShapeTextures&) = delete;
  ShapeTextures& operator=(const ShapeTextures&) = delete;

  // The mask of the ellipse filling a width × height pixel box, or nullptr.
  // Its pixels are `color` with the coverage times the colour's alpha.
  SDL_Texture* Ellipse(int width, int height, Color32 color = {}) {
    return RoundedRect(width, height, width * 0.5f, height * 0.5f, color);
  }
  // The mask of a width × height rounded rectangle with elliptical corners
  // of radii rx, ry (pixels, at most half the sides).
  SDL_Texture* RoundedRect(int width, int height, float rx, float ry, Color32 color = {});

  // Coverage (0..255) of each pixel of that box, row by row.
  static void Coverage(int width, int height, float rx, float ry, std::vector<std::uint8_t>& out);

  // Make masks whose pixels can be read back (see TextCache::readablePixels).
  bool readablePixels = false;

  // Starts a frame: masks used from now on stay until the next one.
  void BeginFrame() {
    ++frame_;
    framed_ = true;
  }

  std::size_t texturesCreated() const { return created_; }
  std::size_t size() const { return lru_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Key {
    int width, height;
    float rx, ry;
    Color32 color;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return (static_cast<std::size_t>(k.width) * 8191u + static_cast<std::size_t>(k.height)) *
                 131u +
             static_cast<std::size_t>(k.rx * 4) * 31u + static_cast<std::size_t>(k.ry * 4) +
             (static_cast<std::size_t>(k.color.r) << 40) +
             (static_cast<std::size_t>(k.color.g) << 48) +
             (static_cast<std::size_t>(k.color.b) << 56) +
             (static_cast<std::size_t>(k.color.a) << 32);
    }
  };
  struct Entry {
    Key key;
    SDL_Texture* texture;
    std::uint64_t frame;  // last used in
  };
  void evict_();

  SDL_Renderer* renderer_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::size_t created_ = 0;
  std::uint64_t frame_ = 0;
  bool framed_ = false;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  std::vector<std::uint8_t> coverage_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
