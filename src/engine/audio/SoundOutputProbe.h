// Whether the machine may have a sound output at all, looked up without
// starting SDL's audio: an SDL audio driver asked for by name, a sound
// server's socket (PulseAudio, or PipeWire's), or an ALSA playback device.
// With none, the game plays silently without starting SDL's audio, whose
// ALSA back end would otherwise keep a thread waking ten times a second to
// look for a device that might be plugged in.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class SoundOutputProbe {
 public:
  // Where to look.
  struct Places {
    std::string requestedDriver;                       // SDL_AUDIODRIVER, empty when unset
    std::string pulseServer;                           // PULSE_SERVER, empty when unset
    std::filesystem::path runtimeDir;                  // XDG_RUNTIME_DIR, else /run/user/<uid>
    std::filesystem::path systemPulse = "/run/pulse";  // a system-wide PulseAudio
    std::filesystem::path devSnd = "/dev/snd";
  };
  // The places of this process's environment.
  static Places FromEnvironment();
  // Whether any of them shows a way to play sound.
  static bool MayExist(const Places& places);
};

}  // namespace engine
