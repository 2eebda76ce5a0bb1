// A second launch of the game window on a data folder another copy holds: it asks the
// running window to come forward (a signal, SIGUSR1, sent only to a window of this same
// program that holds the folder's lock) and tells the player, without opening a window of its
// own or writing anything. The running window hears the request through ListenForRaise().
#pragma once

#include <filesystem>
#include <iosfwd>

#include "engine/prefs/StoreLock.h"

namespace app {

class SecondLaunch {
 public:
  // Exit codes: the running window was asked to come forward; it could not be asked.
  static constexpr int cExitRaised = 0;
  static constexpr int cExitAlreadyRunning = 1;

  // For a window: from now on a request to come forward is kept until taken, and wakes a
  // window asleep until its next input. Call first thing, before any thread starts (the
  // signal is blocked and taken by a thread of its own) and before the data folder's lock is
  // taken, so no request can find the process unready.
  static void ListenForRaise();
  // True once for each request (or several close together) since the last call.
  static bool TakeRaiseRequest();

  // Asks `holder` of `folder` to bring its window forward when it is a window of this
  // program, and says on `err` what happened; the exit code for this launch.
  static int Answer(const engine::StoreLock::Holder& holder, const std::filesystem::path& folder,
                    std::ostream& err);
  // Whether process `pid` runs this same program (its executable is this process's).
  static bool RunsThisProgram(pid_t pid);
};

}  // namespace app
