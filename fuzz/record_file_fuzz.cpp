// Game record files (records/*.qxr, the bytes sent with a score, --verify's input): what
// reads is within the reader's bounds and writes back to a record that reads the same.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzCheck.h"
#include "record/Base64.h"
#include "record/RecordCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = RecordCodec::Decode(bytes);
  if (const auto* record = std::get_if<GameRecord>(&read)) {
    FUZZ_CHECK(record->entries.size() <= RecordCodec::cMaxEntries);
    FUZZ_CHECK(record->ticket.size() <= RecordCodec::cMaxTicketBytes);
    for (const GameRecord::Entry& e : record->entries)
      FUZZ_CHECK(e.frame >= 0 && e.frame <= RecordCodec::cMaxSessionFrames);
    const auto again = RecordCodec::Decode(RecordCodec::Encode(*record));
    FUZZ_CHECK(std::holds_alternative<GameRecord>(again));
    FUZZ_CHECK(std::get<GameRecord>(again) == *record);
  } else {
    FUZZ_CHECK(!std::get<RecordCodec::Error>(read).reason.empty());
  }
  // The same bytes as the base64 text the preferences keep.
  const auto text = Base64::Decode(bytes);
  if (text) FUZZ_CHECK(Base64::Encode(*text) == bytes);
  return 0;
}
