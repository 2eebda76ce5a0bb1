/*
 * Drives one numbered SDL_mixer channel for the base class's playback hooks. Each call into the
 * mixer first checks the shared pool's open flag, which the device clears on closing, so a handle
 * that outlives its device does nothing.
 */
#include "engine/audio/MixerAudioChannel.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Channels exist only on an open device, so the library is loaded.
const MixerLibrary& mixer() { return *MixerLibrary::Get(); }
}  // namespace

MixerAudioChannel::MixerAudioChannel(std::shared_ptr<MixerChannelPool> pool, int index)
    : pool_(std::move(pool)), index_(index) {}

MixerAudioChannel::~MixerAudioChannel() {
  if (!pool_->open) return;
  mixer().HaltChannel(index_);
  // Frees the number for the device's next CreateChannel.
  pool_->taken[static_cast<std::size_t>(index_)] = false;
}

void MixerAudioChannel::start(const AudioClip& clip, bool loop) {
  if (!pool_->open || !clip.Chunk()) return;  // a clip without samples plays nothing
  // Must come before PlayChannel, as a parked sound thread would not play the clip.
  if (pool_->wake) pool_->wake();
  if (mixer().PlayChannel(index_, clip.Chunk(), loop ? -1 : 0) < 0)
    Log::Warning("Audio: cannot play " + clip.Name() + ": " + Mix_GetError());
}

void MixerAudioChannel::halt() {
  if (pool_->open) mixer().HaltChannel(index_);
}

bool MixerAudioChannel::sounding() const { return pool_->open && mixer().Playing(index_) != 0; }

void MixerAudioChannel::applyLevel(float level) {
  // A level of 0.5 becomes 64 of the mixer's 128 steps.
  if (pool_->open) mixer().Volume(index_, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

}  // namespace engine
