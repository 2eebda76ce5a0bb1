/*
 * Keeps one process-wide pointer to the current sound device and falls back to a silent one, so
 * callers of Device() need no null check. OpenDevice only creates a device; the caller owns it and
 * passes it to Install.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/SoundOutputProbe.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
AudioDevice* gInstalled = nullptr;

// Built on first use and kept until the process exits.
SilentAudioDevice& fallback() {
  static SilentAudioDevice device;
  return device;
}
}  // namespace

AudioDevice& Audio::Device() { return gInstalled ? *gInstalled : fallback(); }

void Audio::Install(AudioDevice* device) { gInstalled = device; }

bool Audio::IsInstalled() { return gInstalled != nullptr; }

// Never returns null. A named driver such as "dummy" skips the probe and goes straight to the
// mixer.
std::unique_ptr<AudioDevice> Audio::OpenDevice(bool headless, std::string_view driver) {
  if (!headless) {
    // With no device or server to play on, SDL's audio is not started at all.
    if (driver.empty() && !SoundOutputProbe::MayExist(SoundOutputProbe::FromEnvironment())) {
      Log::Warning("Audio: no sound device or sound server, continuing silently");
      return std::make_unique<SilentAudioDevice>();
    }
    if (auto mixer = MixerAudioDevice::Open(driver)) return mixer;
    Log::Warning("Audio: no sound output, continuing silently");
  }
  return std::make_unique<SilentAudioDevice>();
}

}  // namespace engine
