#include "engine/render/SpriteCache.h"

#include <SDL.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/render/ImageLibrary.h"
#include "engine/resources/Resources.h"

namespace engine {

SpriteCache::~SpriteCache() {
  for (auto& [name, sprite] : sprites_) {
    if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    if (sprite.pixels) SDL_FreeSurface(sprite.pixels);
  }
}

const SpriteCache::Sprite* SpriteCache::Get(std::string_view name) {
  scratch_.assign(name);
  auto it = sprites_.find(scratch_);
  if (it == sprites_.end()) it = sprites_.emplace(scratch_, load_(scratch_)).first;
  return it->second.texture ? &it->second : nullptr;
}

SpriteCache::Sprite SpriteCache::load_(const std::string& name) {
  std::error_code ec;
  const auto usable = [&](const std::optional<std::filesystem::path>& f) {
    return f && std::filesystem::is_regular_file(*f, ec);
  };
  std::optional<std::filesystem::path> file;
  if (std::filesystem::path(name).extension().empty()) file = Resources::Resolve(name + ".png");
  if (!usable(file)) file = Resources::Resolve(name);
  if (!usable(file)) {
    Log::Warning("Picture not found: " + name);
    return {};
  }
  const ImageLibrary* images = ImageLibrary::Get();
  SDL_Surface* surface = images ? images->Load(file->string().c_str()) : nullptr;
  if (!surface) {
    Log::Warning("Picture cannot be read: " + name + " (" +
                 (images ? IMG_GetError() : "no PNG reader") + ")");
    return {};
  }
  Sprite sprite;
  sprite.width = surface->w;
  sprite.height = surface->h;
  sprite.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (keepPixels && sprite.texture)
    sprite.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!sprite.texture) {
    Log::Warning("Picture texture failed: " + name + " (" + SDL_GetError() + ")");
    return {};
  }
  SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
  return sprite;
}

}  // namespace engine
