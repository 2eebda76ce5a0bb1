/*
 * Reads the effect WAV files straight from the source assets, without the audio engine, and checks
 * their format, length, level and edges, and that no two are identical. readPcm walks the chunks
 * of a file and keeps both the decoded samples and the raw bytes. The first test judges the
 * samples, the second compares the bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::filesystem::path cFolder = std::filesystem::path(QUOLIX_SOURCE_ASSETS) / "Audio/SE";

// The effects the game asks for by name.
const char* const cNames[] = {"click",        "drop",      "return",   "divide0",
                              "allDisappear", "countDown", "finished", "levelup"};

struct Pcm {
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::vector<double> samples;  // -1 to 1
  std::vector<char> raw;
};

// Joins n little-endian bytes, highest first; n may be at most 4. For example 44 AC 00 00 (hex)
// gives 0xAC44 = 44100. The cast to an unsigned byte matters: where char is signed, AC would
// otherwise extend its sign over the upper bits. The caller makes sure the bytes exist.
std::uint32_t le(const std::vector<char>& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

// Reads a plain PCM WAV; fails the test on anything else.
Pcm readPcm(const std::filesystem::path& file) {
  Pcm pcm;
  std::ifstream in(file, std::ios::binary);
  pcm.raw.assign(std::istreambuf_iterator<char>(in), {});
  const auto& b = pcm.raw;
  if (b.size() < 12 || std::string(b.data(), 4) != "RIFF" ||
      std::string(b.data() + 8, 4) != "WAVE") {
    ADD_FAILURE() << file << " is not a WAV file";
    return pcm;
  }
  // The first chunk follows the 12-byte RIFF header. Each has an 8-byte head, a tag and a size,
  // and unknown tags are skipped.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string tag(b.data() + at, 4);
    const std::uint32_t size = le(b, at + 4, 4);
    const std::size_t body = at + 8;
    // A chunk that claims to reach past the end of the file stops the walk; what was read before
    // it is kept.
    if (body + size > b.size()) break;
    if (tag == "fmt ") {
      pcm.format = static_cast<std::uint16_t>(le(b, body, 2));
      pcm.channels = static_cast<std::uint16_t>(le(b, body + 2, 2));
      pcm.rate = le(b, body + 4, 4);
      pcm.bits = static_cast<std::uint16_t>(le(b, body + 14, 2));
    } else if (tag == "data" && pcm.bits == 16) {
      // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1. The samples are
      // decoded only if the format chunk came earlier and gave 16 bits.
      for (std::size_t i = 0; i + 1 < size; i += 2)
        pcm.samples.push_back(static_cast<std::int16_t>(le(b, body + i, 2)) / 32768.0);
    }
    // RIFF pads chunks to an even length: a 5-byte body is followed by one filler byte, so the
    // next chunk starts 6 bytes after it.
    at = body + size + (size & 1u);
  }
  return pcm;
}

TEST(SoundEffectClips, EachEffectIsAShortCleanMonoClip) {
  for (const char* name : cNames) {
    SCOPED_TRACE(name);
    const auto file = cFolder / (std::string(name) + ".wav");
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    const Pcm pcm = readPcm(file);
    EXPECT_EQ(pcm.format, 1);
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.rate, 44100u);
    EXPECT_EQ(pcm.bits, 16);
    ASSERT_FALSE(pcm.samples.empty());

    // The clip is mono, so one sample is one time step: 0.05 s is 2205 samples and 1.2 s is 52920.
    const double seconds = static_cast<double>(pcm.samples.size()) / 44100.0;
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 1.2);

    double peak = 0.0;
    for (double s : pcm.samples) peak = std::max(peak, std::abs(s));
    // The allowed range of -3.5 to -2.5 dB means a peak of about 0.67 to 0.75 of full scale. A
    // silent clip gives minus infinity and fails.
    const double peakDb = 20.0 * std::log10(peak);
    EXPECT_NEAR(peakDb, -3.0, 0.5) << "peak level in dBFS";

    // Starting and ending at rest: no click at either edge.
    EXPECT_LT(std::abs(pcm.samples.front()), 0.01);
    EXPECT_LT(std::abs(pcm.samples.back()), 0.01);
  }
}

TEST(SoundEffectClips, EffectsAreDistinct) {
  std::vector<std::vector<char>> files;
  for (const char* name : cNames)
    files.push_back(readPcm(cFolder / (std::string(name) + ".wav")).raw);
  // Starting j after i compares each pair once and never a file with itself.
  for (std::size_t i = 0; i < files.size(); ++i)
    for (std::size_t j = i + 1; j < files.size(); ++j)
      EXPECT_NE(files[i], files[j]) << cNames[i] << " and " << cNames[j] << " are the same file";
}

}  // namespace
