// Where game code finds the sound device: the one the application installed, or a silent one.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class AudioDevice;

class Audio {
 public:
  // The installed device; a process-wide silent device when none is installed.
  static AudioDevice& Device();
  // Makes `device` current; the caller keeps ownership and must uninstall (nullptr) before
  // destroying it.
  static void Install(AudioDevice* device);
  static bool IsInstalled();

  // The device an application run should use: the silent one when `headless`, otherwise the
  // SDL2_mixer output, falling back to the silent device (with a log line) when it cannot open,
  // or at once, without starting SDL's audio, when the machine has no sound device or server
  // (SoundOutputProbe) and no driver is named.
  // `driver` names an SDL audio driver, empty for SDL's choice.
  static std::unique_ptr<AudioDevice> OpenDevice(bool headless, std::string_view driver = {});
};

}  // namespace engine
