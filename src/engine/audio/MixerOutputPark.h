// Parks SDL's sound thread while nothing plays. SDL keeps that thread filling
// a buffer of silence every 23 ms even when the device is paused; holding the
// device's lock instead keeps it waiting on the lock, so a silent game wakes
// no thread at all. Taking the lock off lets the thread go on at once, with
// the sound that woke it. Main thread only.
#pragma once

#include <SDL.h>

namespace engine {

class MixerOutputPark {
 public:
  // The one SDL audio device open for playback (SDL_mixer's), if there is one.
  MixerOutputPark();
  ~MixerOutputPark();  // lets the thread go, so the device can be closed
  MixerOutputPark(const MixerOutputPark&) = delete;
  MixerOutputPark& operator=(const MixerOutputPark&) = delete;

  void Park();
  void Wake();
  bool parked() const { return parked_; }
  bool HasDevice() const { return device_ != 0; }

 private:
  SDL_AudioDeviceID device_ = 0;
  bool parked_ = false;
};

}  // namespace engine
