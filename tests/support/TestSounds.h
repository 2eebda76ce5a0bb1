// Builds small sound files in memory (WAV and Ogg page streams) for the audio tests.
#pragma once

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace test_sounds {

using Bytes = std::vector<std::uint8_t>;

inline void put(Bytes& b, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) b.push_back(static_cast<std::uint8_t>(v & 0xFF));
}
inline void putTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct WavFormat {
  std::uint16_t format = 1;  // PCM
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
};

// One RIFF chunk; `declared` overrides the size field (to fake a truncated file).
struct Chunk {
  std::string tag;
  Bytes body;
  long long declared = -1;
};

inline Chunk fmtChunk(const WavFormat& f) {
  Chunk c{"fmt ", {}};
  const std::uint16_t align = static_cast<std::uint16_t>(f.channels * f.bits / 8);
  put(c.body, f.format, 2);
  put(c.body, f.channels, 2);
  put(c.body, f.rate, 4);
  put(c.body, static_cast<std::uint64_t>(f.rate) * align, 4);
  put(c.body, align, 2);
  put(c.body, f.bits, 2);
  return c;
}

inline Chunk dataChunk(std::size_t bytes) { return Chunk{"data", Bytes(bytes, 0)}; }

inline Bytes riff(const std::vector<Chunk>& chunks) {
  Bytes b;
  putTag(b, "RIFF");
  put(b, 0, 4);
  putTag(b, "WAVE");
  for (const auto& c : chunks) {
    putTag(b, c.tag.c_str());
    put(b, c.declared >= 0 ? static_cast<std::uint64_t>(c.declared) : c.body.size(), 4);
    b.insert(b.end(), c.body.begin(), c.body.end());
    if (c.body.size() % 2 == 1) b.push_back(0);  // chunks are word aligned
  }
  const std::uint64_t riffSize = b.size() - 8;
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
  return b;
}

// A plain PCM file of `frames` silent sample frames.
inline Bytes pcmWav(const WavFormat& f, std::size_t frames) {
  return riff({fmtChunk(f), dataChunk(frames * f.channels * f.bits / 8)});
}

// One Ogg page with a single packet of `body`.
inline Bytes oggPage(std::uint32_t serial, std::uint64_t granule, bool first, const Bytes& body) {
  Bytes b;
  putTag(b, "OggS");
  b.push_back(0);              // version
  b.push_back(first ? 2 : 0);  // beginning-of-stream flag
  put(b, granule, 8);
  put(b, serial, 4);
  put(b, 0, 4);  // sequence
  put(b, 0, 4);  // checksum (not checked by the reader)
  std::vector<std::uint8_t> lacing;
  std::size_t left = body.size();
  while (left >= 255) {
    lacing.push_back(255);
    left -= 255;
  }
  lacing.push_back(static_cast<std::uint8_t>(left));
  b.push_back(static_cast<std::uint8_t>(lacing.size()));
  b.insert(b.end(), lacing.begin(), lacing.end());
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline Bytes vorbisIdHeader(std::uint32_t rate, std::uint8_t channels) {
  Bytes b{0x01, 'v', 'o', 'r', 'b', 'i', 's'};
  put(b, 0, 4);  // version
  b.push_back(channels);
  put(b, rate, 4);
  put(b, 0, 12);  // bitrates
  b.push_back(0xB8);
  b.push_back(1);
  return b;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A fresh empty folder under the system temp directory, removed on destruction.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path path_;
};

}  // namespace test_sounds
