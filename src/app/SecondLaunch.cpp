#include "app/SecondLaunch.h"

#include <pthread.h>
#include <signal.h>

#include <SDL.h>

#include <atomic>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>

namespace app {
namespace {

std::atomic<bool> gRaiseRequested{false};

}  // namespace

void SecondLaunch::ListenForRaise() {
  // The signal is taken by a thread of its own (sigwait), never by a handler: that thread may
  // hand SDL an event, which wakes a window asleep until its next input. Blocked here, before
  // any other thread starts, it reaches no other thread.
  sigset_t raise;
  sigemptyset(&raise);
  sigaddset(&raise, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &raise, nullptr);
  std::thread([raise] {
    for (;;) {
      int signal = 0;
      if (sigwait(&raise, &signal) != 0) continue;
      gRaiseRequested = true;
      // Before SDL's events are up this does nothing, and the first step finds the request.
      if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
      }
    }
  }).detach();
}

bool SecondLaunch::TakeRaiseRequest() { return gRaiseRequested.exchange(false); }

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
