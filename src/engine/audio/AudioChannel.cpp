/*
 * Keeps the state shared by the back ends, namely clip, loop, volume and mute, and drives them
 * through their hooks.
 */
#include "engine/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace engine {

void AudioChannel::Play(std::shared_ptr<AudioClip> clip, bool loop) {
  if (!clip) {
    Stop();
    return;
  }
  // Halt before replacing clip_, which may be the last owner of the samples still sounding.
  halt();
  clip_ = std::move(clip);
  loop_ = loop;
  // Set before start, so that the first samples already have the right level.
  applyLevel(level());
  start(*clip_, loop_);
}

void AudioChannel::Stop() {
  halt();
  clip_.reset();
  loop_ = false;
}

bool AudioChannel::IsPlaying() const { return clip_ && sounding(); }

void AudioChannel::SetVolume(float volume) {
  // NaN is caught first because std::clamp would pass it through.
  const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (clamped == volume_) return;
  volume_ = clamped;
  applyLevel(level());
}

void AudioChannel::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  applyLevel(level());
}

}  // namespace engine
