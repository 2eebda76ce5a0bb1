/*
 * Uploads a surface into an SDL texture and later reads the texture's own pixels back. Create
 * gives a readable texture streaming access in ARGB8888, and the constructor accepts only that
 * pair, so the two must stay in step. The lock lasts as long as the object, and the surface wraps
 * the locked memory without copying it.
 */
#include "engine/render/TexturePixels.h"

#include <SDL.h>

#include <string>

#include "engine/log/Log.h"

namespace engine {

SDL_Texture* TexturePixels::Create(SDL_Renderer* renderer, SDL_Surface* surface, bool readable) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(
      renderer, SDL_PIXELFORMAT_ARGB8888,
      readable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
  if (!texture) {
    Log::Error(std::string("Texture failed: ") + SDL_GetError());
    return nullptr;
  }
  if (SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
    Log::Error(std::string("Texture upload failed: ") + SDL_GetError());
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

// The software renderer's lock hands out its own surface's pixels, with
// their contents: what was uploaded is what is read.
TexturePixels::TexturePixels(SDL_Texture* texture) {
  if (!texture) return;
  int access = 0, w = 0, h = 0;
  Uint32 format = 0;
  // SDL locks only streaming textures; anything else leaves the members at their defaults, so
  // pixels() and surface() return nullptr.
  if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ARGB8888)
    return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  // Set only once the lock has succeeded, because the destructor unlocks whatever texture_ holds.
  texture_ = texture;
  pixels_ = static_cast<const std::uint32_t*>(pixels);
  width_ = w;
  height_ = h;
  pitch_ = pitch;
}

TexturePixels::~TexturePixels() {
  // The surface borrows the locked pixels, so it is freed before the unlock; SDL leaves borrowed
  // pixels alone.
  if (surface_) SDL_FreeSurface(surface_);
  if (texture_) SDL_UnlockTexture(texture_);
}

const SDL_Surface* TexturePixels::surface() {
  if (!surface_ && pixels_)
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels_), width_,
                                                  height_, 32, pitch_, SDL_PIXELFORMAT_ARGB8888);
  return surface_;
}

}  // namespace engine
