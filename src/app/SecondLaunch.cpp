#include "app/SecondLaunch.h"

#include <signal.h>

#include <SDL.h>

#include <atomic>
#include <ostream>
#include <string>
#include <system_error>

namespace app {
namespace {

volatile sig_atomic_t gRaiseRequested = 0;

void onRaise(int) { gRaiseRequested = 1; }

}  // namespace

void SecondLaunch::ListenForRaise() {
  struct sigaction action {};
  action.sa_handler = onRaise;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
}

bool SecondLaunch::TakeRaiseRequest() {
  if (!gRaiseRequested) return false;
  gRaiseRequested = 0;
  return true;
}

bool SecondLaunch::RunsThisProgram(pid_t pid) {
  if (pid <= 0) return false;
  std::error_code ec;
  const auto theirs = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  if (ec) return false;
  const auto ours = std::filesystem::read_symlink("/proc/self/exe", ec);
  return !ec && theirs == ours;
}

int SecondLaunch::Answer(const engine::StoreLock::Holder& holder,
                         const std::filesystem::path& folder, std::ostream& err) {
  // Only a window of this very program, named by the lock the kernel says it holds, is
  // signalled: nothing else ever receives the signal.
  const bool raised =
      holder.mode == "window" && RunsThisProgram(holder.pid) && kill(holder.pid, SIGUSR1) == 0;
  const std::string message =
      "Quolix is already running on " + folder.string() +
      (holder.pid > 0 ? " (process " + std::to_string(holder.pid) + ")" : std::string()) +
      (raised ? "; its window was asked to come forward."
              : ". Close it first to play here; nothing was changed.");
  err << "quolix: " << message << std::endl;
  if (!raised) {
    // The player may have started it from a menu, with no terminal to read: say it on screen
    // too, where there is a screen.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Quolix", message.c_str(), nullptr);
  }
  return raised ? cExitRaised : cExitAlreadyRunning;
}

}  // namespace app
