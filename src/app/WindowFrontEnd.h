// The windowed front end: an SDL2 window (portrait, resizable, HiDPI), input
// translated into engine events, the game's logic run on fixed 1/60 s steps
// as headless (engine::FixedStepClock: a slow frame runs several, a fast
// display none between two), drawing presented only when the picture
// changed, paced by vsync or by waiting for the next step, a still game
// asleep until input or its next timer, and the pause of a window sent to
// the background (minimised or hidden): the pause hooks run, steps stop and
// the time away is no game time.
#pragma once

#include <SDL.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/SdlInput.h"
#include "engine/time/Due.h"
#include "engine/time/FixedStepClock.h"

namespace engine {
class Renderer;
}

namespace app {

class WindowFrontEnd {
 public:
  // What plays a record back in the window instead of a player: it sets the speed (fixed
  // steps a 1/60 s of real time, 0 while paused) and takes the keys, which never reach the
  // game. The window then keeps to the recorded screen's size.
  class ReplayControl {
   public:
    // Steps a 1/60 s of real time (0: paused), asked once a shown frame.
    virtual int Speed() = 0;
    // A key the person watching pressed.
    virtual void Key(SDL_Keycode key) = 0;
    // Waits out the rest of a shown frame that took less than a step.
    virtual void Wait(double seconds) = 0;

   protected:
    ~ReplayControl() = default;
  };

  // The window's class (X11 WM_CLASS, Wayland app id): the application id,
  // as the desktop entry's name and StartupWMClass, so the desktop pairs the
  // window with its menu entry and icon. SDL_VIDEO_X11_WMCLASS or
  // SDL_VIDEO_WAYLAND_WMCLASS set in the environment are kept.
  static constexpr const char* cWindowClass = "com.pelno.quolix";
  // One step of the game's logic, in seconds: the headless driver's frame.
  static constexpr double cStepSeconds = engine::FixedStepClock::cStepSeconds;
  // Most steps a still game sleeps towards a timer before it wakes to run
  // them (10 s of game time), so no waking runs an unbounded batch.
  static constexpr long cMaxSleepSteps = 600;
  // Share of the usable display height the window takes at start.
  static constexpr float cDisplayShare = 0.9f;

  explicit WindowFrontEnd(Application& app);
  ~WindowFrontEnd();
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // Opens the window and its renderer; false (with a log line and failure())
  // when there is no display.
  bool Open();
  // Why Open() failed, for the player.
  const std::string& failure() const { return failure_; }
  // Whether SDL's video `driver` shows windows on a display: its offscreen and
  // dummy drivers count only when SDL_VIDEODRIVER (`requested`) asked for them.
  static bool ShowsOnADisplay(const char* driver, const char* requested);
  // Builds the scene and runs frames until the window closes or the game
  // quits; the preferences are committed at the end. Returns the exit code.
  int Run(SceneBuilder build);
  // Run in its parts: Begin builds the scene; each Step takes the pending
  // window events and runs the steps of game logic the clock has made due
  // (none, one, or several after a slow frame; at most
  // FixedStepClock::cMaxCatchUpSteps unless it slept towards a timer), input
  // delivered at the last of them, then draws and presents if the picture
  // changed (false once the window closed or the game quit); Wait sleeps
  // until the next step is due, or, while the game is still, until input
  // comes or its next timer is due; End sends the quit notice and commits
  // the preferences.
  void Begin(SceneBuilder build);
  bool Step();
  void Wait();
  void End();

  SDL_Window* window() const { return window_; }
  // Whether the window is away (minimised or hidden) and the game paused.
  bool InBackground() const { return inBackground_; }
  // Plays a record back: `control` paces the steps (set before Begin; it outlives the run).
  void SetReplay(ReplayControl* control) { replay_ = control; }
  // The clock steps are timed with, in seconds (tests give their own; the
  // default is SDL's performance counter). Set it before Begin().
  void SetClock(std::function<double()> seconds) { clock_ = std::move(seconds); }
  // Steps of game logic run so far.
  long StepsRun() const { return stepsRun_; }
  // Whether the last Wait slept with nothing due (until input), and when the
  // game next needed a step after the last Step (see engine::Engine::NextDue).
  bool SleptIdle() const { return sleptIdle_; }
  engine::Due NextDue() const { return due_; }

  // The initial window size in points for a usable display area: 9:16,
  // `cDisplayShare` of the height, narrowed to fit the width.
  static SDL_Point InitialSize(int usable_width, int usable_height);

  // Smallest window, in points.
  static constexpr SDL_Point cMinimumSize{180, 320};
  // Preference keys of the window's place and size in points (the last
  // normal, not maximised or full-screen, one) and of whether it was maximised.
  static constexpr const char* cPrefX = "windowX";
  static constexpr const char* cPrefY = "windowY";
  static constexpr const char* cPrefWidth = "windowWidth";
  static constexpr const char* cPrefHeight = "windowHeight";
  static constexpr const char* cPrefMaximized = "windowMaximized";
  // Where the window opens: the saved place and size when they are whole and
  // their middle lies on a display (shrunk and moved to lie inside it), else
  // `fallback` centred on the first display. x and y may be
  // SDL_WINDOWPOS_CENTERED.
  static SDL_Rect RestoredRect(std::optional<SDL_Rect> saved, std::span<const SDL_Rect> displays,
                               SDL_Point fallback);
  // Whether the machine has a graphics device its GL drivers can use; without
  // one the window draws with SDL's software renderer.
  static bool HasGpu();

 private:
  bool open_();
  void handle_(SDL_Event& event);
  void toggleFullscreen_();
  void noteNormalRect_();
  void placeOnce_();
  void saveRect_();
  void refreshSizes_();
  void updateTextInput_();
  void present_();
  bool capture_(const std::string& path);
  // Runs `count` steps, the queued input delivered at the last; draws the last.
  void runSteps_(int count);
  // How the last Wait slept: not at all, towards a timer, or until input.
  enum class Slept { No, TowardsDue, Idle };
  // Enters or leaves the background pause once the reasons for it change.
  void updateBackground_();
  // One shown frame of a replay: its steps, at the recorded screen's size.
  bool replayStep_();

  Application& app_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::future<void> populating_;  // faulting in the window's pixel memory
  std::unique_ptr<engine::Renderer> renderer_;
  SdlInput input_;
  std::vector<engine::InputEvent> events_;
  bool sdlStarted_ = false;
  std::string failure_ = "cannot open a window";
  bool quit_ = false;
  bool redraw_ = true;     // exposed or resized: draw even if unchanged
  bool drawn_ = false;     // drawn in this step, to be presented
  bool drawStep_ = false;  // the step being run is the last of its batch: it draws
  bool changed_ = true;    // the last batch drew a new picture
  bool presentedOnce_ = false;
  bool textInputOn_ = false;
  std::function<double()> clock_;  // seconds
  engine::FixedStepClock steps_;
  long stepsRun_ = 0;
  engine::Due due_ = engine::Due::Now();  // when the game next needs a step
  Slept slept_ = Slept::No;
  long sleptSteps_ = 0;  // steps the last sleep towards a timer was for
  bool sleptIdle_ = false;
  double away_ = 0;  // real seconds that were no game time, not yet given to a step
  // Why the game is in the background: the window minimised, hidden (unmapped),
  // or the system sending the whole application away (SDL's app events).
  bool minimised_ = false, hidden_ = false, appAway_ = false;
  bool inBackground_ = false;
  SDL_Rect normalRect_{};  // the last place and size neither maximised nor full screen
  // Where the window's client area was asked to open, until the window manager has placed it:
  // one that takes the asked place for its frame's (openbox) is corrected once.
  std::optional<SDL_Point> placing_;
  SDL_Rect textInputRect_{};
  ReplayControl* replay_ = nullptr;
  double replayDue_ = 0;   // steps of a replay due and not run yet
  double replayLast_ = 0;  // clock at a replay's last shown frame, seconds
};

}  // namespace app
