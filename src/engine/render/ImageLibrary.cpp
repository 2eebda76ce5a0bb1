/*
 * Loads the SDL_image library once per run and hands out its two functions, or null if anything is
 * missing.
 */
#include "engine/render/ImageLibrary.h"

#include <SDL.h>

#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

#if defined(_WIN32)
constexpr const char* cFile = "SDL2_image.dll";
#elif defined(__APPLE__)
constexpr const char* cFile = "libSDL2_image-2.0.0.dylib";
#else
constexpr const char* cFile = "libSDL2_image-2.0.so.0";
#endif

}  // namespace

const ImageLibrary* ImageLibrary::Get() {
  static ImageLibrary library;
  // Initialisation of a static local runs once even with several threads, and its result is kept,
  // so a failed load is not retried.
  static const bool loaded = library.load_();
  return loaded ? &library : nullptr;
}

bool ImageLibrary::load_() {
  void* handle = SDL_LoadObject(cFile);
  if (!handle) {
    Log::Warning(std::string("Pictures: cannot load ") + cFile + ": " + SDL_GetError());
    return false;
  }
  Load = reinterpret_cast<decltype(Load)>(SDL_LoadFunction(handle, "IMG_Load"));
  SavePNG = reinterpret_cast<decltype(SavePNG)>(SDL_LoadFunction(handle, "IMG_SavePNG"));
  // Both functions are required; after unloading, Get returns null, so callers don't reach the
  // stale pointers.
  if (!Load || !SavePNG) {
    Log::Warning(std::string("Pictures: ") + cFile + " lacks IMG_Load or IMG_SavePNG");
    SDL_UnloadObject(handle);
    return false;
  }
  return true;
}

}  // namespace engine
