/*
 * Finds out whether the desktop asks for less animation by trying settings sources in turn until
 * one answers. Text from a settings file or from the gsettings process goes through a reader that
 * yields an optional, where true means animations are on, and ReducesMotion inverts the first such
 * value. A source that is absent, unreadable or unclear counts as silent. FromEnvironment gathers
 * the paths and a copy of the environment beforehand, so the search itself does not read the live
 * environment.
 */
#include "engine/platform/DesktopMotion.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this null-terminated array of "NAME=value" strings.
extern char** environ;

namespace engine {
namespace {

// Files of desktop settings are a few kilobytes; anything larger is not one.
constexpr std::streamsize cMaxSettingsBytes = 1 << 20;
// The limit for the whole answer, not for each read.
constexpr std::chrono::seconds cGsettingsTimeout{2};

// The result is a view into the caller's text and lives no longer than that text. The casts are
// needed because isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The value of `key` in `[group]` of a keyfile (the last one wins, as GLib
// reads it), without localised variants.
std::optional<std::string> keyfileValue(std::string_view text, std::string_view group,
                                        std::string_view key) {
  std::optional<std::string> found;
  bool inGroup = false;
  std::istringstream lines{std::string(text)};
  for (std::string raw; std::getline(lines, raw);) {
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      // The name between the brackets must match exactly, case included. Another header, or one
      // without its closing bracket, ends the current group.
      inGroup = line.size() >= 2 && line.back() == ']' && line.substr(1, line.size() - 2) == group;
      continue;
    }
    if (!inGroup) continue;
    const auto eq = line.find('=');
    // The line is split at the first '=', so the value may contain more of them.
    if (eq == std::string_view::npos || trim(line.substr(0, eq)) != key) continue;
    found = std::string(trim(line.substr(eq + 1)));
  }
  return found;
}

std::optional<bool> glibBoolean(std::string_view value) {
  const std::string v = lower(trim(value));
  if (v == "true" || v == "1" || v == "yes") return true;
  if (v == "false" || v == "0" || v == "no") return false;
  // Other text, empty included, is no answer rather than "off", so the search can go on to the
  // next source.
  return std::nullopt;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // The buffer starts at the full limit and is cut to what arrived. A short file puts the stream
  // in a failed state, but gcount still holds the number of bytes read. A longer file is read up
  // to the limit.
  std::string text(static_cast<size_t>(cMaxSettingsBytes), '\0');
  in.read(text.data(), cMaxSettingsBytes);
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

std::optional<bool> fromFile(const std::filesystem::path& file,
                             std::optional<bool> (*reader)(std::string_view)) {
  const std::optional<std::string> text = readSmallFile(file);
  return text ? reader(*text) : std::nullopt;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

std::optional<bool> DesktopMotion::FromGtkSettings(std::string_view settings_ini) {
  const auto value = keyfileValue(settings_ini, "Settings", "gtk-enable-animations");
  return value ? glibBoolean(*value) : std::nullopt;
}

std::optional<bool> DesktopMotion::FromKdeGlobals(std::string_view kdeglobals) {
  const auto value = keyfileValue(kdeglobals, "KDE", "AnimationDurationFactor");
  if (!value) return std::nullopt;
  char* end = nullptr;
  const double factor = std::strtod(value->c_str(), &end);
  // Refuses a value without a number, with trailing characters, below zero or NaN. "0" then gives
  // false, while "0.5" gives true because shortened animations are still on.
  if (end == value->c_str() || *end != '\0' || !(factor >= 0)) return std::nullopt;
  return factor > 0;
}

std::optional<bool> DesktopMotion::FromGsettings(std::string_view output) {
  return glibBoolean(output);
}

DesktopMotion::Sources DesktopMotion::FromEnvironment() {
  Sources s;
  const std::string configHome = env("XDG_CONFIG_HOME");
  // A relative path is ignored, as the XDG rules ask, and HOME is used instead. With neither,
  // userConfig stays empty and ReducesMotion skips the user's files.
  if (!configHome.empty() && configHome.front() == '/')
    s.userConfig = configHome;
  else if (const std::string home = env("HOME"); !home.empty())
    s.userConfig = std::filesystem::path(home) / ".config";
  std::string dirs = env("XDG_CONFIG_DIRS");
  if (dirs.empty()) dirs = "/etc/xdg";
  std::istringstream parts(dirs);
  // Empty and relative entries are dropped: "/etc/xdg:conf:/opt/x" leaves /etc/xdg and /opt/x, in
  // that order.
  for (std::string dir; std::getline(parts, dir, ':');)
    if (!dir.empty() && dir.front() == '/') s.systemConfig.emplace_back(dir);
  s.systemConfig.emplace_back("/etc");
  std::vector<std::string> environment;
  for (char** e = environ; e && *e; ++e) environment.emplace_back(*e);
  s.gsettings = [environment = std::move(environment)] { return RunGsettings(environment); };
  return s;
}

bool DesktopMotion::ReducesMotion(const Sources& sources) {
  // The sources are queued as functions so that nothing after the first answer is opened or run.
  // Capturing `sources` by reference works because the list does not outlive this call.
  std::vector<std::function<std::optional<bool>()>> askInTurn;
  if (sources.gsettings)
    askInTurn.push_back([&] {
      const auto out = sources.gsettings();
      return out ? FromGsettings(*out) : std::nullopt;
    });
  if (!sources.userConfig.empty()) {
    // The lambda takes `gtk` by value, as the loop variable is gone when the question is asked.
    for (const char* gtk : {"gtk-4.0", "gtk-3.0"})
      askInTurn.push_back([&, gtk] {
        return fromFile(sources.userConfig / gtk / "settings.ini", FromGtkSettings);
      });
    askInTurn.push_back(
        [&] { return fromFile(sources.userConfig / "kdeglobals", FromKdeGlobals); });
  }
  for (const auto& dir : sources.systemConfig)
    for (const char* gtk : {"gtk-4.0", "gtk-3.0"})
      askInTurn.push_back(
          [&dir, gtk] { return fromFile(dir / gtk / "settings.ini", FromGtkSettings); });
  for (const auto& ask : askInTurn)
    if (const std::optional<bool> animations = ask()) return !*animations;
  // When no source answers, motion stays on.
  return false;
}

std::optional<std::string> DesktopMotion::RunGsettings(
    const std::vector<std::string>& environment) {
  // The program is looked up here on the copied PATH: posix_spawnp would read
  // the live environment, which another thread may be changing.
  std::string program;
  std::string_view path = "/usr/local/bin:/usr/bin:/bin";
  for (const std::string& entry : environment)
    if (entry.starts_with("PATH=")) path = std::string_view(entry).substr(5);
  // Takes the first directory with an executable gsettings. For "/a:/bin" the entries are 0 to 2
  // and 3 to 7; then start becomes 8, past the size of 7, and the loop ends.
  for (std::size_t start = 0; start <= path.size() && program.empty();) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string_view dir = path.substr(start, end - start);
    // Empty and relative entries would depend on the working directory, so they are skipped.
    if (!dir.empty() && dir.front() == '/') {
      const std::string candidate = std::string(dir) + "/gsettings";
      if (access(candidate.c_str(), X_OK) == 0) program = candidate;
    }
    start = end + 1;
  }
  if (program.empty()) return std::nullopt;
  // These pointers borrow the strings of `environment`, which must stay unchanged until
  // posix_spawn returns.
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  int out[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copy that dup2 makes as its
  // stdout does not carry the flag.
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char arg0[] = "gsettings", arg1[] = "get", arg2[] = "org.gnome.desktop.interface",
       arg3[] = "enable-animations";
  char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write end, or the read loop would never see end of file.
  close(out[1]);
  std::string text;
  bool timedOut = false;
  if (spawned == 0) {
    // It answers from a local file in milliseconds; one that hangs is given up.
    const auto deadline = std::chrono::steady_clock::now() + cGsettingsTimeout;
    char buffer[256];
    while (text.size() < 4096) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{out[0], POLLIN, 0};
      // The time left is worked out anew each round, so signals or output in small pieces cannot
      // stretch the deadline. With none left, 0 stands for a timeout without polling.
      const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) {
        timedOut = ready == 0;
        break;
      }
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
  }
  // Closed before the wait, so a child with more to write than was read gets a broken pipe instead
  // of blocking on a full one while waitpid waits for it.
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  // A killed child is waited for as well, since it would otherwise remain as a zombie.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) return std::nullopt;
  // Text from a run that failed or died by a signal is dropped, even if it looks complete.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

}  // namespace engine
