/*
 * Sends each message to the listeners and then to one output, which is the sink when one is set
 * and stderr otherwise. The enabled flag governs the listeners and stderr, but a sink gets its
 * lines even while logging is off.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
#ifdef QUOLIX_LOG_DEFAULT
bool gEnabled = true;
#else
bool gEnabled = false;
#endif
Log::Sink gSink = nullptr;
void* gSinkUser = nullptr;

// Start-up jobs on the background queue may write lines too.
std::mutex gListenersMutex;
std::vector<std::pair<Log::Sink, void*>> gListeners;

void write(std::string_view level, std::string_view line) {
  if (gEnabled) {
    std::vector<std::pair<Log::Sink, void*>> current;
    {
      // The lock covers just the copy. Calling listeners under it would deadlock as soon as one
      // added or removed a listener. One removed during the loop still gets this line.
      std::lock_guard<std::mutex> lock(gListenersMutex);
      current = gListeners;  // a listener may remove itself
    }
    for (const auto& [listener, user] : current) listener(level, line, user);
  }
  if (gSink) {
    gSink(level, line, gSinkUser);
    return;
  }
  if (!gEnabled) return;
  // A string_view need not end in a null character, so the length is passed as the precision.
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
void Log::AddListener(Sink listener, void* user) {
  std::lock_guard<std::mutex> lock(gListenersMutex);
  gListeners.emplace_back(listener, user);
}
void Log::RemoveListener(Sink listener, void* user) {
  std::lock_guard<std::mutex> lock(gListenersMutex);
  // An entry goes when both function and user match, so a pair added twice is removed entirely and
  // an unknown pair changes nothing.
  gListeners.erase(std::remove(gListeners.begin(), gListeners.end(), std::pair{listener, user}),
                   gListeners.end());
}

}  // namespace engine
