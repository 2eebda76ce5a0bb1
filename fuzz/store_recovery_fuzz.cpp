// What is read back out of a damaged preference file, from any bytes: reading never crashes or
// runs away, and every row it gives has the store's shape (a UTF-8 key, a value of one of the
// three types, UTF-8 when it is a text), however the pages lie.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/prefs/StoreRecovery.h"
#include "engine/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const engine::StoreRecovery::Result result = engine::StoreRecovery::FromBytes(bytes);
  std::size_t held = 0;
  for (const auto& [key, value] : result.rows) {
    FUZZ_CHECK(engine::Utf8::IsValid(key));
    if (const std::string* text = std::get_if<std::string>(&value)) {
      FUZZ_CHECK(engine::Utf8::IsValid(*text));
      held += text->size();
    }
    held += key.size();
  }
  // A page is read into one row at most (the schema and the identity row aside): what comes
  // out is never more than the file.
  FUZZ_CHECK(held <= 4 * size + 64);
  FUZZ_CHECK(result.unreadablePages >= 0);
  return 0;
}
