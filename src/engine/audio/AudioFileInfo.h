// Reads a sound file's playing length from its headers (WAV and Ogg Vorbis) without decoding it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

class AudioFileInfo {
 public:
  // Length in seconds of the file at `file`, told apart by its content (RIFF/WAVE or Ogg).
  // On failure returns nothing and, if `error` is given, a short reason.
  static std::optional<double> ReadLength(const std::filesystem::path& file,
                                          std::string* error = nullptr);

  // The same for bytes already in memory.
  static std::optional<double> Length(std::span<const std::uint8_t> bytes,
                                      std::string* error = nullptr);
  static std::optional<double> WavLength(std::span<const std::uint8_t> bytes,
                                         std::string* error = nullptr);
  static std::optional<double> OggVorbisLength(std::span<const std::uint8_t> bytes,
                                               std::string* error = nullptr);

  // Files above this size are refused rather than read into memory.
  static constexpr std::uintmax_t cMaxFileBytes = 256u * 1024u * 1024u;
};

}  // namespace engine
