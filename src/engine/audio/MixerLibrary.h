// SDL_mixer's functions, from the library loaded at run time on first use:
// the mixer and its decoders bring in some forty libraries (~5 ms to load),
// which a program loading them at start would make its first frame wait for.
// Once loaded it stays loaded for the rest of the run.
#pragma once

#include <SDL_mixer.h>

namespace engine {

class MixerLibrary {
 public:
  // The functions, or nullptr (logged once) when the library cannot be
  // loaded. Safe from any thread: the first call loads, others wait for it.
  static const MixerLibrary* Get();

  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;

 private:
  MixerLibrary() = default;
  bool load_();
};

}  // namespace engine
