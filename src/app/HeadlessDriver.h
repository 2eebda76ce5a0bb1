// The front end with no window: runs the game in fixed 1/60 s frames and
// takes its input from a script of driver commands, performed through the
// real event system; answers "state" with one JSON line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/ScriptCommand.h"
#include "engine/math/Vector.h"
#include "engine/time/FixedStepClock.h"

namespace engine {
class Scene;
}

namespace app {

class Application;

class HeadlessDriver {
 public:
  // One frame: the window's step (engine::FixedStepClock), so both run the same game.
  static constexpr double cFrameSeconds = engine::FixedStepClock::cStepSeconds;
  // Pointer moves of one scripted drag, one per frame.
  static constexpr int cDragMoves = 10;

  // Longest script line, in bytes; a longer one stops the run (cExitBadScript).
  static constexpr std::size_t cMaxLineBytes = 64 * 1024;
  // Most characters of an error message (which quotes the line) written to `err`.
  static constexpr std::size_t cMaxEchoChars = 200;

  static constexpr int cExitOk = 0;
  static constexpr int cExitFailed = 1;     // a command could not be carried out
  static constexpr int cExitBadScript = 2;  // unknown command, malformed line, unknown name

  // Draws the scene offscreen into a PNG of width x height pixels.
  using Capture = std::function<bool(engine::Scene& scene, int width, int height,
                                     const std::filesystem::path& png_file)>;

  // `app` must be started; `capture` serves "screenshot" and the game's own
  // screenshot requests.
  HeadlessDriver(Application& app, Capture capture);

  // Runs the script line by line to its end, a "quit" line or the game's own
  // quit, then shuts the application down. "state" answers are flushed at
  // once, so a program can drive the game through a pipe. Returns the exit
  // code; errors are reported on `err` as "script line N: ...".
  int Run(std::istream& script, std::ostream& out, std::ostream& err);

  // Runs one parsed command. Returns cExitOk, or the exit code with `error`
  // set when it cannot be done.
  int Execute(const ScriptCommand& command, std::ostream& out, std::string& error);

  // Reads one line (without its newline) of at most cMaxLineBytes. A longer one is given up
  // as soon as it passes the limit, with `too_long` set and the rest of it left unread, so no
  // line costs more memory or time than that. False at the end.
  static bool ReadLine(std::istream& in, std::string& line, bool& too_long);

  // Frames run so far by this driver.
  long framesRun() const { return framesRun_; }

 private:
  void frame_();
  void frames_(long count);
  std::optional<engine::Vec2> resolve_(const ScriptPoint& point, std::string& error) const;
  int drag_(const ScriptCommand& c, std::string& error);
  int click_(const ScriptCommand& c, std::string& error);
  int screenshot_(const std::filesystem::path& file, std::string& error);
  bool quitting_() const;

  Application& app_;
  Capture capture_;
  long framesRun_ = 0;
  bool quitCommand_ = false;
};

}  // namespace app
