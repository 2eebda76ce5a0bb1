/*
 * Imitates a sound output with a clock that moves only in Advance. The channels share ownership of
 * that clock, so they see each step at once and may outlive the device.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/SilentAudioChannel.h"
#include "engine/log/Log.h"

namespace engine {

SilentAudioDevice::SilentAudioDevice() : clock_(std::make_shared<double>(0.0)) {}

std::shared_ptr<AudioClip> SilentAudioDevice::LoadClip(const std::filesystem::path& file) {
  std::string error;
  const auto length = AudioFileInfo::ReadLength(file, &error);
  if (!length) {
    Log::Warning("Audio: cannot load clip " + file.string() + ": " + error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(file.stem().string(), *length);
}

std::unique_ptr<AudioChannel> SilentAudioDevice::CreateChannel() {
  return std::make_unique<SilentAudioChannel>(clock_);
}

void SilentAudioDevice::Advance(double seconds) {
  // A single NaN or infinite step would spoil the clock for good, and a negative one would turn it
  // back.
  if (std::isfinite(seconds) && seconds > 0.0) *clock_ += seconds;
}

}  // namespace engine
