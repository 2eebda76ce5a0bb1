#include "engine/audio/MixerAudioChannel.h"

#include <SDL_mixer.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {

MixerAudioChannel::MixerAudioChannel(std::shared_ptr<MixerChannelPool> pool, int index)
    : pool_(std::move(pool)), index_(index) {}

MixerAudioChannel::~MixerAudioChannel() {
  if (!pool_->open) return;
  Mix_HaltChannel(index_);
  pool_->taken[static_cast<std::size_t>(index_)] = false;
}

void MixerAudioChannel::start(const AudioClip& clip, bool loop) {
  if (!pool_->open || !clip.Chunk()) return;  // a clip without samples plays nothing
  if (Mix_PlayChannel(index_, clip.Chunk(), loop ? -1 : 0) < 0)
    Log::Warning("Audio: cannot play " + clip.Name() + ": " + Mix_GetError());
}

void MixerAudioChannel::halt() {
  if (pool_->open) Mix_HaltChannel(index_);
}

bool MixerAudioChannel::sounding() const { return pool_->open && Mix_Playing(index_) != 0; }

void MixerAudioChannel::applyLevel(float level) {
  if (pool_->open) Mix_Volume(index_, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

}  // namespace engine
