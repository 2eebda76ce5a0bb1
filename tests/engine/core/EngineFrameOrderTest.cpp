/*
 * Runs an engine one frame at a time and checks in which order a frame's phases reach components,
 * routines and the front end's callbacks. A component, two endless routines and three engine
 * callbacks append to one shared log, so comparing the log after a frame shows a phase that moved,
 * went missing or ran twice. SetUp runs a first frame and empties the log, so a test starts with
 * running routines and a blank record. Input is queued beforehand and delivered by the next frame.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/LayoutController.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::InputEvent;
using engine::KeyCode;
using engine::Routine;
using Log = std::vector<std::string>;

// Takes part in every phase of a frame and writes down when it is called.
class Everywhere : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::ILayoutController {
 public:
  explicit Everywhere(Log* log) : log_(log) {}
  void Update() override {
    log_->push_back(engine::Input::GetKeyDown(KeyCode::Escape) ? "Update (back key down)"
                                                               : "Update");
    // Destroying from inside Update shows that OnDestroy does not follow at once. The pointer is
    // cleared so that later frames don't destroy the same object again.
    if (victim) {
      engine::Destroy(victim);
      victim = nullptr;
    }
  }
  void OnGUI() override { log_->push_back("OnGUI"); }
  void ApplyLayout() override { log_->push_back("layout"); }
  void OnPointerDown(engine::PointerEventData&) override { log_->push_back("pointer down"); }
  void OnApplicationPause(bool paused) override { log_->push_back(paused ? "paused" : "resumed"); }
  void OnApplicationQuit() override { log_->push_back("quit"); }

  GameObject* victim = nullptr;

 private:
  Log* log_;
};

class Victim : public engine::Component {
 public:
  explicit Victim(Log* log) : log_(log) {}
  void OnDestroy() override { log_->push_back("OnDestroy"); }

 private:
  Log* log_;
};

Routine everyFrame(Log* log) {
  for (;;) {
    // The wait comes before the entry, so starting the routine logs nothing by itself; each later
    // resumption adds one entry.
    co_await engine::NextFrame{};
    log->push_back("routine");
  }
}

Routine everyEndOfFrame(Log* log) {
  for (;;) {
    co_await engine::EndOfFrame{};
    log->push_back("end-of-frame routine");
  }
}

class EngineFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Screen::SetSize(1080, 1920);
    engine_ = std::make_unique<Engine>();
    GameObject* canvas = engine_->scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    target = engine_->scene().CreateObject("target", canvas->transform());
    target->AddComponent<engine::RectTransform>(engine::Vec2{400, 400});
    // The image and the 400 by 400 rect give pointer events something to land on; Queue aims at
    // this object's position.
    target->AddComponent<engine::Image>(engine::Color::White());
    everywhere = target->AddComponent<Everywhere>(&log);
    everywhere->StartCoroutine(everyFrame(&log));
    everywhere->StartCoroutine(everyEndOfFrame(&log));
    engine_->onDraw = [this] { log.push_back("draw"); };
    engine_->onEndOfFrame.push_back([this] { log.push_back("end-of-frame service"); });
    engine_->onFrameEnd.push_back([this] { log.push_back("frame-end service"); });
    Frame();  // Start and a first frame
    log.clear();
  }
  void TearDown() override {
    engine_.reset();
    engine::Input::Reset();
  }
  void Frame() { engine_->Frame(1.0 / 60, 1.0 / 60); }
  // Pointer events leave the key Unknown; key events carry the target's position too.
  void Queue(InputEvent::Type type, KeyCode key = KeyCode::Unknown) {
    InputEvent e;
    e.type = type;
    e.key = key;
    e.position = target->transform()->position().XY();
    engine_->QueueInput(e);
  }

  // Declared before engine_, so it outlives the engine, whose components, routines and callbacks
  // keep pointers to it.
  Log log;
  std::unique_ptr<Engine> engine_;
  GameObject* target = nullptr;
  Everywhere* everywhere = nullptr;
};

// The victim is destroyed during Update, yet its OnDestroy entry comes after the end-of-frame
// service and before the frame-end service. Both input events are delivered before Update, which
// is why Update already sees the key as down.
TEST_F(EngineFrame, PhasesRunInTheWrittenOrder) {
  GameObject* victim = engine_->scene().CreateObject("victim");
  victim->AddComponent<Victim>(&log);
  everywhere->victim = victim;
  Queue(InputEvent::Type::PointerDown);
  Queue(InputEvent::Type::KeyDown, KeyCode::Escape);
  Frame();
  EXPECT_EQ(
      log, (Log{"pointer down", "Update (back key down)", "routine", "layout", "OnGUI", "draw",
                "end-of-frame routine", "end-of-frame service", "OnDestroy", "frame-end service"}));
}

TEST_F(EngineFrame, QuietFrameKeepsTheOrderAndInputEdgesLastOneFrame) {
  Queue(InputEvent::Type::KeyDown, KeyCode::Escape);
  Frame();
  // Drops the entries of the frame in which the key went down, leaving just the second frame to
  // compare.
  log.clear();
  Frame();
  EXPECT_EQ(log, (Log{"Update", "routine", "layout", "OnGUI", "draw", "end-of-frame routine",
                      "end-of-frame service", "frame-end service"}))
      << "the key is still held but went down in the frame before";
  EXPECT_TRUE(engine::Input::GetKey(KeyCode::Escape));
}

TEST_F(EngineFrame, QueuedInputWaitsForTheNextFrame) {
  Queue(InputEvent::Type::PointerDown);
  EXPECT_EQ(engine::Input::TouchCount(), 0);
  EXPECT_TRUE(log.empty()) << "queued events are delivered by Frame, not at once";
  Frame();
  EXPECT_EQ(log.front(), "pointer down");
  EXPECT_EQ(engine::Input::TouchCount(), 1);
  Queue(InputEvent::Type::PointerUp);
  Frame();
  EXPECT_EQ(engine::Input::TouchCount(), 0);
}

TEST_F(EngineFrame, FrameAdvancesTheClockBeforeAnythingRuns) {
  const auto frames = engine::Time::frameCount();
  std::vector<std::int64_t> seen;
  // Replaces the logging callback from SetUp. The count read while drawing must already be one
  // higher than before the call.
  engine_->onDraw = [&] { seen.push_back(engine::Time::frameCount()); };
  engine_->Frame(5.0, 5.0);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{frames + 1}));
  // The frame was given 5 seconds, but the game's step comes out as a third of a second.
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 1.0f / 3.0f) << "a stalled frame is capped";
}

// No frame runs here: the first Quit itself logs "quit" and runs the frame-end service, and the
// second adds nothing.
TEST_F(EngineFrame, PauseAndQuitReachComponentsAndQuitCommitsOnce) {
  engine_->Pause(true);
  engine_->Pause(false);
  engine_->Quit();
  engine_->Quit();
  EXPECT_EQ(log, (Log{"paused", "resumed", "quit", "frame-end service"}));
}

}  // namespace
