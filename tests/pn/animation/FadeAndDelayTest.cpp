/*
 * Drives opacity fades and delayed calls with a clock that advances a quarter second per frame, so
 * the expected alphas and frame numbers can be worked out by hand. Apart from the test that starts
 * without a manager, the fade tests use FadeRig, which sets up a manager and one CanvasGroup and
 * runs a frame before the fade begins. AnimFade takes its first step itself and the manager's
 * frames take the rest. The delay tests start a coroutine on a host component and record when its
 * callback runs. Both halves also destroy or switch off the object involved and expect the
 * callback to stay silent.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "pn/animation/AnimationManager.h"
#include "pn/animation/BehaviourExtensions.h"
#include "pn/animation/OpacityGroupExtension.h"
#include "support/FrameRig.h"
#include "support/LogCapture.h"
#include "support/TestNames.h"

namespace {

using frame_rig::Rig;
using PN::Animation::AnimationManager;
using PN::Animation::BehaviourExtensions;
using PN::Animation::OpacityGroupExtension;

// A quarter is exact in binary floating point, so adding up frames brings no rounding: four of
// them make exactly 1 s.
constexpr double cQuarter = 0.25;  // seconds per frame

// The scene for one fade test. The rig is built in the initialiser list because the constructor
// body creates both objects through it. The two pointers are borrowed from the scene; this struct
// never deletes them.
struct FadeRig {
  explicit FadeRig(float start_alpha = 1.0f) : rig(cQuarter) {
    manager = rig.Create("AnimationManager")->AddComponent<AnimationManager>();
    group = rig.Create("panel")->AddComponent<engine::CanvasGroup>();
    group->alpha = start_alpha;
    rig.Frame();  // so that the current frame time is one quarter second
  }
  Rig rig;
  AnimationManager* manager;
  engine::CanvasGroup* group;
};

TEST(AnimFade, MovesLinearlyAndLandsOnTheTargetThenCallsBackOnce) {
  FadeRig f(1.0f);
  std::vector<engine::CanvasGroup*> calls;
  auto unit = OpacityGroupExtension::AnimFade(f.group, 0.0f, 1.0f)
                  ->OnComplete([&calls](engine::CanvasGroup* g) { calls.push_back(g); });
  EXPECT_EQ(unit->Group(), f.group);
  EXPECT_EQ(unit->Type(), PN::Animation::AnimUnit::cTypeGroup);
  // Speed -1 per second; the first step runs inside AnimFade.
  const std::vector<float> expected{0.75f, 0.5f, 0.25f};
  EXPECT_FLOAT_EQ(f.group->alpha, expected[0]);
  for (size_t i = 1; i < expected.size(); ++i) {
    f.rig.Frame();
    EXPECT_FLOAT_EQ(f.group->alpha, expected[i]) << i;
  }
  EXPECT_TRUE(calls.empty());
  // Fourth step, counting the one inside AnimFade: 4 * 0.25 s uses up the 1 s duration, so this
  // frame ends the fade and makes the call.
  f.rig.Frame();
  EXPECT_EQ(f.group->alpha, 0.0f) << "the end step sets the target exactly";
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], f.group);
  EXPECT_FALSE(unit->HasCompleteCallback()) << "cleared after the call";
  // Extra frames after the end, to show that a finished fade does not call back again.
  f.rig.Frames(3);
  EXPECT_EQ(calls.size(), 1u);
}

class AnimFadeShort : public ::testing::TestWithParam<float> {};

// One frame is 0.25 s, so the step taken inside AnimFade already uses up durations of 0.25, 0.1, 0
// and -1. The fade is over before OnComplete can attach the callback, which is why the count stays
// 0.
TEST_P(AnimFadeShort, EndsInsideTheCallSoALaterCallbackNeverRuns) {
  FadeRig f(1.0f);
  int calls = 0;
  OpacityGroupExtension::AnimFade(f.group, 0.2f, GetParam())
      ->OnComplete([&calls](engine::CanvasGroup*) { ++calls; });
  EXPECT_FLOAT_EQ(f.group->alpha, 0.2f);
  EXPECT_FALSE(f.manager->HasRoutines());
  f.rig.Frames(4);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(f.group->alpha, 0.2f);
  // With a duration of 0, a plain distance / duration would be infinite; no such value may reach
  // alpha.
  EXPECT_TRUE(std::isfinite(f.group->alpha));
}

// Durations up to the frame time, including none and negative ones.
INSTANTIATE_TEST_SUITE_P(Durations, AnimFadeShort, ::testing::Values(0.25f, 0.1f, 0.0f, -1.0f),
                         test_support::PrintedName());

TEST(AnimFade, TwoFadesOnOneGroupBothMoveItAndTheLaterEndWins) {
  FadeRig f(0.5f);
  const float start = f.group->alpha;
  const float dt = static_cast<float>(cQuarter);
  // In numbers: the long fade moves at +0.5 per second, so its first step goes from 0.5 to 0.625.
  // The short one then moves at -0.625 / 0.5 = -1.25 per second, and its first step leaves 0.3125.
  const float speedUp = (1.0f - start) / 1.0f;  // to 1 over 1 s
  OpacityGroupExtension::AnimFade(f.group, 1.0f, 1.0f);
  const float afterFirst = start + speedUp * dt;
  EXPECT_FLOAT_EQ(f.group->alpha, afterFirst);
  // The second fade takes its speed from where the first one left the group.
  const float speedDown = (0.0f - afterFirst) / 0.5f;  // to 0 over 0.5 s
  OpacityGroupExtension::AnimFade(f.group, 0.0f, 0.5f);
  EXPECT_FLOAT_EQ(f.group->alpha, afterFirst + speedDown * dt);
  f.rig.Frame();  // the long fade steps first (started first), then the short one ends on 0
  EXPECT_EQ(f.group->alpha, 0.0f);
  f.rig.Frame();
  EXPECT_FLOAT_EQ(f.group->alpha, 0.0f + speedUp * dt) << "the long fade goes on from there";
  // Fourth and last step of the long fade. Linear movement would only bring alpha from 0.125 to
  // 0.25, but the end step sets the target itself, so it jumps to 1.
  f.rig.Frame();
  EXPECT_EQ(f.group->alpha, 1.0f) << "the fade that ends last sets the final opacity";
}

TEST(AnimFade, SwitchingOffTheManagerAbandonsTheFadeWithoutCallback) {
  FadeRig f(1.0f);
  int calls = 0;
  OpacityGroupExtension::AnimFade(f.group, 0.0f, 1.0f)->OnComplete([&calls](engine::CanvasGroup*) {
    ++calls;
  });
  // No frame runs between off and on, so it is the switching off itself that ends the fade. Alpha
  // stays at the 0.75 left by the first step.
  f.manager->gameObject()->SetActive(false);
  const float held = f.group->alpha;
  f.manager->gameObject()->SetActive(true);
  // Three more steps would have finished the fade, so six frames would reveal one that was merely
  // paused.
  f.rig.Frames(6);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(f.group->alpha, held);
}

TEST(AnimFade, GroupDestroyedMidFadeEndsItQuietly) {
  FadeRig f(1.0f);
  int calls = 0;
  OpacityGroupExtension::AnimFade(f.group, 0.0f, 1.0f)->OnComplete([&calls](engine::CanvasGroup*) {
    ++calls;
  });
  // Only the panel goes; the manager stays active and has to drop the routine itself, which the
  // last check confirms.
  engine::Destroy(f.group->gameObject());
  f.rig.Frames(6);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(f.manager->HasRoutines());
}

TEST(AnimFade, WithoutAManagerOneIsCreatedAndTheFadeRuns) {
  test_support::LogCapture log;
  Rig rig(cQuarter);
  auto* group = rig.Create("panel")->AddComponent<engine::CanvasGroup>();
  // Gives the fade a current frame time of a quarter second, as FadeRig does for the other tests.
  rig.Frame();
  int calls = 0;
  OpacityGroupExtension::AnimFade(group, 0.0f, 0.5f)->OnComplete([&calls](engine::CanvasGroup*) {
    ++calls;
  });
  EXPECT_NE(AnimationManager::InstanceOrNull(), nullptr);
  EXPECT_EQ(log.Count("AnimationManager: none in the scene, creating one"), 1);
  // The 0.5 s fade needs two steps: one was taken inside AnimFade, the first of these frames takes
  // the other, and the second shows that the callback is not repeated.
  rig.Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(group->alpha, 0.0f);
}

// A null group still yields a unit, so callers can chain OnComplete without a check, but no
// routine is started for it.
TEST(AnimFade, NullGroupIsHarmless) {
  FadeRig f;
  auto unit = OpacityGroupExtension::AnimFade(nullptr, 0.0f, 1.0f);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Group(), nullptr);
  EXPECT_FALSE(f.manager->HasRoutines());
}

// When a delayed call runs, counted in frames from the one in which it was started.
struct DelayCase {
  float delay;  // seconds
  int frame;    // at 0.25 s per frame
};
// GoogleTest finds this overload through the parameter's type and uses it to print a case readably
// instead of as raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) {
  *os << "delay " << test_support::Num(c.delay);
}

class DelayMethod : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayMethod, RunsOnceInTheFrameItsDelayEndsAndNeverDuringTheCall) {
  const DelayCase& c = GetParam();
  Rig rig(cQuarter);
  auto* host = rig.Create("host")->AddComponent<frame_rig::UpdateHook>();
  std::vector<int> ranIn;
  // Captured by reference in both lambdas, so the value recorded is the frame in progress when the
  // delayed call runs, not the one in which it was started.
  int frame = 0;
  host->onUpdate = [&] {
    if (frame == 0)
      host->StartCoroutine(
          BehaviourExtensions::DelayMethod(host, c.delay, [&] { ranIn.push_back(frame); }));
  };
  // Eight frames go well past the latest expected one, 4, so a second run would show up in ranIn.
  for (; frame < 8; ++frame) {
    rig.Frame();
    if (frame == 0) {
      EXPECT_TRUE(ranIn.empty()) << "not in the frame that started it";
    }
  }
  ASSERT_EQ(ranIn.size(), 1u);
  EXPECT_EQ(ranIn[0], c.frame);
}

// A delay ends in the first frame where enough time has passed: 0.3 s is not over after 0.25 s but
// is after 0.5 s, hence frame 2. Zero and negative delays still wait for the next frame.
INSTANTIATE_TEST_SUITE_P(Delays, DelayMethod,
                         ::testing::Values(DelayCase{0.0f, 1}, DelayCase{-2.0f, 1},
                                           DelayCase{0.25f, 1}, DelayCase{0.3f, 2},
                                           DelayCase{1.0f, 4}),
                         test_support::PrintedName());

TEST(DelayMethodOutsideAFrame, ZeroDelayRunsInTheNextFrame) {
  Rig rig(cQuarter);
  auto* host = rig.Create("host")->AddComponent<frame_rig::UpdateHook>();
  int runs = 0;
  host->StartCoroutine(BehaviourExtensions::DelayMethod(host, 0.0f, [&] { ++runs; }));
  EXPECT_EQ(runs, 0);
  rig.Frame();
  EXPECT_EQ(runs, 1);
}

// One way of ending the host. The lambdas capture nothing, so they convert to the plain function
// pointer. The name becomes part of the test's name, where GoogleTest does not accept spaces.
struct AbandonCase {
  const char* name;
  void (*end)(engine::Component*);
};

class DelayMethodAbandoned : public ::testing::TestWithParam<AbandonCase> {};

TEST_P(DelayMethodAbandoned, NeverRunsOnceItsComponentIsGone) {
  Rig rig(cQuarter);
  auto* host = rig.Create("host")->AddComponent<frame_rig::UpdateHook>();
  int runs = 0;
  host->StartCoroutine(BehaviourExtensions::DelayMethod(host, 0.5f, [&] { ++runs; }));
  // One frame is half of the 0.5 s delay, so the call is still pending when its host is ended.
  rig.Frame();
  GetParam().end(host);
  rig.Frames(4);
  EXPECT_EQ(runs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DelayMethodAbandoned,
    ::testing::Values(AbandonCase{"componentDestroyed",
                                  [](engine::Component* c) { engine::Destroy(c); }},
                      AbandonCase{"objectDestroyed",
                                  [](engine::Component* c) { engine::Destroy(c->gameObject()); }},
                      AbandonCase{"objectSwitchedOff",
                                  [](engine::Component* c) {
                                    // The host is active again before the next frame, yet the
                                    // pending call must not resume.
                                    c->gameObject()->SetActive(false);
                                    c->gameObject()->SetActive(true);
                                  }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
