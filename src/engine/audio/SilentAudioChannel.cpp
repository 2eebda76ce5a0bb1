/*
 * Tells whether a clip would still be sounding by comparing the shared clock with the start time,
 * so nothing needs updating as time passes.
 */
#include "engine/audio/SilentAudioChannel.h"

#include <utility>

#include "engine/audio/AudioClip.h"

namespace engine {

SilentAudioChannel::SilentAudioChannel(std::shared_ptr<const double> clock)
    : clock_(std::move(clock)) {}

void SilentAudioChannel::start(const AudioClip& clip, bool loop) {
  started_ = true;
  looping_ = loop;
  startTime_ = *clock_;
  length_ = clip.Length();
}

void SilentAudioChannel::halt() { started_ = false; }

bool SilentAudioChannel::sounding() const {
  if (!started_) return false;
  if (looping_) return true;
  // A 2 second clip started at 10.0 stops counting as playing once the clock reaches 12.0.
  return *clock_ - startTime_ < length_;
}

}  // namespace engine
