// The preference file and its log as a damaged disk or another program might leave them:
// opening never crashes, and whatever it moves aside keeps the bytes that were there.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzCheck.h"
#include "engine/log/Log.h"
#include "engine/platform/TempFolder.h"
#include "engine/prefs/Prefs.h"

namespace {

std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEnabled(false);
  if (size < 3) return 0;
  // The first byte says whether a log lies beside the file; the next two where the input is
  // split between the file and its log.
  const bool withLog = data[0] & 1;
  const std::size_t split = std::min<std::size_t>(size - 3, (data[1] << 8 | data[2]) * 16u);
  const std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::string main = withLog ? bytes.substr(0, split) : bytes;
  const std::string log = withLog ? bytes.substr(split) : std::string();

  engine::TempFolder folder("quolix-fuzz-store-");
  if (!folder.Made()) return 0;
  const auto file = folder.path() / "prefs.sqlite3";
  std::ofstream(file, std::ios::binary) << main;
  if (withLog) std::ofstream(file.string() + "-wal", std::ios::binary) << log;
  {
    auto prefs = engine::Prefs::Open(file);
    for (const auto& kept : prefs->KeptAside()) {
      const std::string name = kept.filename().string();
      const bool isLog = name.find("-wal") != std::string::npos;
      FUZZ_CHECK(readBytes(kept) == (isLog ? log : main));
    }
    prefs->SetString("after", "opening");
  }
  FUZZ_CHECK(engine::Prefs::Open(file)->GetString("after") == "opening");
  return 0;
}
