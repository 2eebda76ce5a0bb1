// A channel of the silent device: makes no sound but reports "playing" for the clip's length,
// measured on the device's game-time clock.
#pragma once

#include <memory>

#include "engine/audio/AudioChannel.h"

namespace engine {

class SilentAudioChannel : public AudioChannel {
 public:
  // `clock` is the device's game time in seconds; the channel only reads it.
  explicit SilentAudioChannel(std::shared_ptr<const double> clock);

  // The output level the channel would play at (0 when muted), for tests and the headless state.
  float Level() const { return level_; }

 protected:
  void start(const AudioClip& clip, bool loop) override;
  void halt() override;
  bool sounding() const override;
  void applyLevel(float level) override { level_ = level; }

 private:
  std::shared_ptr<const double> clock_;
  bool started_ = false;
  bool looping_ = false;
  double startTime_ = 0.0;  // seconds on the clock
  double length_ = 0.0;     // seconds
  float level_ = 1.0f;
};

}  // namespace engine
