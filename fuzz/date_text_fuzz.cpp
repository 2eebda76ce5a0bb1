// The date texts: the ranking's "year,month,day,hour,minute,second", its line-separated form
// in the preferences, and the --clock text. What reads is a real date and writes back the same.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/time/Clock.h"
#include "pn/utils/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using PN::Utils::Utils;
  for (char separator : {',', '\n'}) {
    if (const auto date = Utils::StringToDateTime(text, separator)) {
      FUZZ_CHECK(date->IsValid());
      const auto again =
          Utils::StringToDateTime(Utils::DateTimeToString(*date, separator), separator);
      FUZZ_CHECK(again && *again == *date);
    }
  }
  if (const auto clock = engine::Clock::Parse(text)) {
    FUZZ_CHECK(clock->IsValid());
    const auto again = engine::Clock::Parse(clock->ToString());
    FUZZ_CHECK(again && *again == *clock);
    FUZZ_CHECK(engine::Clock::DateTime::FromWallClockMilliseconds(
                   clock->ToWallClockMilliseconds()) == *clock);
  }
  return 0;
}
