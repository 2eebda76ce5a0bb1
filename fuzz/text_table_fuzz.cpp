// The text table: any document gives a table (empty at worst) without crashing, and every
// text it holds comes back from a lookup without a carriage return.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/log/Log.h"
#include "pn/translate/Config.h"
#include "pn/translate/TranslateManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEnabled(false);
  PN::Scene::Config::ChangeLanguage("ja");
  auto& table = PN::Translate::TranslateManager::Instance();
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const bool read = table.ReadDocument(xml, "fuzz");
  FUZZ_CHECK(read || table.Texts().empty());
  for (const auto& [id, row] : table.Texts()) {
    for (const std::string* text : {&row.jp, &row.eng, &row.kor, &row.sim, &row.tra})
      FUZZ_CHECK(text->find('\r') == std::string::npos);
    FUZZ_CHECK(table.GetText(id).find('\r') == std::string::npos);
  }
  return 0;
}
