// A still game sleeps on the engine's word: once a frame has drawn what the
// one before drew and the next frame is not due at once, the window shows
// that picture until the due time (or, with nothing due, until input). These
// tests play the real game through its screens and hold every such answer
// to account: in the frames it lets the window skip, neither the picture nor
// the state a script reads may change. They also pin which screens are still.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "app/StateReport.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/time/FixedStepClock.h"
#include "engine/time/Time.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

// Checks each answer after the frame it follows. Without a due time it
// watches for cUnlimitedWatch frames.
class StillWatch {
 public:
  static constexpr long cUnlimitedWatch = 600;

  explicit StillWatch(GameSceneRig& rig) : rig_(rig) {
    rig.engine().onFrameEnd.push_back([this] { check_(); });
  }
  // Frames whose stillness was held to account, and broken promises.
  long checked = 0;
  std::vector<std::string> broken;

 private:
  struct Promise {
    std::int64_t until;  // the first frame it may change in
    engine::DrawList picture;
    nlohmann::json state;
    std::string due;
  };

  static nlohmann::json state_(engine::Scene& scene) {
    nlohmann::json s = app::StateReport::Build(scene);
    // What changes with every frame, still or not.
    for (const char* key : {"frame", "time", "realtime", "clock", "nextFrameDue", "busy"})
      s.erase(key);
    return s;
  }

  void check_() {
    engine::Engine& engine = rig_.engine();
    engine::DrawList picture;
    picture.Build(engine.scene(), engine::Screen::width(), engine::Screen::height());
    const std::int64_t frame = engine::Time::frameCount();
    if (!engine.DeliveredInput().empty()) promise_.reset();
    if (promise_ && frame >= promise_->until) promise_.reset();
    if (promise_) {
      ++checked;
      if (!(picture == promise_->picture) || state_(engine.scene()) != promise_->state) {
        broken.push_back("frame " + std::to_string(frame) + " changed, " + promise_->due);
        promise_.reset();
      }
    }
    if (!promise_ && last_ && picture == *last_) {
      const engine::Due due = engine.NextDue();
      if (!due.IsNow()) {
        const long steps =
            due.IsNever() ? cUnlimitedWatch : engine::FixedStepClock::StepsFor(due.seconds());
        promise_ = Promise{frame + steps, picture, state_(engine.scene()),
                           "still from frame " + std::to_string(frame) + " for " +
                               std::to_string(steps) + " frames"};
      }
    }
    last_ = std::move(picture);
  }

  GameSceneRig& rig_;
  std::optional<engine::DrawList> last_;
  std::optional<Promise> promise_;
};

// What needs the next frame, once the screen has come to rest.
std::vector<std::string> busyAtRest(GameSceneRig& rig, double seconds) {
  rig.Seconds(seconds);
  return rig.engine().Busy();
}

TEST(StillFrames, TheTutorialABoardAndThePauseMenuKeepEveryPromiseOfStillness) {
  GameSceneRig rig;
  StillWatch watch(rig);
  ASSERT_TRUE(rig.PlayTutorial());
  rig.Seconds(25);  // the explanations (20.8 s after the fourth drop), then play goes on
  ASSERT_EQ(rig.flow().State(), GameSceneManager::eStateGame);
  EXPECT_EQ(busyAtRest(rig, 2), std::vector<std::string>{}) << "a still board";
  EXPECT_TRUE(rig.engine().NextDue().IsNever());

  rig.Click("PauseButtonRoot");
  EXPECT_EQ(busyAtRest(rig, 2), std::vector<std::string>{}) << "the pause menu";
  rig.Click("MenuResumeButton");
  rig.Seconds(2);
  for (int move = 0; move < 6; ++move) {
    rig.DragToCell("stock", move / 3, move % 3 == 1 ? 0 : 2);
    rig.Seconds(3);
  }
  rig.Seconds(10);
  EXPECT_EQ(watch.broken, std::vector<std::string>{});
  EXPECT_GT(watch.checked, 1500) << "much of the run was still";
}

TEST(StillFrames, TheTitleWaitsForItsHintsAndTheVersionLabelThenSleeps) {
  auto prefs = GameSceneRig::PastTheTutorial();
  GameSceneRig rig(*prefs, 5);
  StillWatch watch(rig);
  rig.Until([&] { return rig.flow().State() == GameSceneManager::eStateTitle; }, 5);
  rig.Seconds(3.5);  // debug builds show the start's log lines for 3 s
  // The version label and the keys hint are on show: each ends at a known time.
  const engine::Due waiting = rig.engine().NextDue();
  EXPECT_FALSE(waiting.IsNow());
  EXPECT_FALSE(waiting.IsNever());
  EXPECT_EQ(busyAtRest(rig, 12), std::vector<std::string>{}) << "the title, later";
  EXPECT_TRUE(rig.engine().NextDue().IsNever());
  rig.Click("TimeLimitModeButton");
  rig.Seconds(8);
  EXPECT_TRUE(rig.engine().NextDue().IsNow()) << "the time-limit clock runs";
  EXPECT_EQ(watch.broken, std::vector<std::string>{});
  EXPECT_GT(watch.checked, 400);
}

TEST(StillFrames, TheTutorialsHintKeepsItsPulseGoing) {
  GameSceneRig rig;
  rig.Seconds(3);
  const std::vector<std::string> busy = rig.engine().Busy();
  ASSERT_EQ(busy.size(), 1u);
  EXPECT_EQ(busy[0], "HintCell:PN::CurveAnimator");
}

}  // namespace
