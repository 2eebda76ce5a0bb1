#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioChannel.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
bool gOpen = false;  // SDL_mixer has one global output

extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine with no sound card, ALSA's library prints a screen of its own
// errors while SDL looks for an output. Unless diagnostics are on, they go
// nowhere: the game says in one line that it plays without sound. SDL loads
// the same library later, so the handler holds for it.
void quietAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return false;  // no ALSA: nothing to quieten
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&ignoreAlsaError);
    return true;  // the library stays loaded, with its handler
  }();
  (void)done;
}

constexpr int cChunkFrames = 1024;
// A device exists only once the library has loaded.
const MixerLibrary& mixer() { return *MixerLibrary::Get(); }
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string_view driver) {
  if (gOpen) {
    Log::Warning("Audio: the mixer is already open");
    return nullptr;
  }
  const MixerLibrary* mix = MixerLibrary::Get();
  if (!mix) return nullptr;
  if (!Log::Enabled()) quietAlsa();
  // Override priority: a plain hint would lose to an SDL_AUDIODRIVER environment variable.
  if (!driver.empty())
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, std::string(driver).c_str(), SDL_HINT_OVERRIDE);
  const int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (initResult != 0) {
    Log::Warning(std::string("Audio: cannot start SDL audio: ") + SDL_GetError());
    return nullptr;
  }
  mix->Init(MIX_INIT_OGG);  // without Ogg support only WAV clips load; not fatal
  if (mix->OpenAudio(cSampleRate, AUDIO_S16SYS, cOutputChannels, cChunkFrames) != 0) {
    Log::Warning(std::string("Audio: cannot open the audio output: ") + Mix_GetError());
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  mix->QuerySpec(&frequency, &format, &channels);
  gOpen = true;
  std::unique_ptr<MixerAudioDevice> device(
      new MixerAudioDevice(frequency, channels, SDL_AUDIO_BITSIZE(format) / 8));
  Log::Info("Audio: opened " + std::string(SDL_GetCurrentAudioDriver()) + " at " +
            std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels");
  return device;
}

MixerAudioDevice::MixerAudioDevice(int frequency, int channels, int bytes_per_sample)
    : pool_(std::make_shared<MixerChannelPool>()),
      frequency_(frequency),
      channels_(channels),
      bytesPerSample_(bytes_per_sample) {
  const int count = mixer().AllocateChannels(cEffectChannels + cMusicChannels);
  pool_->taken.assign(static_cast<std::size_t>(count), false);
  pool_->wake = [this] {
    park_.Wake();
    lastSound_ = clock_;
  };
}

void MixerAudioDevice::Advance(double seconds) {
  if (seconds > 0) clock_ += seconds;
  if (park_.parked()) return;
  if (mixer().Playing(-1) > 0)
    lastSound_ = clock_;
  else if (clock_ - lastSound_ >= cParkAfterSeconds)
    park_.Park();
}

Due MixerAudioDevice::NextDue() const {
  if (park_.parked() || !park_.HasDevice()) return Due::Never();
  return Due::After(lastSound_ + cParkAfterSeconds - clock_);
}

MixerAudioDevice::~MixerAudioDevice() {
  park_.Wake();  // a parked thread would keep the device from closing
  pool_->wake = nullptr;
  mixer().HaltChannel(-1);
  pool_->open = false;
  mixer().CloseAudio();
  mixer().Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
}

std::shared_ptr<AudioClip> MixerAudioDevice::LoadClip(const std::filesystem::path& file) {
  Mix_Chunk* chunk = mixer().LoadWAV(file.string().c_str());
  if (!chunk) {
    Log::Warning("Audio: cannot load clip " + file.string() + ": " + Mix_GetError());
    return nullptr;
  }
  const int frameBytes = channels_ * bytesPerSample_;
  const double seconds =
      frameBytes > 0 && frequency_ > 0
          ? static_cast<double>(chunk->alen / static_cast<Uint32>(frameBytes)) / frequency_
          : 0.0;
  return std::make_shared<AudioClip>(file.stem().string(), seconds, chunk);
}

std::unique_ptr<AudioChannel> MixerAudioDevice::CreateChannel() {
  auto& taken = pool_->taken;
  std::size_t index = 0;
  while (index < taken.size() && taken[index]) ++index;
  if (index == taken.size()) {
    const int count = mixer().AllocateChannels(static_cast<int>(taken.size()) + 1);
    if (count <= static_cast<int>(index)) {
      Log::Warning("Audio: cannot add a mixer channel");
      return nullptr;
    }
    taken.resize(static_cast<std::size_t>(count), false);
  }
  taken[index] = true;
  auto channel = std::make_unique<MixerAudioChannel>(pool_, static_cast<int>(index));
  mixer().Volume(static_cast<int>(index), MIX_MAX_VOLUME);
  return channel;
}

int MixerAudioDevice::AllocatedChannels() const { return static_cast<int>(pool_->taken.size()); }

}  // namespace engine
