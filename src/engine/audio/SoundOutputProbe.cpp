/*
 * Decides from environment strings and file-system entries alone whether sound output is worth
 * trying. FromEnvironment gathers the places, and MayExist tests them, strings before files,
 * stopping at the first hit.
 */
#include "engine/audio/SoundOutputProbe.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

std::string envOr(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A failed lookup, such as in a directory that may not be read, counts as absent: the error_code
// overload returns false instead of throwing.
bool present(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::exists(p, ec);
}

// An ALSA playback device: pcmC<card>D<device>p.
bool hasPlaybackDevice(const std::filesystem::path& dev_snd) {
  std::error_code ec;
  // If the directory cannot be opened, the iterator equals the end and the loop body never runs.
  for (const auto& entry : std::filesystem::directory_iterator(dev_snd, ec)) {
    const std::string name = entry.path().filename().string();
    // pcmC0D0p passes; pcmC0D0c, a capture device, fails on its last letter.
    if (name.rfind("pcmC", 0) == 0 && name.size() > 4 && name.back() == 'p') return true;
  }
  return false;
}

}  // namespace

SoundOutputProbe::Places SoundOutputProbe::FromEnvironment() {
  Places p;
  p.requestedDriver = envOr("SDL_AUDIODRIVER");
  p.pulseServer = envOr("PULSE_SERVER");
  const std::string runtime = envOr("XDG_RUNTIME_DIR");
  p.runtimeDir = runtime.empty() ? std::filesystem::path("/run/user") / std::to_string(getuid())
                                 : std::filesystem::path(runtime);
  return p;
}

bool SoundOutputProbe::MayExist(const Places& places) {
  if (!places.requestedDriver.empty() || !places.pulseServer.empty()) return true;
  for (const char* socket : {"pulse/native", "pipewire-0"})
    if (present(places.runtimeDir / socket)) return true;
  if (present(places.systemPulse / "native")) return true;
  return hasPlaybackDevice(places.devSnd);
}

}  // namespace engine
