// A game record as bytes, and back: "QXR", a format version byte, the
// length of the payload, the payload compressed with deflate (zlib), and a
// CRC-32 of the version and the payload. The payload is the header (rules
// version, mode, seed, ticket, how the game began), the count of entries, each
// entry's tag byte (its kind and the frames since the entry before), then all
// the entries' values in order: pointer positions as the change from the last
// one (moves as the change from the last move's change), numbers as
// variable-length integers. The tags lie apart from the values so deflate
// finds their long repeats.
// Reading is bounded whatever the bytes hold: the file's size, the payload's,
// the entries' count and frames, the texts' lengths; a record that breaks a
// rule is refused with the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "record/GameRecord.h"

class RecordCodec {
 public:
  static constexpr std::uint8_t cFormatVersion = 1;
  static constexpr std::string_view cMagic = "QXR";
  // Bounds of what is read.
  static constexpr std::size_t cMaxFileBytes = 1 << 20;     // 1 MiB
  static constexpr std::size_t cMaxPayloadBytes = 8 << 20;  // 8 MiB
  static constexpr std::size_t cMaxEntries = 2'000'000;
  static constexpr std::int64_t cMaxSessionFrames = 6LL * 60 * 60 * 60;  // six hours at 60 Hz
  static constexpr std::size_t cMaxTextBytes = 1024;
  static constexpr std::size_t cMaxTicketBytes = 128;
  static constexpr int cMaxSessions = 10'000;

  struct Error {
    std::string reason;
  };
  using Result = std::variant<GameRecord, Error>;

  // The record as bytes: deflate at its best compression, or, `fastest`, in deflate's stored
  // blocks (the copy kept with every stored step, made in a fraction of the time).
  static std::string Encode(const GameRecord& record, bool fastest = false);
  // The bytes as a record, or why they are not one.
  static Result Decode(std::string_view bytes);

  // The payload alone, uncompressed (for measuring and tests).
  static std::string EncodePayload(const GameRecord& record);
};
