// Driver script lines: any line parses to a command, a skip or an error without crashing, and
// what is echoed of it is printable text of bounded length.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "app/ScriptParser.h"
#include "engine/core/DebugHooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::DebugHooks;
  // The game scene's point words, so their argument counts are exercised too.
  static const auto words = [] {
    auto none = [](std::span<const std::string>) { return std::optional<engine::Vec2>(); };
    auto* kept = new std::vector<DebugHooks::Registration>;
    kept->push_back(DebugHooks::AddPoint("stock", 0, none));
    kept->push_back(DebugHooks::AddPoint("cell", 2, none));
    kept->push_back(DebugHooks::AddPoint("slot", 1, none));
    return kept;
  }();
  (void)words;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const app::ScriptParser::Result result = app::ScriptParser::Parse(line);
  if (const auto* error = std::get_if<app::ScriptParser::Error>(&result)) {
    FUZZ_CHECK(!error->message.empty());
  }
  // The echo of a bad line: no control character reaches the terminal, and at most 200
  // characters (a UTF-8 sequence counts once) are shown.
  const std::string shown = app::ScriptParser::Printable(line, 200);
  std::size_t characters = 0;
  for (unsigned char c : shown) {
    FUZZ_CHECK(c >= 0x20 && c != 0x7f);
    characters += (c & 0xc0) != 0x80;
  }
  FUZZ_CHECK(characters <= 200);
  if (line.size() <= 50 && line.find_first_of("\\") == std::string_view::npos) {
    bool plain = true;
    for (unsigned char c : line) plain = plain && c >= 0x20 && c < 0x7f;
    if (plain) FUZZ_CHECK(shown == line);
  }
  if (const auto* command = std::get_if<app::ScriptCommand>(&result)) {
    if (command->kind == app::ScriptCommand::Kind::Frames ||
        command->kind == app::ScriptCommand::Kind::Wait) {
      FUZZ_CHECK(command->frames >= 0 && command->frames <= app::ScriptParser::cMaxFrames);
    }
  }
  return 0;
}
