// One playback channel: plays a single clip at a time, once or looping, with its own volume and mute.
//
// The channel keeps the clip it was given until Stop() or the next Play(), also after a one-shot
// clip has finished, so callers can ask which clip it holds. Muting sets the output level to 0 but
// the channel keeps playing (silently) and stays busy until the clip ends.
#pragma once

#include <memory>

namespace engine {

class AudioClip;

class AudioChannel {
 public:
  virtual ~AudioChannel() = default;

  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  // Starts `clip` from its beginning, replacing whatever was playing. A null clip is Stop().
  void Play(std::shared_ptr<AudioClip> clip, bool loop);
  // Stops playback and drops the clip.
  void Stop();

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  bool Loop() const { return loop_; }
  // True while the clip is sounding (or would be, when muted).
  bool IsPlaying() const;

  // Volume from 0 to 1; values outside are clamped, NaN reads as 0.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  void SetMute(bool mute);
  bool Mute() const { return mute_; }

 protected:
  AudioChannel() = default;

  // Back-end hooks: start the clip's samples, halt them, report whether they still sound, and
  // set the output level (0 to 1, mute already applied).
  virtual void start(const AudioClip& clip, bool loop) = 0;
  virtual void halt() = 0;
  virtual bool sounding() const = 0;
  virtual void applyLevel(float level) = 0;

 private:
  float level() const { return mute_ ? 0.0f : volume_; }

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
};

}  // namespace engine
