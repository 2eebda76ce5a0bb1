/*
 * Keeps one entry per requested name, failures included, so a repeated lookup is a map search
 * plus, for absolute paths, a check of the file. Get fills a new name through load_, which picks
 * the file, and loadFile_, which decodes it and makes the texture. A null texture marks an entry
 * that draws nothing. Each entry owns its texture, so release_ has to run before an entry is
 * overwritten.
 */
#include "engine/render/SpriteCache.h"

#include <SDL.h>

#include <filesystem>
#include <optional>

#include "engine/log/Log.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/TexturePixels.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

struct FileStamp {
  std::filesystem::file_time_type modified{};
  std::uintmax_t bytes = 0;
};

// The file's time and size, or nullopt when there is no regular file.
std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  FileStamp stamp{std::filesystem::last_write_time(file, ec), std::filesystem::file_size(file, ec)};
  if (ec) return std::nullopt;
  return stamp;
}

}  // namespace

SpriteCache::~SpriteCache() {
  // SDL destroys a renderer's textures along with it, so the cache has to go before its renderer.
  for (auto& [name, sprite] : sprites_) release_(sprite);
}

void SpriteCache::release_(Sprite& sprite) {
  if (sprite.texture) SDL_DestroyTexture(sprite.texture);
  sprite = {};
}

const SpriteCache::Sprite* SpriteCache::Get(std::string_view name) {
  scratch_.assign(name);
  auto it = sprites_.find(scratch_);
  if (it == sprites_.end()) {
    it = sprites_.emplace(scratch_, load_(scratch_)).first;
  } else if (!scratch_.empty() && scratch_.front() == '/') {
    // A file outside the assets may be rewritten (a new capture) or removed.
    const std::optional<FileStamp> now = stampOf(scratch_);
    Sprite& cached = it->second;
    // Any difference counts, so a file replaced by an older one is loaded too. A broken file left
    // as it was has `found` set and an equal stamp, so it is not read or reported again.
    const bool changed =
        now ? (!cached.found || now->modified != cached.modified || now->bytes != cached.bytes)
            : cached.found;
    if (changed) {
      release_(cached);
      if (now) cached = loadFile_(scratch_, scratch_);
    }
  }
  return it->second.texture ? &it->second : nullptr;
}

SpriteCache::Sprite SpriteCache::load_(const std::string& name) {
  std::error_code ec;
  const auto usable = [&](const std::optional<std::filesystem::path>& f) {
    return f && std::filesystem::is_regular_file(*f, ec);
  };
  std::optional<std::filesystem::path> file;
  if (!name.empty() && name.front() == '/') {
    file = name;
  } else {
    // "hero" is looked up as "hero.png", then as "hero"; "hero.v2" already has an extension and is
    // tried only as it stands.
    if (std::filesystem::path(name).extension().empty()) file = Resources::Resolve(name + ".png");
    if (!usable(file)) file = Resources::Resolve(name);
  }
  if (!usable(file)) {
    Log::Warning("Picture not found: " + name);
    return {};
  }
  return loadFile_(*file, name);
}

SpriteCache::Sprite SpriteCache::loadFile_(const std::filesystem::path& file,
                                           const std::string& name) {
  Sprite sprite;
  // Stamped before the read: if the file is rewritten in between, the next Get of an absolute path
  // sees a newer stamp and loads it again.
  if (const std::optional<FileStamp> stamp = stampOf(file)) {
    sprite.modified = stamp->modified;
    sprite.bytes = stamp->bytes;
    sprite.found = true;
  }
  const ImageLibrary* images = ImageLibrary::Get();
  SDL_Surface* surface = images ? images->Load(file.string().c_str()) : nullptr;
  if (!surface) {
    Log::Warning("Picture cannot be read: " + name + " (" +
                 (images ? IMG_GetError() : "no PNG reader") + ")");
    return sprite;
  }
  sprite.width = surface->w;
  sprite.height = surface->h;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  sprite.texture = argb ? TexturePixels::Create(renderer_, argb, readablePixels) : nullptr;
  // Without a conversion both pointers are the same surface, which must be freed only once. A
  // failed conversion leaves argb null, which SDL_FreeSurface ignores.
  if (argb != surface) SDL_FreeSurface(argb);
  SDL_FreeSurface(surface);
  if (!sprite.texture) {
    Log::Warning("Picture texture failed: " + name + " (" + SDL_GetError() + ")");
    return sprite;
  }
  sprite.readable = readablePixels;
  return sprite;
}

}  // namespace engine
