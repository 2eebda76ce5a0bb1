// The windowed front end: an SDL2 window (portrait, resizable, HiDPI), input
// translated into engine events, frames paced by vsync, drawing presented
// only when the picture changed, an idle wait that lets a still game sleep,
// and the pause of a window sent to the background (minimised or hidden):
// the pause hooks run, frames stop and the time away is no game time.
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
    virtual int Speed() = 0;
    virtual void Key(SDL_Keycode key) = 0;

   protected:
    ~ReplayControl() = default;
  };

  // The window's class (X11 WM_CLASS, Wayland app id): the application id,
  // as the desktop entry's name and StartupWMClass, so the desktop pairs the
  // window with its menu entry and icon. SDL_VIDEO_X11_WMCLASS or
  // SDL_VIDEO_WAYLAND_WMCLASS set in the environment are kept.
  static constexpr const char* cWindowClass = "com.pelno.quolix";
  // Still frames in a row after which the loop waits for events.
  static constexpr int cIdleAfterFrames = 3;
  // Longest idle wait, so timers and routines still run (milliseconds).
  static constexpr int cIdleWaitMs = 100;
  // Frame pacing when nothing was presented (no vsync wait), in seconds.
  static constexpr double cFrameSeconds = 1.0 / 60.0;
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
  // Run in its parts: Begin builds the scene, each Step takes the pending
  // window events and runs one frame (false once the window closed or the
  // game quit), End sends the quit notice and commits the preferences.
  void Begin(SceneBuilder build);
  bool Step();
  void End();

  SDL_Window* window() const { return window_; }
  // Whether the window is away (minimised or hidden) and the game paused.
  bool InBackground() const { return inBackground_; }
  // Plays a record back: `control` paces the steps (set before Begin; it outlives the run).
  void SetReplay(ReplayControl* control) { replay_ = control; }
  // The clock frames are timed with, in seconds (tests give their own; the
  // default is SDL's performance counter). Set it before Begin().
  void SetClock(std::function<double()> seconds) { clock_ = std::move(seconds); }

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
  void saveRect_();
  void refreshSizes_();
  void updateTextInput_();
  void present_();
  bool capture_(const std::string& path);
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
  bool drawn_ = false;     // drawn in this frame, to be presented
  bool hadInput_ = false;  // input arrived since the last frame
  bool presentedOnce_ = false;
  bool textInputOn_ = false;
  std::function<double()> clock_;  // seconds
  double last_ = 0;                // clock at the last frame, seconds
  double away_ = 0;                // real seconds spent in the background, not yet given to a frame
  double awaySince_ = 0;           // clock when the background pause began, seconds
  // Why the game is in the background: the window minimised, hidden (unmapped),
  // or the system sending the whole application away (SDL's app events).
  bool minimised_ = false, hidden_ = false, appAway_ = false;
  bool inBackground_ = false;
  int stillFrames_ = 0;    // frames in a row that drew nothing new
  SDL_Rect normalRect_{};  // the last place and size neither maximised nor full screen
  SDL_Rect textInputRect_{};
  ReplayControl* replay_ = nullptr;
  double replayDue_ = 0;  // steps of a replay due and not run yet
};

}  // namespace app
