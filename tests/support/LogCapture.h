// Captures the engine's log lines for the length of a test scope, so tests read the diagnostics
// the game writes instead of its stderr. The log has one sink: one capture at a time.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace test_support {

struct LogCapture {
  LogCapture() {
    engine::Log::SetSink(
        [](std::string_view level, std::string_view line, void* user) {
          auto* capture = static_cast<LogCapture*>(user);
          capture->levels.emplace_back(level);
          capture->lines.emplace_back(line);
        },
        this);
  }
  ~LogCapture() { engine::Log::SetSink(nullptr, nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines with exactly this text.
  int Count(std::string_view text) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
  // Lines written at this level ("info", "warning", "error").
  int CountLevel(std::string_view level) const {
    return static_cast<int>(std::count(levels.begin(), levels.end(), level));
  }
  // Whether some line contains `fragment`.
  bool Contains(std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(), [fragment](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    });
  }
  void Clear() {
    lines.clear();
    levels.clear();
  }

  std::vector<std::string> lines;   // the texts, in the order written
  std::vector<std::string> levels;  // the level of each line
};

}  // namespace test_support
