// The engine's diagnostic log: one line per message to stderr, written only
// when logging is on (debug builds, or --log).
#pragma once

#include <string_view>

namespace engine {

class Log {
 public:
  static bool Enabled();
  static void SetEnabled(bool enabled);

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);

  // Tests capture lines instead of reading stderr. Pass nullptr to stop.
  using Sink = void (*)(std::string_view level, std::string_view line, void* user);
  static void SetSink(Sink sink, void* user);
};

}  // namespace engine
