/*
 * Runs the sound manager on generated clip files and a recording device, and checks what sounds in
 * which frame. PlaySe puts an effect in a request queue; a frame takes at most one request from it
 * and starts it on the first free channel, while PlayBgm acts at once on a source of its own.
 * Changes made through Volume() reach the sources in the manager's next frame, and Save and Read
 * move them to and from the preferences. Rig::Frame returns the names of the effects started in
 * that frame, which the tests compare with the expected order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"
#include "pn/audio/SoundManager.h"
#include "pn/audio/SoundTestRig.h"
#include "support/LogCapture.h"

namespace {

using PN::Audio::SoundManager;
using sound_test::ClipFile;

using sound_test::Rig;
using Names = std::vector<std::string>;

// Keeps the order of the clips, so comparing the result checks their indexes as well as their
// names.
Names clipNames(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  Names out;
  for (const auto& c : clips) out.push_back(c->Name());
  return out;
}

TEST(SoundManager, LoadsBothFoldersAndIndexesClipsByName) {
  // The files are listed out of order on purpose: the indexes must follow the sorted names. The
  // two clips called "x" have different lengths so that they can be told apart.
  Rig rig({{"b.wav", 0.1}, {"a.wav", 0.1}, {"x.ogg", 0.1}, {"x.wav", 0.2}}, {{"theme.wav", 1.0}});
  SoundManager* sound = rig.CreateManager();
  EXPECT_EQ(clipNames(sound->SeClips()), (Names{"a", "b", "x", "x"}));
  EXPECT_EQ(clipNames(sound->BgmClips()), (Names{"theme"}));

  // Lookup needs the exact name: an empty name, other case or a file extension gives -1, and
  // effects and music are searched separately.
  const struct {
    const char* name;
    int se, bgm;
  } lookups[] = {{"a", 0, -1},     {"b", 1, -1}, {"x", 3, -1},  // the later "x" takes the name
                 {"theme", -1, 0}, {"", -1, -1}, {"A", -1, -1}, {"a.wav", -1, -1}};
  for (const auto& l : lookups) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(sound->GetSeIndex(l.name), l.se);
    EXPECT_EQ(sound->GetBgmIndex(l.name), l.bgm);
  }
  // Index 3, the one that the name "x" finds, is the 0.2 s WAV file; the OGG file of the same name
  // stays at index 2.
  EXPECT_DOUBLE_EQ(sound->SeClips()[3]->Length(), 0.2);
}

TEST(SoundManager, StartsAtMostOneQueuedEffectPerFrameInRequestOrder) {
  // In the third case the second "drop" and the second "click" arrive while the first ones still
  // wait, so the queue holds drop, click, chime and empties over three frames. The empty frames at
  // the end show that nothing is left over.
  const struct {
    const char* what;
    Names requests;             // all made before the next frame
    std::vector<Names> frames;  // effects started in each following frame
  } cases[] = {
      {"same effect twice plays once", {"click", "click"}, {{"click"}, {}, {}}},
      {"two effects start on consecutive frames", {"click", "drop"}, {{"click"}, {"drop"}, {}}},
      {"a repeat waiting in the queue is ignored",
       {"drop", "click", "drop", "chime", "click"},
       {{"drop"}, {"click"}, {"chime"}, {}}},
      {"nothing requested", {}, {{}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    SoundManager* sound = rig.CreateManager();
    for (const auto& name : c.requests) sound->PlaySe(name);
    for (std::size_t f = 0; f < c.frames.size(); ++f)
      EXPECT_EQ(rig.Frame(), c.frames[f]) << "frame " << f;
    EXPECT_TRUE(sound->SeRequestQueue().empty());
  }
}

// Only a request still waiting blocks a repeat. The first frame takes "click" out of the queue, so
// asking again is accepted although the clip is still playing.
TEST(SoundManager, EffectPlayingMayBeQueuedAgain) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  sound->PlaySe("click");
  EXPECT_EQ(rig.Frame(), (Names{"click"}));
  sound->PlaySe("click");  // still sounding on its channel: a second copy starts beside it
  EXPECT_EQ(rig.Frame(), (Names{"click"}));
  EXPECT_EQ(rig.BusyChannels(), 2);
}

TEST(SoundManager, ClearThenPlayMakesTheNewSoundNext) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  sound->PlaySe("long");
  // Moves "long" from the queue to a channel, so that the clear below can remove only the three
  // later requests.
  rig.Frame();
  for (const char* name : {"click", "drop", "chime"}) sound->PlaySe(name);
  sound->ClearAllSeRequest();
  sound->PlaySe("short");
  EXPECT_EQ(rig.Frame(), (Names{"short"}));
  EXPECT_EQ(rig.Frame(), Names{});
  EXPECT_TRUE(sound->SeSource(0)->IsPlaying()) << "what was playing goes on";
  EXPECT_EQ(sound->SeSource(0)->Clip()->Name(), "long");
}

TEST(SoundManager, FreeChannelsAreTakenInChannelOrder) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  for (const char* name : {"short", "long", "click"}) {
    sound->PlaySe(name);
    rig.Frame();
  }
  rig.Frames(3);  // "short" (0.05 s) is over: channel 0 is free again, 1 and 2 are not
  // The rest of the test means something only if channel 0 really is free, hence ASSERT.
  ASSERT_FALSE(sound->SeSource(0)->IsPlaying());
  sound->PlaySe("drop");
  rig.Frame();
  EXPECT_EQ(sound->SeSource(0)->Clip()->Name(), "drop");
  EXPECT_EQ(sound->SeSource(1)->Clip()->Name(), "long");
  EXPECT_EQ(sound->SeSource(2)->Clip()->Name(), "click");
  // "drop" went back to channel 0 instead of moving on to the next unused channel.
  EXPECT_EQ(sound->SeSource(3)->Clip(), nullptr);
}

TEST(SoundManager, SeventeenthSimultaneousEffectIsDroppedForGood) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  int started = 0;
  // Makes one request more than there are channels, with a frame after each, since a frame starts
  // only one effect. The clip is long enough that no channel comes free during the loop.
  for (int i = 0; i < SoundManager::cNumChannel + 1; ++i) {
    sound->PlaySe("long");
    started += static_cast<int>(rig.Frame().size());
  }
  EXPECT_EQ(started, SoundManager::cNumChannel);
  EXPECT_EQ(rig.BusyChannels(), SoundManager::cNumChannel);
  // The request that found no channel has left the queue too, so it cannot start later.
  EXPECT_TRUE(sound->SeRequestQueue().empty());

  // Once the first channel is free again, the dropped request does not come back.
  const std::size_t calls = rig.device.calls.size();
  while (sound->SeSource(0)->IsPlaying()) EXPECT_TRUE(rig.Frame().empty());
  // The channels were started one frame apart, so when channel 0 ends just that one is free.
  EXPECT_EQ(rig.BusyChannels(), SoundManager::cNumChannel - 1);
  rig.Frames(5);
  EXPECT_EQ(rig.device.calls.size(), calls);
}

TEST(SoundManager, IndexWithoutAClipIsQueuedThenIgnored) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  const int count = static_cast<int>(sound->SeClips().size());
  // Indexes are not checked when queued. Each bad one takes a place in the queue and uses up a
  // frame of its own, so "drop" starts only in the fourth frame.
  for (int index : {-1, count, count + 7}) sound->PlaySe(index);
  sound->PlaySe("drop");
  EXPECT_EQ(sound->SeRequestQueue().size(), 4u);
  const std::vector<Names> frames{{}, {}, {}, {"drop"}};
  for (const auto& expected : frames) EXPECT_EQ(rig.Frame(), expected);
}

TEST(SoundManager, UnknownNameQueuesNothingAndLogsALine) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  // Captured after the manager exists, so lines logged while loading do not count towards the two
  // expected here.
  test_support::LogCapture log;
  sound->PlaySe("nonesuch");
  sound->PlayBgm("nonesuch");
  EXPECT_TRUE(sound->SeRequestQueue().empty());
  EXPECT_FALSE(sound->IsBgmPlaying());
  ASSERT_EQ(log.lines.size(), 2u);
  for (const auto& line : log.lines) EXPECT_NE(line.find("nonesuch"), std::string::npos) << line;
  EXPECT_TRUE(rig.Frame().empty());
}

TEST(SoundManager, StopSeForgetsRequestsAndSilencesEveryChannel) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  for (const char* name : {"long", "click"}) {
    sound->PlaySe(name);
    rig.Frame();
  }
  // This request is still waiting when StopSe runs, while "long" and "click" already sound, so
  // both the queue and the channels have something to lose.
  sound->PlaySe("drop");
  sound->PlayBgm("theme");
  sound->StopSe();
  EXPECT_TRUE(sound->SeRequestQueue().empty());
  EXPECT_EQ(rig.BusyChannels(), 0);
  // The clips are released as well, not just halted, and this holds for channels that never
  // played.
  for (int i = 0; i < SoundManager::cNumChannel; ++i)
    EXPECT_EQ(sound->SeSource(i)->Clip(), nullptr);
  EXPECT_TRUE(sound->IsBgmPlaying()) << "music is not an effect";
  EXPECT_TRUE(rig.Frame().empty());
}

TEST(SoundManager, VolumeAndMuteReachTheChannelsAtTheNextFrame) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  sound->PlaySe("long");
  sound->PlayBgm("theme");
  rig.Frame();

  const struct {
    float bgm, se;
    bool mute;
  } settings[] = {{0.25f, 0.75f, false}, {0.5f, 0.5f, true}, {1.0f, 0.0f, false}};
  // The settings follow one another on the same manager, so each must replace the one before,
  // including turning mute off again. The effect started at the top has to keep playing
  // throughout.
  for (const auto& s : settings) {
    SCOPED_TRACE(::testing::Message() << s.bgm << " " << s.se << " " << s.mute);
    // Remembered before the change, because assigning to Volume() alters only the stored settings;
    // the source keeps its old value until the frame runs.
    const float oldSe = sound->SeSource(0)->Volume();
    sound->Volume() = {s.bgm, s.se, s.mute};
    EXPECT_EQ(sound->SeSource(0)->Volume(), oldSe) << "not before the manager's frame";
    rig.Frame();
    EXPECT_EQ(sound->BgmSource()->Volume(), s.bgm);
    EXPECT_EQ(sound->BgmSource()->Mute(), s.mute);
    // Idle channels are updated too, so an effect that starts later finds the right volume and
    // mute already set.
    for (int i = 0; i < SoundManager::cNumChannel; ++i) {
      EXPECT_EQ(sound->SeSource(i)->Volume(), s.se);
      EXPECT_EQ(sound->SeSource(i)->Mute(), s.mute);
    }
    EXPECT_TRUE(sound->SeSource(0)->IsPlaying()) << "a muted effect still holds its channel";
  }
}

TEST(SoundManager, MutedEffectsStillFillTheChannels) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  sound->Volume().mute = true;
  // Again one request too many: muted effects are started and hold their channels like audible
  // ones, so the last is dropped here as well.
  for (int i = 0; i < SoundManager::cNumChannel + 1; ++i) {
    sound->PlaySe("long");
    rig.Frame();
  }
  EXPECT_EQ(rig.BusyChannels(), SoundManager::cNumChannel);
}

TEST(SoundManager, PlayBgmLoopsAndDoesNotRestartTheSameClip) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  // Filters the device's record down to calls on the music source. It is evaluated anew at each
  // use, so later checks see the whole history.
  auto musicCalls = [&] {
    Names out;
    for (const auto& call : rig.device.calls)
      if (call.channel == sound->BgmSource()) out.push_back(call.what);
    return out;
  };

  sound->PlayBgm("theme");
  rig.Frames(10);
  sound->PlayBgm("theme");
  sound->PlayBgm(sound->GetBgmIndex("theme"));
  // An index without a clip leaves the current music alone: it neither stops nor restarts it.
  for (int index : {-1, 2, 99}) sound->PlayBgm(index);
  EXPECT_EQ(musicCalls(), (Names{"loop theme"}));
  rig.Frames(400);  // longer than the clip: it loops
  EXPECT_TRUE(sound->IsBgmPlaying());

  sound->PlayBgm("menu");
  // Changing to another clip halts the old one first and then starts the new one looping.
  EXPECT_EQ(musicCalls(), (Names{"loop theme", "halt", "loop menu"}));
  sound->StopBgm();
  EXPECT_FALSE(sound->IsBgmPlaying());
  EXPECT_EQ(sound->BgmSource()->Clip(), nullptr);
  // StopBgm cleared the clip, so "menu" no longer counts as the music already playing and starts
  // afresh.
  sound->PlayBgm("menu");
  EXPECT_TRUE(sound->IsBgmPlaying()) << "after StopBgm the same clip starts again";
}

TEST(SoundManager, WithNoStoredKeysStartsUnmutedAtFullVolume) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  EXPECT_FALSE(sound->Volume().mute);
  EXPECT_EQ(sound->Volume().se, 1.0f);
  EXPECT_EQ(sound->Volume().bgm, 1.0f);
  for (auto key : {SoundManager::cSaveMuteKey, SoundManager::cSaveSeVolumeKey,
                   SoundManager::cSaveBgmVolumeKey})
    EXPECT_FALSE(rig.prefs().HasKey(key)) << key << ": reading writes nothing";
}

TEST(SoundManager, ReadsStoredSettingsAtCreation) {
  // Volumes outside the range go to the nearest limit: 7 becomes 1 and -2 becomes 0. NaN has no
  // nearest limit and becomes the default, 1.
  const struct {
    int mute;
    float se, bgm;
    bool wantMute;
    float wantSe, wantBgm;
  } cases[] = {
      {1, 0.25f, 0.5f, true, 0.25f, 0.5f},
      {0, 0.0f, 1.0f, false, 0.0f, 1.0f},
      {2, 1.0f, 1.0f, false, 1.0f, 1.0f},  // only 1 means muted
      {-1, 1.0f, 1.0f, false, 1.0f, 1.0f},
      {1, 7.0f, -2.0f, true, 1.0f, 0.0f},  // damaged volumes are kept to 0..1
      {1, std::nanf(""), std::nanf(""), true, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mute << " " << c.se << " " << c.bgm);
    Rig rig;
    // The preferences are filled before the manager is created, since these cases test the read
    // made at creation.
    rig.prefs().SetInt(SoundManager::cSaveMuteKey, c.mute);
    rig.prefs().SetFloat(SoundManager::cSaveSeVolumeKey, c.se);
    rig.prefs().SetFloat(SoundManager::cSaveBgmVolumeKey, c.bgm);
    SoundManager* sound = rig.CreateManager();
    EXPECT_EQ(sound->Volume().mute, c.wantMute);
    EXPECT_EQ(sound->Volume().se, c.wantSe);
    EXPECT_EQ(sound->Volume().bgm, c.wantBgm);
  }
}

TEST(SoundManager, SaveWritesAllThreeKeysAndReadRestoresThem) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  // The two volumes differ so that a mix-up of their keys would show. The braces follow the order
  // bgm, se, mute.
  sound->Volume() = {0.3f, 0.6f, true};
  sound->Save();
  EXPECT_EQ(rig.prefs().GetInt(SoundManager::cSaveMuteKey, -5), 1);
  EXPECT_EQ(rig.prefs().GetFloat(SoundManager::cSaveSeVolumeKey, -5.0f), 0.6f);
  EXPECT_EQ(rig.prefs().GetFloat(SoundManager::cSaveBgmVolumeKey, -5.0f), 0.3f);
  EXPECT_FALSE(rig.prefs().HasPendingWrites()) << "Save commits at once";

  // Puts the defaults back in memory first, so the values checked below can only have come from
  // the store.
  sound->Volume().Reset();
  sound->Read();
  EXPECT_TRUE(sound->Volume().mute);
  EXPECT_EQ(sound->Volume().se, 0.6f);
  EXPECT_EQ(sound->Volume().bgm, 0.3f);

  // Unmuting has to write a 0 over the earlier 1; leaving the key alone would bring the mute back
  // at the next start.
  sound->Volume().mute = false;
  sound->Save();
  EXPECT_EQ(rig.prefs().GetInt(SoundManager::cSaveMuteKey, -5), 0);
}

TEST(SoundManager, MissingFoldersGiveNoClips) {
  Rig rig({}, {});
  // Removed after the rig has set up its folders and before the manager looks for clips.
  std::filesystem::remove_all(engine::Resources::Root() / "Audio");
  test_support::LogCapture log;
  SoundManager* sound = rig.CreateManager();
  EXPECT_TRUE(sound->SeClips().empty());
  EXPECT_TRUE(sound->BgmClips().empty());
  EXPECT_FALSE(log.lines.empty());
  // With no clips even index 0 is out of range: both requests pass without effect and the frame
  // starts nothing.
  sound->PlaySe(0);
  sound->PlayBgm(0);
  EXPECT_TRUE(rig.Frame().empty());
}

TEST(SoundVolume, ResetRestoresTheDefaults) {
  // All three fields differ from their defaults, so a field that Reset left out would be noticed.
  PN::Audio::SoundVolume v{0.1f, 0.2f, true};
  v.Reset();
  const PN::Audio::SoundVolume defaults;
  EXPECT_EQ(v.bgm, defaults.bgm);
  EXPECT_EQ(v.se, defaults.se);
  EXPECT_EQ(v.mute, defaults.mute);
  EXPECT_EQ(defaults.bgm, 1.0f);
  EXPECT_EQ(defaults.se, 1.0f);
  EXPECT_FALSE(defaults.mute);
}

}  // namespace
