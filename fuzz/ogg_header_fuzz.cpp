// Ogg Vorbis headers: any bytes give a length or a reason, never a crash; a length is finite
// and not negative.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "engine/audio/AudioFileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto length = engine::AudioFileInfo::OggVorbisLength(std::span(data, size), &error);
  if (length) FUZZ_CHECK(std::isfinite(*length) && *length >= 0);
  if (!length) FUZZ_CHECK(!error.empty());
  // Told apart by content, the same bytes give the same answer.
  const auto either = engine::AudioFileInfo::Length(std::span(data, size));
  if (size >= 4 && data[0] == 'O' && data[1] == 'g' && data[2] == 'g' && data[3] == 'S')
    FUZZ_CHECK(either.has_value() == length.has_value());
  return 0;
}
