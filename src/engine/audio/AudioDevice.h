// The sound output the game talks to: loads clips and hands out playback channels.
//
// Two back ends exist: MixerAudioDevice (SDL2_mixer, real sound) and SilentAudioDevice
// (headless runs and tests). The game reaches the current one through engine::Audio.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/time/Due.h"

namespace engine {

class AudioChannel;
class AudioClip;

class AudioDevice {
 public:
  // Output format and the channels opened up front: 16 for effects and one for music.
  static constexpr int cSampleRate = 44100;
  static constexpr int cOutputChannels = 2;
  static constexpr int cEffectChannels = 16;
  static constexpr int cMusicChannels = 1;

  virtual ~AudioDevice() = default;

  // "mixer" or "silent".
  virtual std::string_view Name() const = 0;

  // Loads one .wav or .ogg file; the clip is named after the file stem. Returns null (with a log
  // line) when the file is missing, unreadable or not a sound this device can play.
  virtual std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file) = 0;

  // A new channel owned by the caller; it is released when the handle is destroyed. Callers
  // should treat null (a device out of resources) as "no sound".
  virtual std::unique_ptr<AudioChannel> CreateChannel() = 0;

  // Called once per frame with the game time that passed, in seconds.
  virtual void Advance(double seconds) = 0;
  // When the device next needs Advance to run, as a still game sleeps.
  virtual Due NextDue() const { return Due::Never(); }
};

}  // namespace engine
