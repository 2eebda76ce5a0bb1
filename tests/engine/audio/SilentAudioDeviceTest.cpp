/*
 * Checks the timing and state of audio channels that make no sound. Time passes only when a test
 * calls Advance on the device, so results are repeatable and no test waits for real time. Channels
 * come from the device and measure a clip's progress against its clock; the tests play a clip,
 * move the clock and then ask the channel for its state. The last tests cover how bad volumes and
 * bad clip lengths are brought into range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioChannel.h"
#include "engine/audio/SilentAudioDevice.h"

namespace {

using engine::AudioClip;
using engine::SilentAudioChannel;
using engine::SilentAudioDevice;

std::shared_ptr<AudioClip> clip(double seconds, const char* name = "tone") {
  return std::make_shared<AudioClip>(name, seconds);
}

// Advances `device` by `step` seconds until the channel stops; returns the game time it took.
double playingTime(SilentAudioDevice& device, engine::AudioChannel& channel, double step,
                   int max_steps) {
  const double start = device.Now();
  // The step limit keeps a channel that never stops from hanging the test; the result is then
  // max_steps * step, which fails the comparison in the caller.
  for (int i = 0; i < max_steps && channel.IsPlaying(); ++i) device.Advance(step);
  return device.Now() - start;
}

TEST(SilentAudioDevice, OneShotPlaysForItsLengthThenStops) {
  struct Case {
    double length;    // seconds
    double step;      // seconds per frame
    double expected;  // game time until it stops: the first whole step at or past the length
  };
  // For length 0.3 and step 0.25 the channel still plays at 0.25 and is found stopped at 0.5, so
  // 0.5 is expected. A step longer than the clip, as in the last case, ends it after one frame.
  const Case cases[] = {
      {0.5, 0.25, 0.5}, {0.5, 0.125, 0.5}, {0.3, 0.25, 0.5}, {1.2, 0.5, 1.5}, {0.25, 1.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "length " << c.length << " step " << c.step);
    SilentAudioDevice device;
    device.Advance(3.0);  // the channel measures from its own start, not from zero
    auto channel = device.CreateChannel();
    channel->Play(clip(c.length), false);
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_DOUBLE_EQ(playingTime(device, *channel, c.step, 100), c.expected);
    EXPECT_FALSE(channel->IsPlaying());
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(channel->Clip(), nullptr) << "a finished channel still holds its clip";
    EXPECT_EQ(channel->Clip()->Name(), "tone");
  }
}

TEST(SilentAudioDevice, ZeroLengthClipNeverPlays) {
  SilentAudioDevice device;
  auto channel = device.CreateChannel();
  channel->Play(clip(0.0), false);
  EXPECT_FALSE(channel->IsPlaying());
}

TEST(SilentAudioDevice, LoopingNeverStopsUntilStopped) {
  SilentAudioDevice device;
  auto channel = device.CreateChannel();
  channel->Play(clip(0.1), true);
  // 600 frames of 1/60 s are 10 s, about a hundred times the clip's length.
  for (int frame = 0; frame < 600; ++frame) {
    device.Advance(1.0 / 60.0);
    ASSERT_TRUE(channel->IsPlaying()) << "frame " << frame;
  }
  channel->Stop();
  EXPECT_FALSE(channel->IsPlaying());
  // Stop lets go of the clip, unlike a one-shot that runs out and keeps it.
  EXPECT_EQ(channel->Clip(), nullptr);
}

TEST(SilentAudioDevice, MutedChannelStillOccupiesItselfSilently) {
  SilentAudioDevice device;
  auto owned = device.CreateChannel();
  // static_cast checks nothing at run time, so this relies on the device making channels of this
  // very class.
  auto& channel = static_cast<SilentAudioChannel&>(*owned);
  channel.SetVolume(0.6f);
  channel.SetMute(true);
  channel.Play(clip(1.0), false);
  device.Advance(0.5);
  EXPECT_TRUE(channel.IsPlaying());
  EXPECT_EQ(channel.Level(), 0.0f);
  channel.SetMute(false);
  // Muting silences the level without overwriting the volume, so 0.6 comes back without being set
  // again.
  EXPECT_FLOAT_EQ(channel.Level(), 0.6f);
  // The muted half second counts as playing time: 0.5 + 0.5 reaches the clip's length of 1.0.
  device.Advance(0.5);
  EXPECT_FALSE(channel.IsPlaying());
}

TEST(SilentAudioDevice, PlayRestartsAndStopsOnNull) {
  SilentAudioDevice device;
  auto channel = device.CreateChannel();
  channel->Play(clip(1.0, "first"), false);
  device.Advance(0.75);
  channel->Play(clip(1.0, "second"), false);  // restarts the timing
  // 1.5 s after the first Play but only 0.75 s after the second: the channel would have stopped by
  // now if the first start still counted.
  device.Advance(0.75);
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_EQ(channel->Clip()->Name(), "second");

  // A null clip stops the channel even when looping is asked for.
  channel->Play(nullptr, true);
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_EQ(channel->Clip(), nullptr);
}

TEST(SilentAudioDevice, ChannelsAreIndependent) {
  SilentAudioDevice device;
  auto a = device.CreateChannel();
  auto b = device.CreateChannel();
  a->Play(clip(0.5), false);
  device.Advance(0.25);
  b->Play(clip(0.5), false);
  // Now a has had its full 0.5 s and b only 0.25 s.
  device.Advance(0.25);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  b->SetMute(true);
  EXPECT_FALSE(a->Mute());
}

TEST(SilentAudioDevice, ClockIgnoresBadSteps) {
  SilentAudioDevice device;
  for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity(), 0.0})
    device.Advance(bad);
  EXPECT_EQ(device.Now(), 0.0);
  // A good step still works afterwards; had NaN or infinity got into the sum, no later step could
  // bring the clock to 0.5.
  device.Advance(0.5);
  EXPECT_EQ(device.Now(), 0.5);
}

TEST(AudioChannel, VolumeIsClampedToTheUnitRange) {
  struct Case {
    float in, level;
  };
  const Case cases[] = {{0.5f, 0.5f},
                        {0.0f, 0.0f},
                        {1.0f, 1.0f},
                        {-0.2f, 0.0f},
                        {3.0f, 1.0f},
                        {std::nanf(""), 0.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f}};
  SilentAudioDevice device;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto owned = device.CreateChannel();
    auto& channel = static_cast<SilentAudioChannel&>(*owned);
    // Starting from 0.3 shows that a bad value replaces the old volume instead of being ignored:
    // NaN must give 0, not leave 0.3.
    channel.SetVolume(0.3f);
    channel.SetVolume(c.in);
    EXPECT_EQ(channel.Volume(), c.level);
    EXPECT_EQ(channel.Level(), c.level);
  }
}

TEST(AudioClip, BadLengthsReadAsZero) {
  for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_EQ(AudioClip("x", bad).Length(), 0.0) << bad;
}

}  // namespace
