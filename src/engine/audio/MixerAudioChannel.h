// A channel of the SDL2_mixer device: one numbered mixer channel, released when the handle dies.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioChannel.h"

namespace engine {

// The mixer channels handed out by one open device; shared with its channel handles so a handle
// that outlives the device does not touch a closed mixer.
struct MixerChannelPool {
  bool open = true;
  std::vector<bool> taken;  // by mixer channel number
  // Lets the parked sound thread go before a clip starts (MixerOutputPark).
  std::function<void()> wake;
};

class MixerAudioChannel : public AudioChannel {
 public:
  MixerAudioChannel(std::shared_ptr<MixerChannelPool> pool, int index);
  ~MixerAudioChannel() override;

  // The mixer channel number.
  int Index() const { return index_; }

 protected:
  void start(const AudioClip& clip, bool loop) override;
  void halt() override;
  bool sounding() const override;
  void applyLevel(float level) override;

 private:
  std::shared_ptr<MixerChannelPool> pool_;
  int index_;
};

}  // namespace engine
