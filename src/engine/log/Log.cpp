#include "engine/log/Log.h"

#include <cstdio>

namespace engine {
namespace {
#ifdef QUOLIX_LOG_DEFAULT
bool gEnabled = true;
#else
bool gEnabled = false;
#endif
Log::Sink gSink = nullptr;
void* gSinkUser = nullptr;

void write(std::string_view level, std::string_view line) {
  if (gSink) {
    gSink(level, line, gSinkUser);
    return;
  }
  if (!gEnabled) return;
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(level.size()), level.data(),
               static_cast<int>(line.size()), line.data());
}
}  // namespace

bool Log::Enabled() { return gEnabled; }
void Log::SetEnabled(bool enabled) { gEnabled = enabled; }
void Log::Info(std::string_view line) { write("info", line); }
void Log::Warning(std::string_view line) { write("warning", line); }
void Log::Error(std::string_view line) { write("error", line); }
void Log::SetSink(Sink sink, void* user) {
  gSink = sink;
  gSinkUser = user;
}

}  // namespace engine
