#include "engine/audio/AudioClip.h"

#include <cmath>
#include <utility>

#include "engine/audio/MixerLibrary.h"

namespace engine {

AudioClip::AudioClip(std::string name, double length_seconds, Mix_Chunk* chunk)
    : name_(std::move(name)),
      length_(std::isfinite(length_seconds) && length_seconds > 0.0 ? length_seconds : 0.0),
      chunk_(chunk) {}

AudioClip::~AudioClip() {
  // Freeing halts any mixer channel still playing these samples first. Only a
  // loaded mixer makes chunks.
  if (chunk_) MixerLibrary::Get()->FreeChunk(chunk_);
}

}  // namespace engine
