// Whether a machine may play sound, judged before SDL's audio starts: a
// named driver, a sound server's socket or an ALSA playback device says yes;
// a machine with none of them (or only capture devices) says no.
#include "engine/audio/SoundOutputProbe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/TestTempDir.h"

namespace engine {
namespace {

void touch(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file).put('\n');
}

TEST(SoundOutputProbe, ADriverAServerOrAPlaybackDeviceIsAWayToPlaySound) {
  struct Case {
    const char* name;
    std::function<void(SoundOutputProbe::Places&, const std::filesystem::path& root)> set;
    bool mayExist;
  };
  const Case cases[] = {
      {"nothing at all", [](auto&, auto&) {}, false},
      {"only capture and control devices",
       [](auto&, auto& root) {
         touch(root / "snd/controlC0");
         touch(root / "snd/pcmC0D0c");
         touch(root / "snd/timer");
       },
       false},
      {"an ALSA playback device", [](auto&, auto& root) { touch(root / "snd/pcmC1D3p"); }, true},
      {"a PulseAudio socket", [](auto&, auto& root) { touch(root / "run/pulse/native"); }, true},
      {"a PipeWire socket", [](auto&, auto& root) { touch(root / "run/pipewire-0"); }, true},
      {"a system-wide PulseAudio", [](auto&, auto& root) { touch(root / "system/native"); }, true},
      {"a server named in the environment", [](auto& p, auto&) { p.pulseServer = "tcp:10.0.0.2"; },
       true},
      {"a driver asked for by name", [](auto& p, auto&) { p.requestedDriver = "dummy"; }, true},
  };
  for (const Case& c : cases) {
    app::testing::TestTempDir dir;
    SoundOutputProbe::Places places;
    places.runtimeDir = dir / "run";
    places.systemPulse = dir / "system";
    places.devSnd = dir / "snd";
    c.set(places, dir.path());
    EXPECT_EQ(SoundOutputProbe::MayExist(places), c.mayExist) << c.name;
  }
}

}  // namespace
}  // namespace engine
