// A scene with a SoundManager over a recording silent device, clip folders built from test WAVs
// and an in-memory preference store, for the sound tests.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudioChannel.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "pn/audio/SoundManager.h"
#include "support/LogCapture.h"
#include "support/TestSounds.h"

namespace sound_test {

// The shared log capture, under the name the sound tests knew it by.
using LogLines = test_support::LogCapture;

// What a channel was asked to do: "play NAME", "loop NAME" or "halt".
struct Call {
  const engine::AudioChannel* channel;
  std::string what;
};

class RecordingChannel : public engine::SilentAudioChannel {
 public:
  RecordingChannel(std::shared_ptr<const double> clock, std::vector<Call>* calls)
      : SilentAudioChannel(std::move(clock)), calls_(calls) {}

 protected:
  void start(const engine::AudioClip& clip, bool loop) override {
    calls_->push_back({this, (loop ? "loop " : "play ") + clip.Name()});
    SilentAudioChannel::start(clip, loop);
  }
  void halt() override {
    if (IsPlaying()) calls_->push_back({this, "halt"});
    SilentAudioChannel::halt();
  }

 private:
  std::vector<Call>* calls_;
};

// The silent device with every channel call written down.
class RecordingDevice : public engine::AudioDevice {
 public:
  std::string_view Name() const override { return "recording"; }
  std::shared_ptr<engine::AudioClip> LoadClip(const std::filesystem::path& file) override {
    return loader_.LoadClip(file);
  }
  std::unique_ptr<engine::AudioChannel> CreateChannel() override {
    return std::make_unique<RecordingChannel>(clock_, &calls);
  }
  void Advance(double seconds) override { *clock_ += seconds; }

  std::vector<Call> calls;

 private:
  engine::SilentAudioDevice loader_;
  std::shared_ptr<double> clock_ = std::make_shared<double>(0.0);
};

struct ClipFile {
  std::string file;  // name in the folder
  double seconds;
};

// Effect clips of the rig: long enough to outlast the frames of most tests.
inline const std::vector<ClipFile> cEffects{{"click.wav", 0.5},
                                            {"drop.wav", 0.5},
                                            {"chime.wav", 0.5},
                                            {"short.wav", 0.05},
                                            {"long.wav", 2.0}};
inline const std::vector<ClipFile> cMusic{{"theme.wav", 3.0}, {"menu.wav", 3.0}};

class Rig {
 public:
  static constexpr double cFrame = 1.0 / 60.0;  // seconds

  explicit Rig(const std::vector<ClipFile>& effects = cEffects,
               const std::vector<ClipFile>& music = cMusic)
      : folder_("quolix-sound"), prefs_(engine::Prefs::InMemory()) {
    writeFolder(folder_.path() / "Audio/SE", effects);
    writeFolder(folder_.path() / "Audio/BGM", music);
    engine::Resources::SetRoot(folder_.path());
    engine::Audio::Install(&device);
    engine::PlayerPrefs::Install(prefs_.get());
  }
  ~Rig() {
    engine_.reset();
    engine::PlayerPrefs::Install(nullptr);
    engine::Audio::Install(nullptr);
    engine::Resources::SetRoot({});
  }

  engine::Prefs& prefs() { return *prefs_; }
  engine::Engine& engine() { return *engine_; }

  // Creates the scene's SoundManager (its Awake loads the clips and reads the settings).
  PN::Audio::SoundManager* CreateManager() {
    manager_ =
        engine_->scene().CreateObject("SoundManager")->AddComponent<PN::Audio::SoundManager>();
    return manager_;
  }

  // Runs one frame; returns the names the effect channels started during it.
  std::vector<std::string> Frame() {
    const std::size_t before = device.calls.size();
    device.Advance(cFrame);
    engine_->Frame(cFrame, cFrame);
    std::vector<std::string> started;
    for (std::size_t i = before; i < device.calls.size(); ++i)
      if (device.calls[i].what.rfind("play ", 0) == 0)
        started.push_back(device.calls[i].what.substr(5));
    return started;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // How many effect channels are playing.
  int BusyChannels() const {
    int n = 0;
    for (int i = 0; i < PN::Audio::SoundManager::cNumChannel; ++i)
      if (manager_->SeSource(i)->IsPlaying()) ++n;
    return n;
  }

  RecordingDevice device;

 private:
  static void writeFolder(const std::filesystem::path& dir, const std::vector<ClipFile>& clips) {
    std::filesystem::create_directories(dir);
    for (const auto& c : clips)
      test_sounds::writeFile(
          dir / c.file,
          test_sounds::pcmWav({.rate = 8000}, static_cast<std::size_t>(c.seconds * 8000)));
  }

  test_sounds::TempFolder folder_;
  std::unique_ptr<engine::Prefs> prefs_;
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
  PN::Audio::SoundManager* manager_ = nullptr;
};

}  // namespace sound_test
