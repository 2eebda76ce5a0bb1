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

  // Listeners see every line written while logging is on, besides stderr or
  // the sink (the debug console shows them), on the thread that wrote it.
  // Add and remove them on the main thread; remove a listener before it goes.
  static void AddListener(Sink listener, void* user);
  static void RemoveListener(Sink listener, void* user);
};

}  // namespace engine
