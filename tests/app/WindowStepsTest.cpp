// The window runs the game on the headless driver's fixed steps: played at
// 30 Hz or at 144 Hz, the same seed and the same input at the same step
// numbers give the same game as headless, step for step. A still window
// sleeps: until input when nothing is due (that time is no game time), or
// until its next timer, whose steps it then runs at once. A game played in the
// window, through its sleeps and a time away, is one its record replays.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/RecordPlayer.h"
#include "app/ScopedEnv.h"
#include "app/SdlInput.h"
#include "app/StateReport.h"
#include "app/WindowFrontEnd.h"
#include "board/MFSlotController.h"
#include "board/SlotController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/FixedStepClock.h"
#include "engine/time/Time.h"
#include "flow/GameRecorder.h"
#include "flow/GameSceneManager.h"
#include "scene/build/GameSceneBuilder.h"
#include "support/TestTempDir.h"

namespace app {
namespace {

constexpr double cStep = WindowFrontEnd::cStepSeconds;

// A player past the tutorial whose last game is over: the title opens. The
// board's counters live for the whole process: each run starts them as a new
// process would.
void pastTheTutorial(const std::filesystem::path& dir) {
  MFSlotController::SetDropCounter(0);
  SlotController::lastDroppedTime = 0;
  auto prefs = engine::Prefs::Open(dir / Application::cPrefsFileName);
  prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
  prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
  prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
  prefs->SetInt("reducedMotion", 0);  // the same motion whatever the desktop says
  prefs->Commit();
}

Options optionsFor(const testing::TestTempDir& dir, bool headless) {
  Options o;
  o.dataDir = dir.path();
  o.headless = headless;
  o.seed = 42;
  o.clock = engine::Clock::Parse("2024-03-04 10:00:00");
  o.network = true;
  o.language = "en";
  return o;
}

// What a step leaves that a script can read, without the real time.
nlohmann::json stateOf(engine::Scene& scene) {
  nlohmann::json s = StateReport::Build(scene);
  // Real time differs, and only headless runs list the shares they kept.
  for (const char* key : {"realtime", "busy", "nextFrameDue", "shared"}) s.erase(key);
  return s;
}

// Presses, moves and releases of a player, at wall times (seconds from the start).
struct Action {
  double at;
  enum class Kind { Press, Move, Release } kind;
  std::string target;  // a point word ("stock", "cell X Y", "keep") or a button's name
};

std::vector<Action> script() {
  std::vector<Action> out;
  auto click = [&](double at, const std::string& name) {
    out.push_back({at, Action::Kind::Press, name});
    out.push_back({at + 0.1, Action::Kind::Release, name});
  };
  auto drag = [&](double at, const std::string& from, const std::string& to) {
    out.push_back({at, Action::Kind::Press, from});
    for (int i = 1; i <= 4; ++i) out.push_back({at + 0.05 * i, Action::Kind::Move, to});
    out.push_back({at + 0.3, Action::Kind::Release, to});
  };
  click(1.0, "NormalModeButton");
  drag(3.0, "stock", "cell 0 0");
  drag(4.5, "stock", "cell 2 2");
  drag(6.0, "stock", "keep");
  drag(7.5, "stock", "cell 1 1");
  click(9.0, "PauseButtonRoot");
  click(10.5, "MenuResumeButton");
  drag(12.0, "stock", "cell 0 2");
  return out;
}
constexpr double cScriptSeconds = 15.0;

std::optional<engine::Vec2> resolve(const std::string& target) {
  const auto space = target.find(' ');
  const std::string word = target.substr(0, space);
  if (const auto* p = engine::DebugHooks::FindPoint(word)) {
    std::vector<std::string> args;
    if (space != std::string::npos) {
      args.push_back(target.substr(space + 1, 1));
      args.push_back(target.substr(space + 3, 1));
    }
    return p->resolve(args);
  }
  return engine::DebugHooks::ScreenCentreOf(target);
}

class WindowSteps : public ::testing::Test {
 protected:
  void open(const testing::TestTempDir& dir, bool system_clock = false) {
    Options options = optionsFor(dir, false);
    if (system_clock) options.clock.reset();
    app_.emplace(options);
    window_.emplace(*app_);
    ASSERT_TRUE(window_->Open()) << SDL_GetError();
    now_ = 0;
    window_->SetClock([this] { return now_; });
    window_->Begin(scene::BuildGameScene);
  }
  void close() {
    if (window_) window_->End();
    window_.reset();
    app_.reset();
  }
  void TearDown() override { close(); }

  // An SDL event at a screen pixel (origin bottom-left).
  SDL_Event mouse(Action::Kind kind, engine::Vec2 at) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->window(), &w, &h);
    SDL_Event e{};
    const int x = static_cast<int>(at.x), y = h - static_cast<int>(at.y);
    if (kind == Action::Kind::Move) {
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = SDL_GetWindowID(window_->window());
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.type = kind == Action::Kind::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = SDL_GetWindowID(window_->window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = kind == Action::Kind::Press ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }

  // Plays the script in the window, a frame every 1/hz seconds; the input as
  // delivered, by the step it came in, and the state after every step.
  struct Played {
    std::map<std::int64_t, std::vector<engine::InputEvent>> input;
    std::vector<nlohmann::json> states;  // after step 1, 2, ...
    int width = 0, height = 0;
    long frames = 0, mostStepsInAFrame = 0, framesWithoutAStep = 0;
  };
  Played playInWindow(double hz) {
    Played p;
    testing::TestTempDir dir;
    pastTheTutorial(dir.path());
    open(dir);
    p.width = engine::Screen::width();
    p.height = engine::Screen::height();
    bool playing = true;  // the quit notice runs the frame-end services once more
    app_->engine().onFrameEnd.push_back([&p, &playing, this] {
      if (playing) p.states.push_back(stateOf(app_->engine().scene()));
    });
    SdlInput translate;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->window(), &ww, &wh);
    translate.SetSizes(ww, wh, p.width, p.height);
    const std::vector<Action> actions = script();
    std::size_t next = 0;
    std::vector<engine::InputEvent> undelivered;
    std::optional<engine::Vec2> at;
    for (long frame = 0; frame * (1.0 / hz) <= cScriptSeconds; ++frame) {
      now_ = frame / hz;
      for (; next < actions.size() && actions[next].at <= now_; ++next) {
        const Action& a = actions[next];
        if (a.kind != Action::Kind::Move || !at) at = resolve(a.target);
        if (a.kind == Action::Kind::Move) {
          // Ease over to the target in the moves of the drag.
          const auto to = resolve(a.target);
          if (!at || !to) continue;
          *at = *at + (*to - *at) * 0.5f;
          if (next + 1 < actions.size() && actions[next + 1].kind != Action::Kind::Move) *at = *to;
        }
        EXPECT_TRUE(at) << "nothing at " << a.target;
        if (!at) continue;
        SDL_Event e = mouse(a.kind, *at);
        translate.Translate(e, undelivered);
        SDL_PushEvent(&e);
      }
      const std::int64_t before = engine::Time::frameCount();
      EXPECT_TRUE(window_->Step());
      const long steps = static_cast<long>(engine::Time::frameCount() - before);
      ++p.frames;
      p.mostStepsInAFrame = std::max(p.mostStepsInAFrame, steps);
      if (steps == 0) ++p.framesWithoutAStep;
      // Input reaches the game at the last step of the frame that takes it.
      if (steps > 0 && !undelivered.empty()) {
        auto& slot = p.input[engine::Time::frameCount()];
        slot.insert(slot.end(), undelivered.begin(), undelivered.end());
        undelivered.clear();
      }
    }
    playing = false;
    close();
    return p;
  }

  // The same input at the same steps, headless.
  std::vector<nlohmann::json> playHeadless(const Played& window) {
    testing::TestTempDir dir;
    pastTheTutorial(dir.path());
    Application headless(optionsFor(dir, true));
    headless.Start(scene::BuildGameScene, window.width, window.height);
    std::vector<nlohmann::json> states;
    bool playing = true;
    headless.engine().onFrameEnd.push_back([&] {
      if (playing) states.push_back(stateOf(headless.engine().scene()));
    });
    for (std::size_t step = 1; step <= window.states.size(); ++step) {
      if (auto it = window.input.find(static_cast<std::int64_t>(step)); it != window.input.end())
        for (const engine::InputEvent& e : it->second) headless.engine().QueueInput(e);
      headless.Frame(cStep, cStep);
    }
    playing = false;
    headless.Shutdown();
    return states;
  }

  ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  std::optional<Application> app_;
  std::optional<WindowFrontEnd> window_;
  double now_ = 0;  // the window's clock, seconds
};

TEST_F(WindowSteps, AtThirtyAndAHundredFortyFourHertzTheWindowPlaysTheHeadlessGameStepForStep) {
  struct Pace {
    double hz;
    long mostSteps;  // steps a frame runs at most
    bool framesWithoutSteps;
  };
  for (const Pace pace : {Pace{30, 2, false}, Pace{144, 1, true}}) {
    const Played window = playInWindow(pace.hz);
    const std::string label = std::to_string(static_cast<int>(pace.hz)) + " Hz";
    EXPECT_NEAR(static_cast<double>(window.states.size()), cScriptSeconds * 60 + 1, 2) << label;
    EXPECT_EQ(window.mostStepsInAFrame, pace.mostSteps) << label;
    EXPECT_EQ(window.framesWithoutAStep > 0, pace.framesWithoutSteps) << label;
    ASSERT_GE(window.input.size(), 8u) << label << ": the script's input reached the game";

    const std::vector<nlohmann::json> headless = playHeadless(window);
    ASSERT_EQ(headless.size(), window.states.size()) << label;
    for (std::size_t i = 0; i < headless.size(); ++i)
      ASSERT_EQ(window.states[i], headless[i]) << label << ", step " << i + 1;
    // The script played a game: blocks went down and the pause menu came and went.
    EXPECT_EQ(window.states.back()["gameState"]["name"], "game") << label;
    EXPECT_GE(window.states.back()["dropCounter"].get<int>(), 3) << label;
  }
}

TEST_F(WindowSteps, AStillWindowSleepsUntilInputAndTheTimeAsleepIsNoGameTime) {
  testing::TestTempDir dir;
  pastTheTutorial(dir.path());
  open(dir);
  // The title, once its hints have gone: nothing is due.
  for (int i = 0; i < 15 * 60; ++i) {
    now_ += cStep;
    ASSERT_TRUE(window_->Step());
  }
  ASSERT_TRUE(window_->NextDue().IsNever()) << ::testing::PrintToString(app_->engine().Busy());
  now_ += cStep;
  window_->Step();  // a frame that draws nothing new
  const long steps = window_->StepsRun();
  const double gameTime = engine::Time::timeAsDouble();
  const double realTime = engine::Time::realtimeAsDouble();

  // Something to wake it; a real player's mouse would.
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
  window_->Wait();
  EXPECT_TRUE(window_->SleptIdle());
  now_ += 100.0;  // asleep for 100 s
  window_->Step();
  EXPECT_EQ(window_->StepsRun(), steps + 1) << "one step on waking, not 6,000";
  EXPECT_NEAR(engine::Time::timeAsDouble(), gameTime + cStep, 1e-9);
  EXPECT_GE(engine::Time::realtimeAsDouble(), realTime + 100.0) << "real time counts the sleep";
}

TEST_F(WindowSteps, AStillWindowWithATimerDueSleepsTowardsItAndRunsItsStepsOnWaking) {
  testing::TestTempDir dir;
  pastTheTutorial(dir.path());
  open(dir);
  // On the title before its keys hint fades: still, with a timer due. The sound device has
  // a timer of its own (it parks its thread a second after the last sound) that starts
  // nothing on screen; a build whose title is still from its first frame (no debug console
  // fading out) would meet that one first, so the steps go on until the device has parked.
  engine::Due due = engine::Due::Now();
  const auto soundTimerPending = [this] { return !app_->audio().NextDue().IsNever(); };
  for (int i = 0; i < 10 * 60 && (due.IsNow() || due.IsNever() || soundTimerPending()); ++i) {
    now_ += cStep;
    ASSERT_TRUE(window_->Step());
    due = window_->NextDue();
  }
  ASSERT_FALSE(due.IsNow());
  ASSERT_FALSE(due.IsNever());
  ASSERT_FALSE(soundTimerPending());
  now_ += cStep;
  window_->Step();
  due = window_->NextDue();
  ASSERT_FALSE(due.IsNow());
  const long dueSteps = engine::FixedStepClock::StepsFor(due.seconds());
  ASSERT_GT(dueSteps, 1);
  const long steps = window_->StepsRun();

  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
  window_->Wait();
  EXPECT_FALSE(window_->SleptIdle());
  now_ += dueSteps * cStep;  // slept until the timer
  window_->Step();
  EXPECT_EQ(window_->StepsRun(), steps + dueSteps) << "the steps up to the timer, in one go";
  EXPECT_TRUE(window_->NextDue().IsNow()) << "what the timer started moves now";
}

// The rules' part of a state line, for comparing a game with its replay.
nlohmann::json rulesPart(const nlohmann::json& s) {
  nlohmann::json part;
  for (const char* f : {"mode", "gameState", "board", "stock", "keep", "score", "dropCounter",
                        "birthCounter", "level", "weekId", "frame"})
    part[f] = s.at(f);
  return part;
}

// A three-minute game in the window at 30 Hz on a set clock and at 144 Hz on the system's,
// with drags, a pause menu the window sleeps through for 100 s and a minimised minute, then
// let run out: the record the window wrote verifies to the window's score, and its replay
// ends in the very state the window's game was in at that step.
TEST_F(WindowSteps, AGameInTheWindowThroughItsSleepsAndATimeAwayIsTheOneItsRecordReplays) {
  for (const double hz : {30.0, 144.0}) {
    const std::string label = std::to_string(static_cast<int>(hz)) + " Hz";
    testing::TestTempDir dir;
    pastTheTutorial(dir.path());
    open(dir, /*system_clock=*/hz > 100);
    std::map<std::int64_t, nlohmann::json> states;  // by frame
    bool playing = true;
    // Closed before what its frames write to goes.
    struct Closer {
      std::function<void()> close;
      ~Closer() { close(); }
    } closer{[this] { close(); }};
    app_->engine().onFrameEnd.push_back([&] {
      if (playing) states[engine::Time::frameCount()] = stateOf(app_->engine().scene());
    });
    std::optional<engine::Vec2> at;
    auto act = [&](Action::Kind kind, const std::string& target) {
      at = resolve(target);
      ASSERT_TRUE(at) << label << ": nothing at " << target;
      SDL_Event e = mouse(kind, *at);
      SDL_PushEvent(&e);
    };
    auto run = [&](double seconds) {
      const double until = now_ + seconds;
      while (now_ < until) {
        now_ += 1.0 / hz;
        ASSERT_TRUE(window_->Step()) << label;
      }
    };
    auto drag = [&](const std::string& to) {
      act(Action::Kind::Press, "stock");
      run(0.1);
      for (int i = 0; i < 3; ++i) {
        act(Action::Kind::Move, to);
        run(0.05);
      }
      act(Action::Kind::Release, to);
      run(1.0);
    };
    auto click = [&](const std::string& name) {
      act(Action::Kind::Press, name);
      run(0.1);
      act(Action::Kind::Release, name);
      run(1.0);
    };
    run(1.0);
    click("TimeLimitModeButton");
    run(5.0);  // the countdown
    drag("cell 0 0");
    drag("cell 2 2");
    drag("cell 1 1");
    // A minute minimised: the game waits, paused, and no step runs.
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.windowID = SDL_GetWindowID(window_->window());
    away.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&away);
    run(0.1);
    ASSERT_TRUE(window_->InBackground()) << label;
    const long stepsAway = window_->StepsRun();
    now_ += 60.0;
    SDL_Event back = away;
    back.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&back);
    run(0.1);
    EXPECT_LE(window_->StepsRun() - stepsAway, 12) << label << ": the minute away is no game time";
    // The pause menu the time away may have opened is closed; then the clock runs out.
    if (engine::DebugHooks::ScreenCentreOf("MenuResumeButton")) click("MenuResumeButton");
    drag("cell 0 2");
    for (int i = 0; i < 240 && stateOf(app_->engine().scene())["gameState"]["name"] != "result";
         ++i)
      run(1.0);
    const nlohmann::json last = stateOf(app_->engine().scene());
    ASSERT_EQ(last["gameState"]["name"], "result") << label;
    EXPECT_GE(last["dropCounter"].get<int>(), 3) << label;
    run(1.0);
    playing = false;
    close();

    std::vector<std::filesystem::path> records;
    for (const auto& e : std::filesystem::directory_iterator(
             dir.path() / std::string(GameRecorder::cRecordsFolder)))
      records.push_back(e.path());
    ASSERT_EQ(records.size(), 1u) << label;
    std::ifstream in(records[0], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const RecordPlayer::Result replay = RecordPlayer::Play(bytes, Options{}, true);
    ASSERT_TRUE(replay.ok) << label << ": " << replay.reason;
    EXPECT_EQ(replay.finalState["score"], last["score"]) << label;
    const std::int64_t end = replay.finalState["frame"].get<std::int64_t>();
    ASSERT_TRUE(states.count(end)) << label << ": the window ran the step the replay ended at";
    EXPECT_EQ(rulesPart(replay.finalState), rulesPart(states[end])) << label;
  }
}

}  // namespace
}  // namespace app
