// Reads driver script lines into commands: "frames N", "wait SECONDS",
// "drag FROM TO", "click NAME", "key NAME", "type TEXT", "state",
// "screenshot FILE.png" and "quit"; blank lines and "#" comments are skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/ScriptCommand.h"

namespace app {

class ScriptParser {
 public:
  // Scripted runs are 60 frames per second.
  static constexpr double cFramesPerSecond = 60.0;
  // Longest run one "frames" or "wait" line may ask for, in frames.
  static constexpr long cMaxFrames = 10'000'000;

  struct Skip {};  // a blank or comment line
  struct Error {
    std::string message;  // "unknown command 'xyz'"
  };
  using Result = std::variant<ScriptCommand, Skip, Error>;

  // Parses one line. Point words ("stock", "cell X Y") are those registered
  // in engine::DebugHooks at the time of the call.
  static Result Parse(std::string_view line);

  // "X,Y" in canvas units; nullopt if it is not two finite numbers.
  static std::optional<engine::Vec2> ParseCanvasPoint(std::string_view token);
  // `text` made safe to show on a terminal: control characters (C0, DEL and C1) and bytes
  // that are not UTF-8 written as \n, \t, \r or \xNN / \u00NN, and cut to at most
  // `max_chars` characters, ending in "..." when cut.
  static std::string Printable(std::string_view text, std::size_t max_chars);

  // "escape" (or "back"), "return", "backspace", ... ; nullopt if unknown.
  static std::optional<engine::KeyCode> ParseKey(std::string_view name);
};

}  // namespace app
