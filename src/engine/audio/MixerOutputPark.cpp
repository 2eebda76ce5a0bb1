#include "engine/audio/MixerOutputPark.h"

namespace engine {

namespace {
// SDL numbers open devices from 1 (the legacy one) up; the mixer opens few.
constexpr SDL_AudioDeviceID cHighestDeviceId = 16;
}  // namespace

MixerOutputPark::MixerOutputPark() {
  for (SDL_AudioDeviceID id = 1; id <= cHighestDeviceId && !device_; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) device_ = id;
}

MixerOutputPark::~MixerOutputPark() { Wake(); }

void MixerOutputPark::Park() {
  if (parked_ || !device_) return;
  SDL_LockAudioDevice(device_);
  parked_ = true;
}

void MixerOutputPark::Wake() {
  if (!parked_) return;
  parked_ = false;
  SDL_UnlockAudioDevice(device_);
}

}  // namespace engine
