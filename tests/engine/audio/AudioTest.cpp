/*
 * Checks which audio device the game ends up with, and how the SDL mixer device loads clips, hands
 * out channels and rests its sound thread. The first tests go through engine::Audio, where the
 * installed device is global, so a test that installs one has to take it out again. The fixture's
 * tests write small WAV files to a temporary folder, load them as clips and play them on channels.
 * Parking is watched from two sides: the device's own count of the time given to Advance, and the
 * kernel's count of how often the other threads went to sleep.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/log/Log.h"
#include "support/LogCapture.h"
#include "support/TestSounds.h"

namespace {

using namespace test_sounds;

TEST(Audio, DeviceIsTheInstalledOneOrASilentFallback) {
  ASSERT_FALSE(engine::Audio::IsInstalled());
  auto& fallback = engine::Audio::Device();
  EXPECT_EQ(fallback.Name(), "silent");

  engine::SilentAudioDevice mine;
  engine::Audio::Install(&mine);
  EXPECT_EQ(&engine::Audio::Device(), &mine);
  // Install keeps a plain pointer to a local object, so it must be cleared before mine goes out of
  // scope. The fallback that returns is the same object as before, not a new one.
  engine::Audio::Install(nullptr);
  EXPECT_EQ(&engine::Audio::Device(), &fallback);
}

TEST(Audio, HeadlessRunsGetTheSilentDevice) {
  auto device = engine::Audio::OpenDevice(true);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Name(), "silent");
}

TEST(Audio, UnusableOutputFallsBackToSilenceWithALogLine) {
  test_support::LogCapture log;
  auto device = engine::Audio::OpenDevice(false, "no-such-driver");
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Name(), "silent");
  EXPECT_GE(log.lines.size(), 2u);  // why the mixer failed, and that the game goes on silently
}

// The mixer device on SDL's "dummy" driver: real mixing with no sound card.
class MixerAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = engine::MixerAudioDevice::Open("dummy");
    // Skipping in SetUp keeps the test body from running with a null device_.
    if (!device_) GTEST_SKIP() << "SDL has no dummy audio driver here";
  }
  std::unique_ptr<engine::MixerAudioDevice> device_;
  TempFolder folder_{"quolix-mixer"};
};

TEST_F(MixerAudioDeviceTest, OpensWithSeventeenChannels) {
  EXPECT_EQ(device_->Name(), "mixer");
  EXPECT_EQ(device_->AllocatedChannels(),
            engine::AudioDevice::cEffectChannels + engine::AudioDevice::cMusicChannels);
  test_support::LogCapture log;
  // The fixture's mixer is still open here, so the second Open is refused and logged, and leaves
  // the first in place.
  EXPECT_EQ(engine::MixerAudioDevice::Open("dummy"), nullptr) << "only one mixer at a time";
  EXPECT_FALSE(log.lines.empty());
}

TEST_F(MixerAudioDeviceTest, DecodesClipsWithTheirLength) {
  struct Case {
    WavFormat format;
    std::size_t frames;
    double seconds;
  };
  // The length is frames divided by rate, whatever the channels or bits: 22050 at the default rate
  // is 0.5 s, 11025 / 22050 is 0.5 s and 12000 / 48000 is 0.25 s.
  const Case cases[] = {{{}, 22050, 0.5},
                        {{.channels = 2, .rate = 22050}, 11025, 0.5},
                        {{.rate = 48000, .bits = 8}, 12000, 0.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Every round overwrites the same path, so a clip remembered by file name would show up as a
    // wrong length.
    const auto file = folder_.path() / "tone.wav";
    writeFile(file, pcmWav(c.format, c.frames));
    auto clip = device_->LoadClip(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_NE(clip->Chunk(), nullptr);
    EXPECT_NEAR(clip->Length(), c.seconds, 0.002);
  }
  test_support::LogCapture log;
  writeFile(folder_.path() / "bad.wav", Bytes(30, 1));
  EXPECT_EQ(device_->LoadClip(folder_.path() / "bad.wav"), nullptr);
  EXPECT_FALSE(log.lines.empty());
}

TEST_F(MixerAudioDeviceTest, ChannelsPlayLoopAndStop) {
  writeFile(folder_.path() / "loop.wav", pcmWav({}, 4410));
  auto clip = device_->LoadClip(folder_.path() / "loop.wav");
  ASSERT_NE(clip, nullptr);

  std::vector<std::unique_ptr<engine::AudioChannel>> channels;
  // One more than the seventeen channels opened at the start, so the last request has to enlarge
  // the mixer.
  for (int i = 0; i < 18; ++i) channels.push_back(device_->CreateChannel());
  EXPECT_EQ(device_->AllocatedChannels(), 18) << "asking for more channels adds mixer channels";

  auto& channel = *channels.back();
  // The clip lasts only a tenth of a second; looping keeps it from ending by itself before the
  // checks.
  channel.Play(clip, true);
  EXPECT_TRUE(channel.IsPlaying());
  EXPECT_FALSE(channels.front()->IsPlaying());
  channel.SetMute(true);
  // Muting silences the channel but does not stop it.
  EXPECT_TRUE(channel.IsPlaying());
  channel.Stop();
  EXPECT_FALSE(channel.IsPlaying());

  channels.front()->Play(clip, true);
  channels.clear();  // releasing a handle halts its mixer channel and frees the number
  auto again = device_->CreateChannel();
  // A loop left running on a reused number would make the new handle report that it is playing.
  EXPECT_FALSE(again->IsPlaying());
  EXPECT_EQ(device_->AllocatedChannels(), 18);
}

// Times the process's other threads (SDL's sound thread, with the mixer open) have gone to
// sleep and woken so far; -1 when there is no other thread.
long soundThreadSwitches() {
  // The calling thread is left out, since its own sleeps would be counted as the sound thread's.
  const std::string self = std::to_string(gettid());
  long total = -1;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields an empty loop instead of an
  // exception, and the result stays -1.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    if (task.path().filename() == self) continue;
    std::ifstream status(task.path() / "status");
    // Matching at position 0 keeps out the "nonvoluntary_ctxt_switches:" line. The label is 24
    // characters long, and stol skips the blank after it. The first match lifts total from -1 to 0
    // before adding.
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        total = std::max(total, 0L) + std::stol(line.substr(24));
  }
  return total;
}

long switchesOver(std::chrono::milliseconds wait) {
  const long before = soundThreadSwitches();
  std::this_thread::sleep_for(wait);
  return soundThreadSwitches() - before;
}

TEST_F(MixerAudioDeviceTest, ASecondOfSilenceParksTheSoundThreadAndTheNextClipWakesIt) {
  using namespace std::chrono_literals;
  // Rules out -1, with which the differences below would mean nothing.
  ASSERT_GE(soundThreadSwitches(), 0) << "SDL's sound thread runs";
  EXPECT_GT(switchesOver(200ms), 2) << "it fills buffers of silence";
  EXPECT_NEAR(device_->NextDue().seconds(), engine::MixerAudioDevice::cParkAfterSeconds, 1e-9);

  // Only time given to Advance counts towards parking; the real 200 ms just slept did not shorten
  // the wait. Two halves make up the full second.
  device_->Advance(0.5);
  EXPECT_FALSE(device_->SoundThreadParked());
  EXPECT_NEAR(device_->NextDue().seconds(), 0.5, 1e-9);
  device_->Advance(0.5);
  ASSERT_TRUE(device_->SoundThreadParked());
  EXPECT_TRUE(device_->NextDue().IsNever());
  // One switch is allowed for a thread that was just settling down.
  EXPECT_LE(switchesOver(200ms), 1) << "parked, it sleeps";

  // Half a second of sound, so the clip is still playing after the 200 ms measurement below.
  writeFile(folder_.path() / "tone.wav", pcmWav({}, 22050));
  auto clip = device_->LoadClip(folder_.path() / "tone.wav");
  ASSERT_NE(clip, nullptr);
  auto channel = device_->CreateChannel();
  channel->Play(clip, false);
  // Play itself wakes the thread; no Advance is needed in between.
  EXPECT_FALSE(device_->SoundThreadParked());
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_GT(switchesOver(200ms), 2) << "it mixes the clip";
  // While the clip sounds the wait starts again; it ends a second after it.
  device_->Advance(0.9);
  EXPECT_FALSE(device_->SoundThreadParked());
  // The 0.9 s was not deducted: with a clip sounding, the full wait is still ahead, not 0.1 s.
  EXPECT_NEAR(device_->NextDue().seconds(), engine::MixerAudioDevice::cParkAfterSeconds, 1e-9);
}

TEST_F(MixerAudioDeviceTest, HandlesMayOutliveTheDevice) {
  writeFile(folder_.path() / "loop.wav", pcmWav({}, 4410));
  auto clip = device_->LoadClip(folder_.path() / "loop.wav");
  auto channel = device_->CreateChannel();
  channel->Play(clip, true);
  // The device goes first, while its channel is looping. The calls after this have no expectations
  // of their own; getting through them and both releases without a crash is the check.
  device_.reset();
  EXPECT_FALSE(channel->IsPlaying());
  channel->SetVolume(0.5f);
  channel->Play(clip, false);
  channel.reset();
  clip.reset();
}

}  // namespace
