/*
 * Checks that a sound's length is worked out from its headers, without decoding, and that unusable
 * input is refused with an error text. The helpers assemble WAV and Ogg files byte by byte,
 * lengthCases() pairs each with its expected seconds, and one test runs the whole table through
 * AudioFileInfo::Length. A second test goes through real files on disk with ReadLength.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioFileInfo.h"
#include "support/TestSounds.h"

namespace {

using engine::AudioFileInfo;
using namespace test_sounds;

struct LengthCase {
  const char* what;
  Bytes bytes;
  std::optional<double> seconds;  // nothing: the file must be refused
};

// The size of compressed data does not tell how many samples it holds, so the length must come
// from the "fact" chunk: 11025 frames at 22050 Hz are 0.5 s. Without that chunk the file has to be
// refused.
Bytes adpcmWav(bool with_fact) {
  Chunk fmt = fmtChunk({.format = 0x0011, .channels = 1, .rate = 22050, .bits = 4});
  std::vector<Chunk> chunks{fmt};
  if (with_fact) {
    Chunk fact{"fact", {}};
    put(fact.body, 11025, 4);
    chunks.push_back(fact);
  }
  chunks.push_back(dataChunk(6000));
  return riff(chunks);
}

Bytes extensibleWav() {
  Chunk fmt = fmtChunk({.format = 0xFFFE, .channels = 2, .rate = 48000, .bits = 16});
  put(fmt.body, 22, 2);      // extension size
  put(fmt.body, 16, 2);      // valid bits
  put(fmt.body, 3, 4);       // channel mask
  put(fmt.body, 0x0001, 2);  // sub-format: PCM
  // An extensible format chunk is 40 bytes long; the rest of the sub-format identifier is filled
  // with zeros.
  fmt.body.resize(40, 0);
  // 48000 bytes at 4 bytes a frame are 12000 frames, or 0.25 s at 48 kHz.
  return riff({fmt, dataChunk(48000 * 4 / 4)});
}

// A granule position is the sample count reached at the end of its page, so the last one divided
// by the rate is the length: 66150 / 44100 = 1.5 s. The page bodies are only filler.
Bytes oggStream(std::uint32_t rate, std::initializer_list<std::uint64_t> granules) {
  Bytes out = oggPage(7, 0, true, vorbisIdHeader(rate, 2));
  for (auto g : granules) {
    const Bytes page = oggPage(7, g, false, Bytes(300, 0x55));
    out.insert(out.end(), page.begin(), page.end());
  }
  return out;
}

std::vector<LengthCase> lengthCases() {
  Bytes truncatedOgg = oggStream(44100, {22050, 44100});
  // The cut falls inside the last page's body, so its header is still readable. The page must not
  // count all the same, which leaves 22050 / 44100 = 0.5 s.
  truncatedOgg.resize(truncatedOgg.size() - 10);  // the last page is cut short
  Bytes foreignOgg =
      concat({oggPage(3, 0, true, Bytes(30, 1)), oggPage(3, 1000, false, Bytes(5, 1))});
  // Pages of streams 7 and 9 alternate. Only stream 7 is Vorbis, so the length is 4000 / 8000 =
  // 0.5 s and the far larger position of stream 9 must be ignored.
  Bytes twoStreams =
      concat({oggPage(7, 0, true, vorbisIdHeader(8000, 1)), oggPage(9, 0, true, Bytes(20, 2)),
              oggPage(7, 4000, false, Bytes(10, 0)), oggPage(9, 999999, false, Bytes(10, 0))});
  // Default WAV data is 16-bit mono at 44.1 kHz, 2 bytes a frame. The truncated case claims
  // 1000000 bytes but holds 8820, so 4410 frames or 0.1 s; one odd byte more, in the case after
  // it, changes nothing.
  return {
      {"16-bit mono 44.1 kHz", pcmWav({}, 22050), 0.5},
      {"8-bit stereo 22.05 kHz", pcmWav({.channels = 2, .rate = 22050, .bits = 8}, 33075), 1.5},
      {"32-bit float mono", pcmWav({.format = 3, .rate = 8000, .bits = 32}, 2000), 0.25},
      {"extensible stereo", extensibleWav(), 0.25},
      {"odd-sized chunk before the data is padded",
       riff({fmtChunk({}), Chunk{"LIST", Bytes(5, 'x')}, dataChunk(4410 * 2)}), 0.1},
      {"data chunk before the format chunk", riff({dataChunk(44100 * 2), fmtChunk({})}), 1.0},
      {"truncated data counts the samples present",
       riff({fmtChunk({}), Chunk{"data", Bytes(8820, 0), 1000000}}), 0.1},
      {"partial last frame is not counted", riff({fmtChunk({}), dataChunk(4410 * 2 + 1)}), 0.1},
      {"compressed with a frame count", adpcmWav(true), 0.5},
      {"compressed without a frame count", adpcmWav(false), std::nullopt},
      {"empty data", pcmWav({}, 0), 0.0},
      {"no data chunk", riff({fmtChunk({})}), std::nullopt},
      {"no format chunk", riff({dataChunk(100)}), std::nullopt},
      {"format chunk too short", riff({Chunk{"fmt ", Bytes(10, 1)}, dataChunk(100)}), std::nullopt},
      {"no channels", pcmWav({.channels = 0}, 100), std::nullopt},
      {"no sample rate", pcmWav({.rate = 0}, 100), std::nullopt},
      {"RIFF but not WAVE", concat({Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}}),
       std::nullopt},
      {"header cut off", Bytes{'R', 'I', 'F', 'F', 4, 0}, std::nullopt},
      {"empty file", Bytes{}, std::nullopt},
      {"unknown content", Bytes(64, 0x42), std::nullopt},
      {"Ogg Vorbis at 44.1 kHz", oggStream(44100, {10000, 30000, 66150}), 1.5},
      {"Ogg Vorbis, last page cut short", truncatedOgg, 0.5},
      {"Ogg Vorbis beside another stream", twoStreams, 0.5},
      {"Ogg without a Vorbis stream", foreignOgg, std::nullopt},
      {"Ogg Vorbis with a zero rate", oggStream(0, {1000}), std::nullopt},
      {"Ogg Vorbis with headers only", oggPage(7, 0, true, vorbisIdHeader(44100, 2)), std::nullopt},
  };
}

TEST(AudioFileInfo, LengthFromHeaders) {
  for (const auto& c : lengthCases()) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto seconds = AudioFileInfo::Length(c.bytes, &error);
    // Asks whether a length is expected, not whether it is zero: empty data is a valid file of 0.0
    // s.
    if (c.seconds) {
      ASSERT_TRUE(seconds.has_value()) << error;
      EXPECT_NEAR(*seconds, *c.seconds, 1e-9);
    } else {
      // The value after << is read only when the expectation fails, and then there is one.
      EXPECT_FALSE(seconds.has_value()) << *seconds;
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(AudioFileInfo, ReadsFilesAndRefusesMissingOnes) {
  TempFolder folder("quolix-audio-info");
  const auto file = folder.path() / "tone.wav";
  // 6000 frames at 8000 Hz are 0.75 s.
  writeFile(file, pcmWav({.rate = 8000}, 6000));
  std::string error;
  const auto seconds = AudioFileInfo::ReadLength(file, &error);
  ASSERT_TRUE(seconds.has_value()) << error;
  EXPECT_DOUBLE_EQ(*seconds, 0.75);

  EXPECT_FALSE(AudioFileInfo::ReadLength(folder.path() / "absent.wav", &error).has_value());
  EXPECT_FALSE(error.empty());
}

}  // namespace
