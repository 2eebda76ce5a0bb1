// The sound device for headless runs and tests: plays nothing, but its channels report "playing"
// for each clip's length in game time, which the frame loop feeds in through Advance().
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SilentAudioDevice : public AudioDevice {
 public:
  SilentAudioDevice();

  std::string_view Name() const override { return "silent"; }
  // Reads the length from the file's headers; no samples are decoded.
  std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file) override;
  std::unique_ptr<AudioChannel> CreateChannel() override;
  // Negative and non-finite steps are ignored.
  void Advance(double seconds) override;

  // Game time since the device was made, in seconds.
  double Now() const { return *clock_; }

 private:
  std::shared_ptr<double> clock_;
};

}  // namespace engine
