// Picture textures loaded once per renderer from PNG files under the asset
// root. A missing or broken file is reported once and then draws nothing.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class SpriteCache {
 public:
  struct Sprite {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // 32-bit ARGB copy, when kept
    int width = 0, height = 0;
  };

  explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The picture `name` (a safe relative name; ".png" is tried when it has no
  // extension), or nullptr when it cannot be loaded.
  const Sprite* Get(std::string_view name);

  // Keep each picture's pixels in memory too (see TextCache::keepPixels).
  bool keepPixels = false;

 private:
  Sprite load_(const std::string& name);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Sprite> sprites_;
  std::string scratch_;
};

}  // namespace engine
