// Captures the engine's log lines for the length of a test scope.
#pragma once

#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace test_support {

struct LogCapture {
  LogCapture() {
    engine::Log::SetSink(
        [](std::string_view, std::string_view line, void* user) {
          static_cast<std::vector<std::string>*>(user)->emplace_back(line);
        },
        &lines);
  }
  ~LogCapture() { engine::Log::SetSink(nullptr, nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> lines;
};

}  // namespace test_support
