/*
 * Works out how long a sound plays by walking the structure of a WAV or Ogg Vorbis file.
 * ReadLength pulls the whole file into memory and passes it to Length, which picks a parser from
 * the first four bytes. Both parsers step from block to block, remember the few fields they need,
 * and finish by dividing a frame count by the sample rate. Failures go through fail, so the caller
 * gets an empty optional and, if it passed a string, the reason.
 */
#include "engine/audio/AudioFileInfo.h"

#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::optional<double> fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return std::nullopt;
}

// Reads a little-endian number of up to four bytes, highest byte first so that each shift makes
// room for the next lower one: 44 AC 00 00 gives 0xAC44, or 44100. There is no bounds check here,
// so callers make sure that the bytes exist.
std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

std::uint64_t le64(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint64_t>(le(b, at, 4)) |
         (static_cast<std::uint64_t>(le(b, at + 4, 4)) << 32);
}

// A tag that would run past the end is a mismatch, so this can be asked of a buffer of any length,
// even an empty one.
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return b.size() >= at + n && std::memcmp(b.data() + at, tag, n) == 0;
}

// WAV encodings whose block-align field is the size of one sample frame.
bool isFrameAligned(std::uint32_t format) {
  switch (format) {
    case 0x0001:  // PCM
    case 0x0003:  // IEEE float
    case 0x0006:  // A-law
    case 0x0007:  // mu-law
    case 0xFFFE:  // extensible
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<double> AudioFileInfo::ReadLength(const std::filesystem::path& file,
                                                std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return fail(error, "cannot read the file");
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > cMaxFileBytes) return fail(error, "file too large");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(error, "cannot open the file");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and is turned down by Length, which finds no known tag in it.
  if (!bytes.empty() &&
      !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return fail(error, "cannot read the file");
  return Length(bytes, error);
}

std::optional<double> AudioFileInfo::Length(std::span<const std::uint8_t> bytes,
                                            std::string* error) {
  if (tagIs(bytes, 0, "RIFF")) return WavLength(bytes, error);
  if (tagIs(bytes, 0, "OggS")) return OggVorbisLength(bytes, error);
  return fail(error, "not a WAV or Ogg file");
}

std::optional<double> AudioFileInfo::WavLength(std::span<const std::uint8_t> bytes,
                                               std::string* error) {
  if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE"))
    return fail(error, "not a RIFF/WAVE file");

  bool haveFormat = false, haveData = false, haveFact = false;
  std::uint32_t format = 0, channels = 0, rate = 0, blockAlign = 0, factFrames = 0;
  std::uint64_t dataBytes = 0;

  std::size_t at = 12;
  // Each chunk starts with a four-byte tag and a four-byte size. Chunks may come in any order and
  // unknown ones are stepped over, so the checks on what was found wait until after the loop.
  while (at + 8 <= bytes.size()) {
    const std::uint64_t chunkSize = le(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // Bytes that really follow the chunk header. The declared size may be larger, so both are
    // checked before fields are read.
    const std::uint64_t present = bytes.size() - body;
    if (tagIs(bytes, at, "fmt ")) {
      if (chunkSize < 16 || present < 16) return fail(error, "WAV format chunk too short");
      format = le(bytes, body, 2);
      channels = le(bytes, body + 2, 2);
      rate = le(bytes, body + 4, 4);
      blockAlign = le(bytes, body + 12, 2);
      // The real encoding replaces the extensible tag here, so a compressed sub-format is not
      // taken for a frame-aligned one. A shorter header keeps 0xFFFE, which isFrameAligned
      // accepts.
      if (format == 0xFFFE && chunkSize >= 40 && present >= 40)
        format = le(bytes, body + 24, 2);  // sub-format GUID starts with the plain format tag
      haveFormat = true;
    } else if (tagIs(bytes, at, "fact")) {
      if (chunkSize >= 4 && present >= 4) {
        factFrames = le(bytes, body, 4);
        haveFact = true;
      }
    } else if (tagIs(bytes, at, "data")) {
      // A truncated file (or a streamed one with a size of 0xFFFFFFFF) counts what is there.
      dataBytes = chunkSize < present ? chunkSize : present;
      haveData = true;
    }
    // Past this line the chunk ends inside the buffer, so the step below, padding included, cannot
    // go beyond its end.
    if (chunkSize >= present) break;
    // Chunks are padded to an even length: a chunk at 12 with size 5 has its body at 20, and the
    // next one starts at 26.
    at = body + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
  }

  if (!haveFormat) return fail(error, "WAV file has no format chunk");
  if (!haveData) return fail(error, "WAV file has no data chunk");
  if (channels == 0 || rate == 0) return fail(error, "WAV format has no channels or rate");
  if (isFrameAligned(format)) {
    if (blockAlign == 0) return fail(error, "WAV format has no block size");
    // The integer division drops an incomplete last frame: 176403 bytes in blocks of 4 are 44100
    // frames, which is 1 second at 44100 Hz.
    return static_cast<double>(dataBytes / blockAlign) / rate;
  }
  // In other encodings a block is not one frame, so only the frame count from the fact chunk can
  // give the length.
  if (haveFact) return static_cast<double>(factFrames) / rate;
  return fail(error, "unsupported WAV encoding");
}

std::optional<double> AudioFileInfo::OggVorbisLength(std::span<const std::uint8_t> bytes,
                                                     std::string* error) {
  constexpr std::size_t cPageHeader = 27;
  bool haveStream = false;
  std::uint32_t serial = 0, rate = 0;
  std::uint64_t lastGranule = 0;
  bool haveGranule = false;

  std::size_t at = 0;
  while (at + cPageHeader <= bytes.size() && tagIs(bytes, at, "OggS")) {
    const std::size_t segments = bytes[at + 26];
    if (at + cPageHeader + segments > bytes.size()) break;
    std::size_t bodySize = 0;
    // The body size is the sum of the segment table: entries 255, 255 and 10 make 520 bytes, and
    // with a header of 27 + 3 the next page starts 550 bytes on.
    for (std::size_t i = 0; i < segments; ++i) bodySize += bytes[at + cPageHeader + i];
    const std::size_t body = at + cPageHeader + segments;
    if (body + bodySize > bytes.size()) break;  // truncated page: stop at the last whole one

    const std::uint64_t granule = le64(bytes, at + 6);
    const std::uint32_t pageSerial = le(bytes, at + 14, 4);
    const bool beginsStream = (bytes[at + 5] & 0x02) != 0;
    // The first Vorbis stream found is the one measured; pages with another serial number are
    // ignored. The 16 bytes asked for cover the rate field at offset 12.
    if (!haveStream && beginsStream && bodySize >= 16 && bytes[body] == 0x01 &&
        tagIs(bytes, body + 1, "vorbis")) {
      haveStream = true;
      serial = pageSerial;
      rate = le(bytes, body + 12, 4);
    } else if (haveStream && pageSerial == serial && granule != ~std::uint64_t{0}) {
      lastGranule = granule;
      haveGranule = true;
    }
    at = body + bodySize;
  }

  if (!haveStream) return fail(error, "not an Ogg Vorbis stream");
  if (rate == 0) return fail(error, "Ogg Vorbis stream has no rate");
  if (!haveGranule) return fail(error, "Ogg Vorbis stream has no audio pages");
  // The granule position counts samples per channel from the start, so 132300 at 44100 Hz is 3
  // seconds.
  return static_cast<double>(lastGranule) / rate;
}

}  // namespace engine
