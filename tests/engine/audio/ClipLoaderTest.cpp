/*
 * Writes small sound files into temporary folders and checks which of them the clip loader turns
 * into clips, in what order, with what lengths and with what log lines. Each test fills its folder
 * first, then loads through a silent device, then reads the returned clips. Where log output
 * matters, the capture is created before the load so that it sees what the load writes. One test
 * goes through the installed device instead of passing one in.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLoader.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/log/Log.h"
#include "support/LogCapture.h"
#include "support/TestSounds.h"

namespace {

using namespace test_sounds;
using test_support::LogCapture;

std::vector<std::pair<std::string, double>> namesAndLengths(
    const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  std::vector<std::pair<std::string, double>> out;
  for (const auto& c : clips) out.emplace_back(c->Name(), c->Length());
  return out;
}

TEST(ClipLoader, LoadsSoundFilesSortedByFileName) {
  TempFolder folder("quolix-clips");
  const auto& dir = folder.path();
  writeFile(dir / "drop.wav", pcmWav({}, 8820));                   // 0.2 s
  writeFile(dir / "Click.WAV", pcmWav({.rate = 22050}, 2205));     // 0.1 s
  // The count is in frames, not samples: 44100 frames in two channels still last 1 s at 44100 Hz.
  writeFile(dir / "levelup.wav", pcmWav({.channels = 2}, 44100));  // 1 s
  // An Ogg length comes from the position on the last page over the rate in the header: 96000 /
  // 48000 = 2 s here, and 11025 / 44100 = 0.25 s for the next file.
  writeFile(dir / "theme.ogg", concat({oggPage(1, 0, true, vorbisIdHeader(48000, 2)),
                                       oggPage(1, 96000, false, Bytes(9, 0))}));
  writeFile(dir / "drop.ogg", concat({oggPage(1, 0, true, vorbisIdHeader(44100, 1)),
                                      oggPage(1, 11025, false, Bytes(9, 0))}));
  writeFile(dir / "readme.txt", Bytes(100, 'a'));
  writeFile(dir / "broken.wav", Bytes(40, 0));
  // A folder named like a sound must give no clip, and neither must the file inside it.
  std::filesystem::create_directories(dir / "nested.wav");
  writeFile(dir / "nested.wav" / "inner.wav", pcmWav({}, 100));

  engine::SilentAudioDevice device;
  LogCapture log;
  const auto clips = engine::ClipLoader::LoadAll(dir, device);

  // Byte order of file names: upper case first, and "drop.ogg" before "drop.wav".
  const std::vector<std::pair<std::string, double>> expected{
      {"Click", 0.1}, {"drop", 0.25}, {"drop", 0.2}, {"levelup", 1.0}, {"theme", 2.0}};
  EXPECT_EQ(namesAndLengths(clips), expected);
  EXPECT_TRUE(log.Contains("broken.wav"));
  // The silent device leaves clips without decoded sound, yet their lengths are known.
  for (const auto& c : clips) EXPECT_EQ(c->Chunk(), nullptr);
}

TEST(ClipLoader, FolderWithoutClipsGivesNoneQuietly) {
  TempFolder folder("quolix-clips-empty");
  writeFile(folder.path() / ".gitkeep", {});
  engine::SilentAudioDevice device;
  LogCapture log;
  EXPECT_TRUE(engine::ClipLoader::LoadAll(folder.path(), device).empty());
  EXPECT_TRUE(log.lines.empty());
}

TEST(ClipLoader, MissingFolderGivesNoneWithALogLine) {
  TempFolder folder("quolix-clips-missing");
  engine::SilentAudioDevice device;
  LogCapture log;
  for (const auto& path : {folder.path() / "absent", folder.path() / "file.wav"}) {
    // The second path exists but is a plain file, which must be reported like a folder that is
    // absent.
    if (path.extension() == ".wav") writeFile(path, pcmWav({}, 10));
    SCOPED_TRACE(path.string());
    log.Clear();
    EXPECT_TRUE(engine::ClipLoader::LoadAll(path, device).empty());
    EXPECT_TRUE(log.Contains(path.string()));
  }
}

TEST(ClipLoader, LoadAllClipsUsesTheInstalledDevice) {
  TempFolder folder("quolix-clips-installed");
  writeFile(folder.path() / "a.wav", pcmWav({}, 4410));
  engine::SilentAudioDevice device;
  engine::Audio::Install(&device);
  const auto clips = engine::LoadAllClips(folder.path());
  // Taken out before the ASSERT, which can leave the test early and would otherwise leave a
  // pointer to a destroyed local device installed.
  engine::Audio::Install(nullptr);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0]->Name(), "a");
  EXPECT_DOUBLE_EQ(clips[0]->Length(), 0.1);
}

}  // namespace
