/*
 * Loads SDL2_mixer at run time and fills a table of its functions, which the audio classes call
 * through Get().
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/render/RuntimeLibrary.h"

namespace engine {

const MixerLibrary* MixerLibrary::Get() {
  static MixerLibrary library;
  // Loading is tried once, on the first call; a failure is remembered too, so later calls return
  // null without another attempt.
  static const bool loaded = library.load_();
  return loaded ? &library : nullptr;
}

bool MixerLibrary::load_() {
  RuntimeLibrary library("Audio", RuntimeLibrary::SdlFile("SDL2_mixer"));
  if (!library.Open()) return false;
  library.Find(Init, "Mix_Init");
  library.Find(Quit, "Mix_Quit");
  library.Find(OpenAudio, "Mix_OpenAudio");
  library.Find(CloseAudio, "Mix_CloseAudio");
  library.Find(QuerySpec, "Mix_QuerySpec");
  library.Find(AllocateChannels, "Mix_AllocateChannels");
  library.Find(LoadWAV, "Mix_LoadWAV");
  library.Find(FreeChunk, "Mix_FreeChunk");
  library.Find(PlayChannel, "Mix_PlayChannel");
  library.Find(HaltChannel, "Mix_HaltChannel");
  library.Find(Playing, "Mix_Playing");
  library.Find(Volume, "Mix_Volume");
  return library.Complete();
}

}  // namespace engine
