// Textures that are the only copy of their pixels: on SDL's software
// renderer a texture is a plain surface, so one made with streaming access
// is read in place (for filtered drawing, or blended straight into the
// target) instead of a second copy of its pixels being kept beside it. On
// other renderers textures are static.
#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class TexturePixels {
 public:
  // A blended, linearly filtered texture holding the pixels of `surface`
  // (32-bit ARGB); readable through a TexturePixels when `readable`. Logs and
  // returns nullptr on failure.
  static SDL_Texture* Create(SDL_Renderer* renderer, SDL_Surface* surface, bool readable);
  // Bytes a texture of that size holds.
  static std::size_t BytesFor(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
  }

  // Reads a texture made readable by Create, for as long as this lives.
  explicit TexturePixels(SDL_Texture* texture);
  ~TexturePixels();
  TexturePixels(const TexturePixels&) = delete;
  TexturePixels& operator=(const TexturePixels&) = delete;

  // The texture's pixels (32-bit ARGB), or nullptr when it cannot be read.
  const std::uint32_t* pixels() const { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return pitch_; }  // bytes a row
  // The same as a surface (made on first use), or nullptr.
  const SDL_Surface* surface();

 private:
  SDL_Texture* texture_ = nullptr;
  const std::uint32_t* pixels_ = nullptr;
  int width_ = 0, height_ = 0, pitch_ = 0;
  SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
