#include "app/WindowFrontEnd.h"

#include "app/SecondLaunch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <fontconfig/fontconfig.h>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "app/WindowIcon.h"
#include "engine/core/BackgroundQueue.h"
#include "engine/core/BuildInfo.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {

// For start-up measurements: the wall-clock time of the first picture on
// screen, written to the file named by QUOLIX_FIRST_FRAME_FILE.
void stampFirstFrame() {
  const char* file = std::getenv("QUOLIX_FIRST_FRAME_FILE");
  if (!file || !*file) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (FILE* f = std::fopen(file, "w")) {
    std::fprintf(f, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fclose(f);
  }
}

// A new window's pixel memory is allocated page by page as the first frame is
// drawn into it (~8 ms for a 972 x 1728 window); faulting it in on another
// thread while the scene is built takes that off the first frame. The
// kernel does it without changing the pages' contents, so it may overlap
// the drawing.
std::future<void> populateInBackground(engine::BackgroundQueue& queue, const SDL_Surface* surface) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  if (!surface || !surface->pixels) return {};
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(surface->pixels);
  const std::uintptr_t begin = first & ~(page - 1);
  const std::uintptr_t end = first + static_cast<std::uintptr_t>(surface->h) * surface->pitch;
  return queue.Post(
      [begin, end] { madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE); });
#else
  (void)queue;
  (void)surface;
  return {};
#endif
}

// The screen-pixel bounds of an object's rectangle.
bool screenBounds(engine::GameObject* object, engine::Vec2& min, engine::Vec2& max) {
  const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return false;
  const engine::RectTransform::Bounds b = rect->WorldBounds();
  min = b.min;
  max = b.max;
  return true;
}

}  // namespace

WindowFrontEnd::WindowFrontEnd(Application& app) : app_(app) {}

WindowFrontEnd::~WindowFrontEnd() {
  app_.platform().SetClipboardWriter(nullptr);
  if (populating_.valid()) populating_.wait();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SDL_Point WindowFrontEnd::InitialSize(int usable_width, int usable_height) {
  int h = static_cast<int>(static_cast<float>(usable_height) * cDisplayShare);
  int w = h * 9 / 16;
  const int maxWidth = static_cast<int>(static_cast<float>(usable_width) * cDisplayShare);
  if (w > maxWidth) {
    w = maxWidth;
    h = w * 16 / 9;
  }
  return {std::max(w, 90), std::max(h, 160)};
}

SDL_Rect WindowFrontEnd::RestoredRect(std::optional<SDL_Rect> saved,
                                      std::span<const SDL_Rect> displays, SDL_Point fallback) {
  const SDL_Rect centred{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fallback.x, fallback.y};
  if (!saved || saved->w < cMinimumSize.x || saved->h < cMinimumSize.y) return centred;
  const SDL_Point middle{saved->x + saved->w / 2, saved->y + saved->h / 2};
  for (const SDL_Rect& d : displays) {
    if (!SDL_PointInRect(&middle, &d)) continue;
    SDL_Rect r = *saved;
    r.w = std::min(r.w, d.w);
    r.h = std::min(r.h, d.h);
    r.x = std::clamp(r.x, d.x, d.x + d.w - r.w);
    r.y = std::clamp(r.y, d.y, d.y + d.h - r.h);
    return r;
  }
  return centred;  // its display is gone
}

bool WindowFrontEnd::HasGpu() {
#ifdef __linux__
  // GL drivers need a render node (Mesa) or the NVIDIA device; without one,
  // "accelerated" GL is a software emulation that is slower to start and to
  // draw than SDL's own software renderer.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return std::filesystem::exists("/dev/nvidiactl", ec);
#else
  return true;
#endif
}

bool WindowFrontEnd::ShowsOnADisplay(const char* driver, const char* requested) {
  if (!driver) return false;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy") return true;
  return requested && name == requested;
}

bool WindowFrontEnd::Open() {
  // Font configuration takes a few milliseconds to load; it loads while SDL
  // connects to the display, so the first frame does not wait for it.
  std::future<void> fontConfig = app_.background().Post([] { FcInit(); });
  const bool opened = open_();
  fontConfig.wait();
  return opened;
}

bool WindowFrontEnd::open_() {
  // With no session bus, libdbus would try to start one (dbus-launch) while
  // SDL sets up its input methods; an input method needs a running bus anyway.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  // SDL reads the window class from the environment when it connects.
  setenv("SDL_VIDEO_X11_WMCLASS", cWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", cWindowClass, 0);
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // Touches come as finger events only.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    failure_ = std::string("cannot start the video system: ") + SDL_GetError();
    engine::Log::Error("Window: " + failure_);
    return false;
  }
  sdlStarted_ = true;
  // With no display SDL falls back to a window nobody can see; only ask for one on purpose.
  if (!ShowsOnADisplay(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
    failure_ = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset?)";
    engine::Log::Error("Window: " + failure_);
    return false;
  }
  app_.BeginOpeningAudio();  // overlaps the window's set-up

  std::vector<SDL_Rect> displays;
  for (int i = 0; i < std::max(SDL_GetNumVideoDisplays(), 0); ++i) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) SDL_GetDisplayBounds(i, &usable);
    displays.push_back(usable);
  }
  const SDL_Rect first = displays.empty() ? SDL_Rect{0, 0, 1080, 1920} : displays.front();
  // The place and size of the last run (the preference file opened meanwhile).
  engine::Prefs& prefs = app_.prefs();
  std::optional<SDL_Rect> saved;
  if (prefs.HasKey(cPrefWidth))
    saved = SDL_Rect{prefs.GetInt(cPrefX), prefs.GetInt(cPrefY), prefs.GetInt(cPrefWidth),
                     prefs.GetInt(cPrefHeight)};
  const SDL_Rect r = RestoredRect(saved, displays, InitialSize(first.w, first.h));
  window_ = SDL_CreateWindow("Quolix", r.x, r.y, r.w, r.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    engine::Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, cMinimumSize.x, cMinimumSize.y);
  // Positions, saved and asked for, are the client area's, as SDL_GetWindowPosition and
  // SDL_SetWindowPosition take them; some window managers put the frame where a new window
  // asked for its client area, so the first place they give is checked.
  if (r.x != static_cast<int>(SDL_WINDOWPOS_CENTERED)) placing_ = SDL_Point{r.x, r.y};
  noteNormalRect_();
  if (saved && prefs.GetInt(cPrefMaximized) != 0) SDL_MaximizeWindow(window_);

  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    // SDL_RENDER_DRIVER in the environment picks the renderer.
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  } else if (HasGpu()) {
    sdlRenderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_)
      engine::Log::Warning(std::string("Window: no accelerated renderer (") + SDL_GetError() +
                           "); drawing in software");
  }
  if (!sdlRenderer_) {
    // Straight to the window's pixels: no emulated GPU in between.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer_)
      populating_ = populateInBackground(app_.background(), SDL_GetWindowSurface(window_));
  }
  if (!sdlRenderer_) {
    engine::Log::Error(std::string("Window: cannot draw into the window: ") + SDL_GetError());
    return false;
  }
  renderer_ = std::make_unique<engine::Renderer>(sdlRenderer_);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
    engine::BuildInfo::qualityLevel = (info.flags & SDL_RENDERER_ACCELERATED) ? 1 : 0;
    // The software renderer draws into the window's surface, which keeps its
    // pixels: a frame repaints, and presents, only the boxes that changed.
    renderer_->partialRedraw = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  // SDL starts with text input on; the game turns it on for its input fields.
  SDL_StopTextInput();
  return true;
}

void WindowFrontEnd::refreshSizes_() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(sdlRenderer_, &dw, &dh) != 0) {
    dw = ww;
    dh = wh;
  }
  input_.SetSizes(ww, wh, dw, dh);
  // A replay keeps the screen the record was played on; the window follows it.
  if (!replay_) engine::Screen::SetSize(std::max(dw, 1), std::max(dh, 1));
  redraw_ = true;
}

void WindowFrontEnd::handle_(SDL_Event& event) {
  if (replay_) {
    // The record's input plays; the player's keys steer the replay.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) replay_->Key(event.key.keysym.sym);
  } else {
    input_.Translate(event, events_);
  }
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) toggleFullscreen_();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          refreshSizes_();
          noteNormalRect_();
          break;
        case SDL_WINDOWEVENT_MOVED:
          placeOnce_();
          noteNormalRect_();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Drawn on, or typed into: the window is on screen whatever the
          // window manager said before (some never send a restore).
          minimised_ = hidden_ = false;
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          hidden_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = hidden_ = false;
          redraw_ = true;
          break;
        default:
          break;
      }
      updateBackground_();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      appAway_ = true;
      updateBackground_();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      appAway_ = false;
      updateBackground_();
      break;
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw_ = true;
      break;
    case SDL_TEXTEDITING_EXT:
      SDL_free(event.editExt.text);
      break;  // ours to free
    default:
      break;
  }
}

void WindowFrontEnd::toggleFullscreen_() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    engine::Log::Warning(std::string("Window: cannot switch full screen: ") + SDL_GetError());
    return;
  }
  // Back in a window: the place and size it had (not every window system
  // puts them back by itself).
  if (full && normalRect_.w > 0 && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
    SDL_SetWindowSize(window_, normalRect_.w, normalRect_.h);
    SDL_SetWindowPosition(window_, normalRect_.x, normalRect_.y);
  }
  refreshSizes_();
}

void WindowFrontEnd::noteNormalRect_() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(window_, &normalRect_.x, &normalRect_.y);
  SDL_GetWindowSize(window_, &normalRect_.w, &normalRect_.h);
}

void WindowFrontEnd::placeOnce_() {
  if (!placing_) return;
  const SDL_Point wanted = *placing_;
  placing_.reset();  // once: a window manager that keeps moving it has the last word
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  if (x == wanted.x && y == wanted.y) return;
  engine::Log::Info("Window: placed at " + std::to_string(x) + "," + std::to_string(y) +
                    " instead of " + std::to_string(wanted.x) + "," + std::to_string(wanted.y) +
                    "; moving it back");
  SDL_SetWindowPosition(window_, wanted.x, wanted.y);
}

void WindowFrontEnd::saveRect_() {
  if (!window_ || normalRect_.w <= 0) return;
  engine::Prefs& prefs = app_.prefs();
  prefs.SetInt(cPrefX, normalRect_.x);
  prefs.SetInt(cPrefY, normalRect_.y);
  prefs.SetInt(cPrefWidth, normalRect_.w);
  prefs.SetInt(cPrefHeight, normalRect_.h);
  prefs.SetInt(cPrefMaximized, (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) ? 1 : 0);
}

void WindowFrontEnd::updateBackground_() {
  const bool away = minimised_ || hidden_ || appAway_;
  if (away == inBackground_ || !app_.started()) return;
  inBackground_ = away;
  if (away) {
    app_.Pause(true);
  } else {
    // The time away passes in real time only: the first step back is due at
    // once and the game goes on from where it stopped.
    away_ += steps_.Restart(clock_());
    slept_ = Slept::No;
    redraw_ = true;
    app_.Pause(false);
  }
}

void WindowFrontEnd::updateTextInput_() {
  engine::EventSystem& events = app_.engine().eventSystem();
  const bool wants = events.WantsTextInput();
  if (wants != textInputOn_) {
    textInputOn_ = wants;
    if (wants)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    textInputRect_ = {};
  }
  if (!wants) return;
  // Keep the IME's candidate window next to the field.
  engine::Vec2 min, max;
  if (!screenBounds(events.selected(), min, max)) return;
  SDL_Rect r = input_.ScreenRectToWindow(min, max);
  if (r.x != textInputRect_.x || r.y != textInputRect_.y || r.w != textInputRect_.w ||
      r.h != textInputRect_.h) {
    textInputRect_ = r;
    SDL_SetTextInputRect(&r);
  }
}

bool WindowFrontEnd::capture_(const std::string& path) {
  // The back buffer is only valid in a frame that drew.
  if (!drawn_) {
    renderer_->Draw(app_.engine().scene());
    drawn_ = true;
  }
  return engine::SaveWindowScreenshot(sdlRenderer_, path);
}

void WindowFrontEnd::present_() {
  if (populating_.valid()) populating_.get();
  if (renderer_->partialRedraw && !renderer_->damageIsWholeOutput()) {
    // Only the repainted boxes go to the screen (none, when nothing changed).
    SDL_RenderFlush(sdlRenderer_);
    const std::vector<SDL_Rect>& boxes = renderer_->damage();
    if (!boxes.empty())
      SDL_UpdateWindowSurfaceRects(window_, boxes.data(), static_cast<int>(boxes.size()));
  } else {
    SDL_RenderPresent(sdlRenderer_);
  }
  if (!presentedOnce_) {
    presentedOnce_ = true;
    stampFirstFrame();
    // Drawn once the game shows, so the first frame does not wait for it.
    WindowIcon::Apply(window_);
  }
}

void WindowFrontEnd::Begin(SceneBuilder build) {
  refreshSizes_();
  app_.Start(build, engine::Screen::width(), engine::Screen::height());
  app_.captureScreenshot = [this](const std::string& path) { return capture_(path); };
  // The share panel's copy: the window owns the desktop's clipboard selection.
  app_.platform().SetClipboardWriter(
      [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
  engine::Engine& engine = app_.engine();
  // Only the last step of a batch is drawn: the ones before it are never seen.
  engine.onDraw = [this, &engine] {
    // A replay's steps never are: it draws once a shown frame, after them (replayStep_).
    if (!drawStep_) return;
    if (redraw_) renderer_->Invalidate();
    if (renderer_->DrawIfChanged(engine.scene())) {
      drawn_ = true;
      redraw_ = false;
    }
  };
  if (!clock_) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    clock_ = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
  }
  // The first step is due at once.
  steps_ = engine::FixedStepClock(clock_() - cStepSeconds);
  slept_ = Slept::No;
  due_ = engine::Due::Now();
  replayLast_ = clock_();
}

void WindowFrontEnd::runSteps_(int count) {
  engine::Engine& engine = app_.engine();
  bool presented = false;
  for (int i = 0; i < count && !quit_; ++i) {
    const bool last = i == count - 1;
    // Input that came since the last step is delivered at this batch's last
    // step, after the steps whose time passed before it came.
    if (last) {
      for (auto& e : events_) engine.QueueInput(std::move(e));
      events_.clear();
    }
    drawStep_ = last;
    drawn_ = false;
    app_.Frame(cStepSeconds, cStepSeconds + away_);
    away_ = 0;
    ++stepsRun_;
    if (app_.QuitRequested()) quit_ = true;
    // A screenshot taken in an earlier step drew that step: shown, it is the newest picture.
    if (drawn_ && !last) presented = true;
  }
  drawStep_ = false;
  updateTextInput_();
  changed_ = drawn_ || presented;
  if (drawn_) present_();  // waits for vsync where the renderer has it
  due_ = engine.NextDue();
}

bool WindowFrontEnd::replayStep_() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle_(event);
  if (quit_) return false;
  const double start = clock_();
  // Seconds since the last shown frame; a longer stall is not made up.
  const double elapsed = std::min(start - replayLast_, 1.0);
  replayLast_ = start;
  drawn_ = false;
  // Fixed steps, as the game was played, at the speed's pace of real time (a slow draw runs
  // more steps a frame); only the last is drawn.
  const int speed = inBackground_ ? 0 : replay_->Speed();
  replayDue_ = speed > 0 ? replayDue_ + elapsed * speed / cStepSeconds : 0;
  const int steps = static_cast<int>(replayDue_);
  replayDue_ -= steps;
  for (int i = 0; i < steps && !app_.QuitRequested(); ++i) {
    app_.Frame(cStepSeconds, cStepSeconds);
    ++stepsRun_;
  }
  engine::Engine& engine = app_.engine();
  if (!drawn_ && (redraw_ || renderer_->Changed(engine.scene()))) {
    renderer_->Draw(engine.scene());
    drawn_ = true;
    redraw_ = false;
  }
  // The window keeps the recorded screen's size in pixels.
  int dw = 0, dh = 0;
  if (SDL_GetRendererOutputSize(sdlRenderer_, &dw, &dh) == 0 &&
      (dw != engine::Screen::width() || dh != engine::Screen::height())) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const double ratio = ww > 0 ? static_cast<double>(dw) / ww : 1.0;
    SDL_SetWindowSize(window_, static_cast<int>(engine::Screen::width() / ratio),
                      static_cast<int>(engine::Screen::height() / ratio));
  }
  if (drawn_) present_();
  const double spent = clock_() - start;
  if (spent < cStepSeconds) replay_->Wait(cStepSeconds - spent);
  return !quit_ && !app_.QuitRequested();
}

bool WindowFrontEnd::Step() {
  if (quit_) return false;
  if (replay_) return replayStep_();
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle_(event);
  if (quit_) return false;
  if (SecondLaunch::TakeRaiseRequest() && window_) {
    // Another launch on this data folder asked for this window instead of opening its own.
    engine::Log::Info("Window: a second launch asked for this window; it comes forward");
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
  }
  // In the background no step runs: the game waits, paused, for the window.
  if (inBackground_) return true;
  const double now = clock_();
  // Asleep with nothing due, the time that passed is no game time; asleep
  // towards a timer, it is, and its steps run now (a still game's steps are
  // cheap), up to the timer.
  if (slept_ == Slept::Idle) away_ += steps_.Restart(now);
  const int limit =
      slept_ == Slept::TowardsDue
          ? static_cast<int>(std::max<long>(engine::FixedStepClock::cMaxCatchUpSteps, sleptSteps_))
          : engine::FixedStepClock::cMaxCatchUpSteps;
  slept_ = Slept::No;
  const double droppedBefore = steps_.dropped();
  const int count = steps_.Advance(now, limit);
  // Time beyond the catch-up limit is real time, but no game time.
  away_ += std::max(steps_.dropped() - droppedBefore, 0.0);
  if (count > 0) runSteps_(count);
  return !quit_;
}

void WindowFrontEnd::Wait() {
  // A replay keeps its own pace (replayStep_).
  if (quit_ || replay_) return;
  SDL_Event event;
  sleptIdle_ = false;
  if (inBackground_) {
    // Away, nothing runs until the window comes back (or the game is closed).
    if (SDL_WaitEvent(&event)) handle_(event);
    return;
  }
  const double now = clock_();
  // Still: the last picture changed nothing and no step is due. One step more
  // after the last change lets hover and layout settle on what moved last.
  const bool still = !changed_ && !redraw_ && events_.empty() && !due_.IsNow();
  const long dueSteps =
      still && !due_.IsNever() ? engine::FixedStepClock::StepsFor(due_.seconds()) : 0;
  if (still && due_.IsNever()) {
    // Nothing moves and nothing is due: sleep until input (or a wake from
    // another thread); the time asleep is no game time.
    slept_ = Slept::Idle;
    sleptIdle_ = true;
    if (SDL_WaitEvent(&event)) handle_(event);
    return;
  }
  if (still && dueSteps > 1) {
    // Towards the next timer; input wakes the game earlier.
    slept_ = Slept::TowardsDue;
    sleptSteps_ = std::min(dueSteps, cMaxSleepSteps);
    const double wait = steps_.SecondsUntil(now, static_cast<int>(sleptSteps_));
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(wait * 1000.0)))) handle_(event);
    return;
  }
  // Running: until the next step is due (a present may already have waited
  // for vsync). Input that comes meanwhile waits for that step anyway.
  // Rounded up: a step is handed out a little early, so the wake finds it due
  // and no wait of 0 ms spins.
  const double wait = steps_.SecondsUntil(now);
  if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000.0)));
}

void WindowFrontEnd::End() {
  saveRect_();
  app_.Shutdown();  // commits the preferences
}

int WindowFrontEnd::Run(SceneBuilder build) {
  Begin(build);
  while (Step()) Wait();
  End();
  return 0;
}

}  // namespace app
