// settings.json: any text gives settings (the defaults at worst) without throwing or crashing.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/log/Log.h"
#include "engine/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEnabled(false);
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  const engine::Settings settings = engine::Settings::Parse(json, "fuzz");
  // Keys with a compiled-in default always have a value.
  FUZZ_CHECK(settings.Has(engine::Settings::cStoreWebHost));
  return 0;
}
