// A window sent to the background (minimised, hidden, or the whole
// application sent away) pauses the game as a phone does: the pause hooks
// run in creation order, frames stop, a time-limit game's clock does not
// run, and the game goes on from where it was when the window returns.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ScopedEnv.h"
#include "app/WindowFrontEnd.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "flow/GameSceneManager.h"
#include "flow/TimeBarController.h"
#include "flow/TitleSceneManager.h"
#include "scene/build/GameSceneBuilder.h"
#include "support/TestTempDir.h"

namespace app {
namespace {

using Log = std::vector<std::string>;

// Writes down its frames and its pause hooks.
class Recorder : public engine::Component {
 public:
  Recorder(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Update() override { log_->push_back(name_ + " update"); }
  void OnApplicationPause(bool paused) override {
    log_->push_back(name_ + (paused ? " paused" : " resumed"));
    // What a pause hook stores must be on disk before the game can be ended
    // in the background.
    if (paused) engine::PlayerPrefs::SetInt("recorderPaused", 1);
  }

 private:
  Log* log_;
  std::string name_;
};

class WindowBackground : public ::testing::Test {
 protected:
  static constexpr double cFrame = 1.0 / 60.0;  // seconds

  void SetUp() override {
    {
      // A player past the tutorial, so the game opens on the title.
      auto prefs = engine::Prefs::Open(dir_ / "prefs.sqlite3");
      prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
      prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
      prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
      prefs->Commit();
    }
    Options o;
    o.dataDir = dir_.path();
    app_.emplace(o);
    window_.emplace(*app_);
    ASSERT_TRUE(window_->Open()) << SDL_GetError();
    window_->SetClock([this] { return now_; });
    window_->Begin(scene::BuildGameScene);
    engine::Scene& scene = app_->engine().scene();
    scene.CreateObject("First")->AddComponent<Recorder>(&log_, "first");
    scene.CreateObject("Second")->AddComponent<Recorder>(&log_, "second");
    Steps(3);
    TitleSceneManager::Instance()->GoToTimeLimitMode();
    Steps(4 * 60);  // the 3-2-1 countdown, then the clock
    ASSERT_EQ(timeBar().State(), TimeBarController::EState::idle) << "the clock runs";
    log_.clear();
  }
  void TearDown() override {
    if (window_) window_->End();
    window_.reset();
    app_.reset();
  }

  // Steps the window once per frame of wall time that passes.
  void Steps(int n, double seconds_each = cFrame) {
    for (int i = 0; i < n; ++i) {
      now_ += seconds_each;
      ASSERT_TRUE(window_->Step());
    }
  }
  void Send(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_->window());
    e.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&e);
  }
  void SendApp(SDL_EventType what) {
    SDL_Event e{};
    e.type = what;
    SDL_PushEvent(&e);
  }
  GameSceneManager& flow() { return *GameSceneManager::Instance(); }
  TimeBarController& timeBar() { return *flow().timeBar; }

  testing::TestTempDir dir_;
  ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  std::optional<Application> app_;
  std::optional<WindowFrontEnd> window_;
  double now_ = 0;  // the window's clock, seconds
  Log log_;
};

TEST_F(WindowBackground, AMinimisedTimeLimitGameKeepsItsClockAndRunsNoFrames) {
  const float left = timeBar().TimeLeft();
  const auto frames = engine::Time::frameCount();
  const double gameTime = engine::Time::timeAsDouble();

  Send(SDL_WINDOWEVENT_MINIMIZED);
  Steps(1);
  EXPECT_TRUE(window_->InBackground());
  Steps(10, 30.0);  // five minutes away, longer than the whole game
  EXPECT_EQ(timeBar().TimeLeft(), left);
  EXPECT_EQ(engine::Time::frameCount(), frames) << "no frame runs in the background";
  EXPECT_EQ(engine::Time::timeAsDouble(), gameTime);
  EXPECT_EQ(log_, (Log{"first paused", "second paused"}))
      << "hooks in creation order, then no frame";

  log_.clear();
  Send(SDL_WINDOWEVENT_RESTORED);
  Steps(1);
  EXPECT_FALSE(window_->InBackground());
  EXPECT_EQ(log_, (Log{"first resumed", "second resumed", "first update", "second update"}))
      << "the resume hooks run before the first frame back";
  EXPECT_LE(timeBar().TimeLeft(), left);
  EXPECT_GE(timeBar().TimeLeft(), left - cFrame - 1e-4)
      << "a frame of game time at most, not 300 s";
  const float back = timeBar().TimeLeft();
  EXPECT_EQ(timeBar().State(), TimeBarController::EState::idle) << "the game goes on";
  EXPECT_GT(engine::Time::realtimeAsDouble(), 300.0) << "real time still counts the time away";

  Steps(60);
  EXPECT_NEAR(timeBar().TimeLeft(), back - 60 * cFrame, 1e-3) << "and the clock runs again";
}

TEST_F(WindowBackground, EveryWayOfGoingAwayPausesOnceAndComingBackResumesOnce) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> away, back;  // built below from the two kinds of event
  };
  const auto window = [this](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_->window());
    e.window.event = static_cast<Uint8>(id);
    return e;
  };
  const auto application = [](SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  const Case cases[] = {
      {"minimised, restored",
       {window(SDL_WINDOWEVENT_MINIMIZED)},
       {window(SDL_WINDOWEVENT_RESTORED)}},
      // X11 unmaps a minimised window and maps it again when it returns.
      {"minimised and unmapped, mapped and restored",
       {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_HIDDEN)},
       {window(SDL_WINDOWEVENT_SHOWN), window(SDL_WINDOWEVENT_RESTORED)}},
      {"hidden, shown", {window(SDL_WINDOWEVENT_HIDDEN)}, {window(SDL_WINDOWEVENT_SHOWN)}},
      {"minimised, restored maximised",
       {window(SDL_WINDOWEVENT_MINIMIZED)},
       {window(SDL_WINDOWEVENT_MAXIMIZED)}},
      // A window manager that never says "restored": drawing on the window again is enough.
      {"minimised, exposed",
       {window(SDL_WINDOWEVENT_MINIMIZED)},
       {window(SDL_WINDOWEVENT_EXPOSED)}},
      {"application sent away and back",
       {application(SDL_APP_WILLENTERBACKGROUND)},
       {application(SDL_APP_DIDENTERFOREGROUND)}},
  };
  for (const Case& c : cases) {
    log_.clear();
    for (SDL_Event e : c.away) SDL_PushEvent(&e);
    Steps(3);
    EXPECT_EQ(log_, (Log{"first paused", "second paused"})) << c.name;
    EXPECT_TRUE(window_->InBackground()) << c.name;
    log_.clear();
    for (SDL_Event e : c.back) SDL_PushEvent(&e);
    Steps(1);
    EXPECT_EQ(log_, (Log{"first resumed", "second resumed", "first update", "second update"}))
        << c.name;
    EXPECT_FALSE(window_->InBackground()) << c.name;
  }
}

TEST_F(WindowBackground, WindowChangesOnScreenNeitherPauseNorResume) {
  // Restoring a maximised window, losing the focus or being covered leave the game running.
  for (SDL_WindowEventID id : {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED,
                               SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_LEAVE}) {
    log_.clear();
    Send(id);
    Steps(1);
    EXPECT_EQ(log_, (Log{"first update", "second update"})) << "window event " << id;
  }
}

TEST_F(WindowBackground, WhatThePauseHooksStoreIsOnDiskBeforeTheWindowComesBack) {
  SendApp(SDL_APP_WILLENTERBACKGROUND);
  Steps(2);
  ASSERT_TRUE(window_->InBackground());
  // Read the file as the next launch would, while this one is still away.
  auto stored = engine::Prefs::Open(dir_ / Application::cPrefsFileName);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetInt("recorderPaused", 0), 1);
}

}  // namespace
}  // namespace app
