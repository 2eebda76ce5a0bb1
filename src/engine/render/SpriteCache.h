// Picture textures loaded once per renderer from PNG files under the asset
// root, or from an absolute path (a capture of the game's), which is loaded
// again whenever the file changes. A missing or broken file is reported once
// and then draws nothing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SpriteCache {
 public:
  struct Sprite {
    SDL_Texture* texture = nullptr;
    bool readable = false;  // its pixels can be read back (TexturePixels)
    int width = 0, height = 0;
    // The file's time and size when it was read (for files outside the assets).
    std::filesystem::file_time_type modified{};
    std::uintmax_t bytes = 0;
    bool found = false;
  };

  explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The picture `name` (a safe relative name under the asset root, where
  // ".png" is tried when it has no extension, or an absolute path), or
  // nullptr when it cannot be loaded.
  const Sprite* Get(std::string_view name);

  // Make textures whose pixels can be read back (see TextCache::readablePixels).
  bool readablePixels = false;

 private:
  Sprite load_(const std::string& name);
  Sprite loadFile_(const std::filesystem::path& file, const std::string& name);
  static void release_(Sprite& sprite);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Sprite> sprites_;
  std::string scratch_;
};

}  // namespace engine
