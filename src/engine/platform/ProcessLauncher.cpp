/*
 * Starts helper programs and remembers their process ids until waitpid has collected them. Launch,
 * Reap and WaitAll share that one list: Launch adds to it and first reaps what has ended, so
 * finished children do not pile up between launches. The list has no lock, so calls on one
 * launcher must not overlap.
 */
#include "engine/platform/ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/log/Log.h"

extern char** environ;

namespace engine {

ProcessLauncher::~ProcessLauncher() { Reap(); }

bool ProcessLauncher::Launch(const std::vector<std::string>& argv) {
  Reap();
  if (argv.empty() || argv.front().empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow the strings of `argv`, which must stay unchanged until the spawn returns;
  // the null added after them ends the vector.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // A helper starts with no signal blocked, whatever this process blocks for its own threads
  // (the window takes a second launch's request on a thread of its own).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args.front(), &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error number instead of setting errno, so the message is made from
  // `rc`.
  if (rc != 0) {
    Log::Warning("Platform: cannot start " + argv.front() + ": " + std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void ProcessLauncher::Reap() {
  for (auto it = children_.begin(); it != children_.end();) {
    int status = 0;
    pid_t done = waitpid(*it, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, so its entry goes too; a result of 0
    // means it still runs and stays listed.
    if (done == *it || (done < 0 && errno == ECHILD)) {
      it = children_.erase(it);
    } else {
      ++it;
    }
  }
}

int ProcessLauncher::WaitAll() {
  int succeeded = 0;
  for (pid_t pid : children_) {
    int status = 0;
    pid_t done;
    // A signal can interrupt the blocking wait; without the retry, clear() below would forget a
    // child that was never collected.
    do {
      done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
  }
  children_.clear();
  return succeeded;
}

}  // namespace engine
