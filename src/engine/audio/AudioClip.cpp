#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, double length_seconds, Mix_Chunk* chunk)
    : name_(std::move(name)),
      length_(std::isfinite(length_seconds) && length_seconds > 0.0 ? length_seconds : 0.0),
      chunk_(chunk) {}

AudioClip::~AudioClip() {
  // Mix_FreeChunk halts any mixer channel still playing these samples before freeing them.
  if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace engine
