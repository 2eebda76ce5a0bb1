// WAV headers: any bytes give a length or a reason, never a crash; a length is finite and not
// negative.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "engine/audio/AudioFileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto length = engine::AudioFileInfo::WavLength(std::span(data, size), &error);
  if (length) FUZZ_CHECK(std::isfinite(*length) && *length >= 0);
  if (!length) FUZZ_CHECK(!error.empty());
  return 0;
}
