// Record files made by hand around a payload of the test's choosing, with the right length and
// checksum, so a test reaches the reader's checks past the file's frame (RecordCodec's format).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

#include "record/RecordCodec.h"

namespace test_support {

inline std::string WrapRecordPayload(const std::string& payload,
                                     std::uint8_t version = RecordCodec::cFormatVersion) {
  std::string out(RecordCodec::cMagic);
  out += static_cast<char>(version);
  for (std::uint64_t v = payload.size();; v >>= 7) {
    out += static_cast<char>(v < 0x80 ? v : (v & 0x7f) | 0x80);
    if (v < 0x80) break;
  }
  uLongf bound = compressBound(static_cast<uLong>(payload.size()));
  std::string z(bound, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &bound,
            reinterpret_cast<const Bytef*>(payload.data()), static_cast<uLong>(payload.size()), 9);
  z.resize(bound);
  out += z;
  uLong crc = crc32(0L, Z_NULL, 0);
  const Bytef v = version;
  crc = crc32(crc, &v, 1);
  crc =
      crc32(crc, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size()));
  for (int i = 0; i < 4; ++i) out += static_cast<char>((crc >> (8 * i)) & 0xff);
  return out;
}

}  // namespace test_support
