// Runs the game binary as a child process with its standard streams on
// pipes, for end-to-end tests: write script lines, read answers line by line
// (with a time limit, so a hung child fails the test instead of blocking it),
// then collect the exit code and everything it wrote to stderr.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace e2e {

class ChildProcess {
 public:
  // Starts `program` with `args`; check started() before use. The child has this process's
  // environment without the locale's variables (LC_ALL, LC_MESSAGES, LANG), so its language
  // is the same on every machine, then each "NAME=value" of `env` set.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {}) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
      const std::string_view var(*e);
      const std::string_view name = var.substr(0, var.find('='));
      if (name == "LC_ALL" || name == "LC_MESSAGES" || name == "LANG") continue;
      if (std::any_of(env.begin(), env.end(),
                      [&](const std::string& set) { return set.substr(0, set.find('=')) == name; }))
        continue;
      vars.emplace_back(var);
    }
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    stdin_ = in[1];
    stdout_ = out[0];
    stderr_ = err[0];
  }
  ~ChildProcess() {
    CloseInput();
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {stdout_, stderr_})
      if (fd >= 0) ::close(fd);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Sends `signal` (SIGKILL: no chance to clean up); Wait() then collects the exit.
  void Kill(int signal = SIGKILL) {
    if (pid_ > 0 && !exited_) ::kill(pid_, signal);
  }

  bool Write(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(stdin_, text.data() + done, text.size() - done);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  void CloseInput() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
  }

  // The next line of stdout (without the newline), or nullopt at its end or
  // when none comes within `limit`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (const auto nl = outBuffer_.find('\n'); nl != std::string::npos) {
        std::string line = outBuffer_.substr(0, nl);
        outBuffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome_(stdout_, outBuffer_, static_cast<int>(left.count())))
        return std::nullopt;
    }
  }

  // Closes stdin, waits for the exit and returns the exit code (128 + signal
  // when killed). Collects the rest of stdout and stderr.
  int Wait() {
    CloseInput();
    // Drain both streams together, so a child that writes much to one of
    // them never blocks on a full pipe.
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
      pollfd p[2] = {{outOpen ? stdout_ : -1, POLLIN, 0}, {errOpen ? stderr_ : -1, POLLIN, 0}};
      if (::poll(p, 2, 20000) <= 0) break;
      if (outOpen && p[0].revents) outOpen = readSome_(stdout_, outBuffer_, 0);
      if (errOpen && p[1].revents) errOpen = readSome_(stderr_, err_, 0);
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // After Wait(): what is left of stdout, and all of stderr.
  const std::string& remainingOutput() const { return outBuffer_; }
  const std::string& errors() const { return err_; }

 private:
  // Appends what `fd` has within `timeout_ms`; false at its end or on timeout.
  static bool readSome_(int fd, std::string& into, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  bool exited_ = false;
  int stdin_ = -1, stdout_ = -1, stderr_ = -1;
  std::string outBuffer_, err_;
};

}  // namespace e2e
