// Starts helper programs (xdg-open) from an argument vector, never through a shell, and collects
// them when they end so none is left behind as a zombie.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace engine {

class ProcessLauncher {
 public:
  ProcessLauncher() = default;
  ProcessLauncher(const ProcessLauncher&) = delete;
  ProcessLauncher& operator=(const ProcessLauncher&) = delete;
  ~ProcessLauncher();  // collects those that ended; the rest run on by themselves

  // Runs argv[0], looked up on PATH, with the given arguments and the standard streams on
  // /dev/null. Returns false (with a log line) when it could not be started.
  bool Launch(const std::vector<std::string>& argv);
  // Collects children that have ended, without waiting.
  void Reap();
  // Waits for every child not yet collected; returns how many of them exited with status 0.
  int WaitAll();
  std::size_t Running() const { return children_.size(); }

 private:
  std::vector<pid_t> children_;
};

}  // namespace engine
