// The real sound device over SDL2_mixer: 44.1 kHz stereo output with 16 effect channels and one
// music channel opened up front (more are added if more handles are asked for). Once nothing
// has played for cParkAfterSeconds, SDL's sound thread is parked (MixerOutputPark) until the
// next clip starts, so a silent game wakes no thread.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerOutputPark.h"

namespace engine {

struct MixerChannelPool;

class MixerAudioDevice : public AudioDevice {
 public:
  // Opens the audio output; `driver` picks an SDL audio driver by name ("dummy", "pulseaudio",
  // ...), empty for SDL's choice. Returns null with a log line when the output cannot be opened.
  // Only one mixer device can be open at a time.
  static std::unique_ptr<MixerAudioDevice> Open(std::string_view driver = {});
  ~MixerAudioDevice() override;

  std::string_view Name() const override { return "mixer"; }
  // Decodes the file into the output format (WAV, and Ogg when the mixer supports it).
  std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file) override;
  // Null only when the mixer cannot add a channel (out of memory), with a log line.
  std::unique_ptr<AudioChannel> CreateChannel() override;
  // Seconds of silence after which the sound thread is parked.
  static constexpr double cParkAfterSeconds = 1.0;
  // Parks the sound thread once nothing has played for cParkAfterSeconds.
  void Advance(double seconds) override;
  // Parked, or playing nothing: when the thread is to be parked; never once it is.
  Due NextDue() const override;
  bool SoundThreadParked() const { return park_.parked(); }

  // Mixer channels allocated so far.
  int AllocatedChannels() const;

 private:
  MixerAudioDevice(int frequency, int channels, int bytes_per_sample);

  std::shared_ptr<MixerChannelPool> pool_;
  MixerOutputPark park_;
  double clock_ = 0;      // game seconds since opening
  double lastSound_ = 0;  // game seconds when a clip last played
  int frequency_;         // samples per second
  int channels_;          // interleaved output channels
  int bytesPerSample_;    // per channel
};

}  // namespace engine
