/*
 * Fills a table of pointers to SDL_mixer's functions, through which the audio code calls the
 * mixer. Loading is all or nothing: a caller gets the complete table or a null pointer.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL.h>

#include <string>
#include <type_traits>

#include "engine/log/Log.h"

namespace engine {

namespace {

#if defined(_WIN32)
constexpr const char* cFile = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* cFile = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* cFile = "libSDL2_mixer-2.0.so.0";
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
  static MixerLibrary library;
  // The result is kept along with the table, so a failed load is not tried again in this run.
  static const bool loaded = library.load_();
  return loaded ? &library : nullptr;
}

bool MixerLibrary::load_() {
  void* handle = SDL_LoadObject(cFile);
  if (!handle) {
    Log::Warning(std::string("Audio: cannot load ") + cFile + ": " + SDL_GetError());
    return false;
  }
  std::string missing;
  // Takes the pointer type from the member being filled, and gathers the missing names so that one
  // log line can list them all.
  const auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
        SDL_LoadFunction(handle, name));
    if (!function) missing += std::string(missing.empty() ? "" : ", ") + name;
  };
  find(Init, "Mix_Init");
  find(Quit, "Mix_Quit");
  find(OpenAudio, "Mix_OpenAudio");
  find(CloseAudio, "Mix_CloseAudio");
  find(QuerySpec, "Mix_QuerySpec");
  find(AllocateChannels, "Mix_AllocateChannels");
  find(LoadWAV, "Mix_LoadWAV");
  find(FreeChunk, "Mix_FreeChunk");
  find(PlayChannel, "Mix_PlayChannel");
  find(HaltChannel, "Mix_HaltChannel");
  find(Playing, "Mix_Playing");
  find(Volume, "Mix_Volume");
  if (!missing.empty()) {
    Log::Warning(std::string("Audio: ") + cFile + " lacks " + missing);
    // Pointers already found are dead after this, but Get never hands out the table once loading
    // has failed.
    SDL_UnloadObject(handle);
    return false;
  }
  return true;
}

}  // namespace engine
