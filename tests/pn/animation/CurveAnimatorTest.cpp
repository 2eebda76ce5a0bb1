/*
 * Checks CurveAnimator frame by frame: how time advances, when a play completes, and how the
 * resulting curve value reaches position, rotation, scale and colour. Most tests run at a quarter
 * second per frame and read the animation's progress back from the x position of an Animated
 * object. A play is usually started from inside the first frame's Update, so that frame already
 * shows the first step, 0.25 for a one second play. The tests then step the rig and compare pose,
 * playing state and completion count, which do not change together: a finished pose, its
 * completion event and the end of playing can fall on different frames.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pn/animation/AnimationCurveTemplate.h"
#include "pn/animation/CurveAnimator.h"
#include "support/FrameRig.h"
#include "support/TestNames.h"

namespace {

using engine::Color;
using engine::Vec3;
using frame_rig::Rig;
using PN::CurveAnimator;
using EStyle = PN::CurveAnimator::EStyle;

constexpr double cQuarter = 0.25;  // seconds per frame in most cases below
constexpr float cSpan = 100.0f;    // position offset at t = 1, so x / cSpan reads back t

// An animator moving its object from its base by (0..cSpan, 0, 0) over `duration` seconds.
struct Animated {
  // The completion handler captures this, so an Animated must not be copied or moved, and must
  // live as long as its animator can still complete. The handler is registered first, so handlers
  // added by a test see the updated count.
  explicit Animated(Rig& rig, float duration = 1.0f, Vec3 start = {}) {
    object = rig.Create("animated");
    object->transform()->SetLocalPosition(start);
    animator = object->AddComponent<CurveAnimator>();
    animator->duration = duration;
    animator->enablePosition = true;
    animator->positionTo = Vec3{cSpan, 0, 0};
    animator->OnComplete.push_back([this] { ++completions; });
  }
  // The base stays 0 unless a test sets it, even when a start position is given. A test whose play
  // begins elsewhere must set base before reading t().
  float t() const { return (object->transform()->localPosition().x - base) / cSpan; }

  engine::GameObject* object;
  CurveAnimator* animator;
  float base = 0.0f;
  int completions = 0;
};

// Plays from inside the first frame's Update, as game code would.
void playInFirstFrame(Rig& rig, CurveAnimator* animator) {
  auto* hook = rig.Create("starter")->AddComponent<frame_rig::UpdateHook>();
  bool played = false;
  hook->onUpdate = [&played, animator] {
    // The flag keeps a second Update from starting the play over.
    if (!played) animator->Play();
    played = true;
  };
  rig.Frame();
  // The lambda refers to the local flag, so it must be removed before this function returns and
  // the rig runs further frames.
  hook->onUpdate = nullptr;
}

// With a one second play the forward poses are the counter itself, and the reversed ones are 1
// minus the counter.
struct OnceCase {
  const char* name;
  bool reverse;
  std::vector<float> poses;  // t shown on frames 1 to 4
};

class CurveAnimatorOnce : public ::testing::TestWithParam<OnceCase> {};

TEST_P(CurveAnimatorOnce, ShowsOnePoseAFrameAndCompletesOnTheFrameAfterTheLast) {
  const OnceCase& c = GetParam();
  Rig rig(cQuarter);
  Animated a(rig);
  a.animator->isReverse = c.reverse;
  playInFirstFrame(rig, a.animator);
  for (size_t i = 0; i < c.poses.size(); ++i) {
    // Frame 1 was already run by playInFirstFrame, so the first pose is checked without stepping.
    if (i > 0) rig.Frame();
    EXPECT_FLOAT_EQ(a.t(), c.poses[i]) << "frame " << i + 1;
    EXPECT_EQ(a.completions, 0) << "frame " << i + 1;
  }
  rig.Frame();
  EXPECT_EQ(a.completions, 1) << "completion comes one frame after the last pose";
  EXPECT_FLOAT_EQ(a.t(), c.poses.back());
  EXPECT_TRUE(a.animator->IsPlaying()) << "a completed Once play still reports playing";
  // More frames must not raise the event again, although the animator still reports playing.
  rig.Frames(3);
  EXPECT_EQ(a.completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Poses, CurveAnimatorOnce,
                         ::testing::Values(OnceCase{"forward", false, {0.25f, 0.5f, 0.75f, 1.0f}},
                                           OnceCase{"reversed", true, {0.75f, 0.5f, 0.25f, 0.0f}}),
                         [](const auto& info) { return info.param.name; });

TEST(CurveAnimator, CompletedOnceStaysPlayingUntilStoppedOrDisabled) {
  Rig rig(cQuarter);
  for (int way = 0; way < 2; ++way) {
    Animated a(rig, 0.5f);
    playInFirstFrame(rig, a.animator);
    // At 0.5 s the poses fall on frames 1 and 2 and completion on frame 3, so these three frames
    // go one past it.
    rig.Frames(3);
    ASSERT_EQ(a.completions, 1);
    EXPECT_TRUE(a.animator->IsPlaying());
    if (way == 0) {
      a.animator->Stop();
    } else {
      a.object->SetActive(false);
    }
    EXPECT_FALSE(a.animator->IsPlaying()) << (way == 0 ? "Stop" : "disabling");
  }
}

TEST(CurveAnimator, StopKeepsThePoseAndEndsThePlay) {
  Rig rig(cQuarter);
  Animated a(rig);
  playInFirstFrame(rig, a.animator);
  rig.Frame();
  // Two frames have run, so the pose is held at 0.5. Stopping does not count as completing, hence
  // no event.
  a.animator->Stop();
  const float held = a.t();
  rig.Frames(6);
  EXPECT_FLOAT_EQ(a.t(), held);
  EXPECT_FLOAT_EQ(held, 0.5f);
  EXPECT_EQ(a.completions, 0);
  EXPECT_FALSE(a.animator->IsPlaying());
}

TEST(CurveAnimator, PauseHoldsTimeAndResumeGoesOn) {
  Rig rig(cQuarter);
  Animated a(rig);
  playInFirstFrame(rig, a.animator);
  // The counter stands at 0.25 and must still be there after four paused frames, so the first
  // resumed frame shows 0.5 with no catching up.
  a.animator->Pause();
  rig.Frames(4);
  EXPECT_FLOAT_EQ(a.t(), 0.25f);
  EXPECT_FLOAT_EQ(a.animator->Counter(), 0.25f);
  a.animator->Resume();
  rig.Frame();
  EXPECT_FLOAT_EQ(a.t(), 0.5f);
}

TEST(CurveAnimator, LoopWrapsToTheFirstFrameOfTheNextPass) {
  Rig rig(cQuarter);
  Animated a(rig);
  a.animator->style = EStyle::Loop;
  playInFirstFrame(rig, a.animator);
  // The pose of frame 1 has to be recorded before stepping, or the list would be one frame late.
  std::vector<float> seen{a.t()};
  for (int i = 0; i < 5; ++i) {
    rig.Frame();
    seen.push_back(a.t());
  }
  // The counter reaches the end of a pass (1.0) and only wraps once past it.
  const std::vector<float> expected{0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << i;
  EXPECT_TRUE(a.animator->IsPlaying());
  EXPECT_EQ(a.completions, 0);
}

struct LoopEndCase {
  const char* name;
  bool reverse;
  float endPose;
};

class CurveAnimatorStopOnLoopEnd : public ::testing::TestWithParam<LoopEndCase> {};

TEST_P(CurveAnimatorStopOnLoopEnd, EndsOnTheEndPoseOfTheCurrentPass) {
  const LoopEndCase& c = GetParam();
  Rig rig(cQuarter);
  Animated a(rig);
  a.animator->style = EStyle::Loop;
  a.animator->isReverse = c.reverse;
  playInFirstFrame(rig, a.animator);
  rig.Frames(4);                // into the second pass (counter 0.25)
  a.animator->StopOnLoopEnd();  // in the first half of that pass
  rig.Frame();
  EXPECT_TRUE(a.animator->IsPlaying()) << "not at once";
  EXPECT_EQ(a.completions, 0);
  rig.Frames(2);  // counter 1.0: the pass is at its end but not past it
  EXPECT_TRUE(a.animator->IsPlaying());
  // The next step would take the counter to 1.25, past the pass, and here the loop ends instead of
  // wrapping. The end pose is kept, rather than the 0.25 of a new pass. Unlike a completed Once
  // play, the animator then reports that it is not playing.
  rig.Frame();
  EXPECT_FALSE(a.animator->IsPlaying());
  EXPECT_EQ(a.completions, 1);
  EXPECT_FLOAT_EQ(a.t(), c.endPose);
  rig.Frames(4);
  EXPECT_FLOAT_EQ(a.t(), c.endPose) << "the play has ended";
  EXPECT_EQ(a.completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, CurveAnimatorStopOnLoopEnd,
                         ::testing::Values(LoopEndCase{"forward", false, 1.0f},
                                           LoopEndCase{"reversed", true, 0.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(CurveAnimator, PlayClearsAnEarlierStopOnLoopEnd) {
  Rig rig(cQuarter);
  Animated a(rig);
  a.animator->style = EStyle::Loop;
  // The request is made before any play exists, and Play must drop it. The nine frames that follow
  // cover 2.25 s, more than two passes, so a leftover request would have ended the loop.
  a.animator->StopOnLoopEnd();
  playInFirstFrame(rig, a.animator);
  rig.Frames(8);
  EXPECT_TRUE(a.animator->IsPlaying());
  EXPECT_EQ(a.completions, 0);
}

struct StartPosCase {
  const char* name;
  bool resetStartPos;
  float secondBase;  // base of the second play, from the object's start x of 10
};

class CurveAnimatorStartPosition : public ::testing::TestWithParam<StartPosCase> {};

TEST_P(CurveAnimatorStartPosition, SecondPlayStartsFromTheExpectedBase) {
  const StartPosCase& c = GetParam();
  Rig rig(cQuarter);
  Animated a(rig, 1.0f, Vec3{10, 0, 0});
  a.animator->resetStartPos = c.resetStartPos;
  playInFirstFrame(rig, a.animator);
  rig.Frames(4);
  ASSERT_EQ(a.completions, 1);
  ASSERT_FLOAT_EQ(a.object->transform()->localPosition().x, 10 + cSpan);
  // Play shows its first step at once, without waiting for a frame. With the base kept at 10, x
  // becomes 10 + 25 = 35; otherwise the play starts from where the first one ended, 110, and x
  // becomes 135.
  a.animator->Play();
  a.base = c.secondBase;
  EXPECT_FLOAT_EQ(a.t(), 0.25f);
  EXPECT_FLOAT_EQ(a.animator->startPosition.x, c.secondBase);
}

INSTANTIATE_TEST_SUITE_P(
    Bases, CurveAnimatorStartPosition,
    ::testing::Values(StartPosCase{"resetStartPosKeepsTheFirstBase", true, 10.0f},
                      StartPosCase{"otherwiseEachPlayTakesTheCurrentPlace", false, 10.0f + cSpan}),
    [](const auto& info) { return info.param.name; });

// The argument is a time in seconds, not a fraction: in a pass of 2 s, 0.5 gives t = 0.25. Times
// outside the pass are clamped to its ends, and NaN counts as 0.
struct SetFrameCase {
  float f;
  float t;
};
void PrintTo(const SetFrameCase& c, std::ostream* os) { *os << "frame " << test_support::Num(c.f); }

class CurveAnimatorSetFrame : public ::testing::TestWithParam<SetFrameCase> {};

TEST_P(CurveAnimatorSetFrame, ClampsToThePass) {
  Rig rig(cQuarter);
  Animated a(rig, 2.0f);
  a.animator->SetFrame(GetParam().f);
  EXPECT_FLOAT_EQ(a.t(), GetParam().t);
  // SetFrame poses the object without starting a play.
  EXPECT_FALSE(a.animator->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Times, CurveAnimatorSetFrame,
                         ::testing::Values(SetFrameCase{-1.0f, 0.0f}, SetFrameCase{0.0f, 0.0f},
                                           SetFrameCase{0.5f, 0.25f}, SetFrameCase{2.0f, 1.0f},
                                           SetFrameCase{7.0f, 1.0f}, SetFrameCase{NAN, 0.0f}),
                         test_support::PrintedName());

struct InstantCase {
  const char* name;
  EStyle style;
  bool reverse;
  float endPose;
};

class CurveAnimatorInstantPass : public ::testing::TestWithParam<InstantCase> {};

TEST_P(CurveAnimatorInstantPass, ZeroDurationShowsTheEndPoseAtOnce) {
  const InstantCase& c = GetParam();
  Rig rig(cQuarter);
  // A negative duration must act like zero. Dividing the counter by the duration would give NaN,
  // infinity or a negative time, which the isfinite check below guards against.
  for (float duration : {0.0f, -1.0f}) {
    Animated a(rig, duration);
    a.animator->style = c.style;
    a.animator->isReverse = c.reverse;
    a.object->transform()->SetLocalPosition(Vec3{cSpan / 2, 0, 0});  // away from both ends
    // Play takes the current place as its base, so t() has to measure from 50: the end pose is x =
    // 150 forward and x = 50 reversed.
    a.base = cSpan / 2;
    a.animator->Play();
    EXPECT_FLOAT_EQ(a.t(), c.endPose) << duration;
    // A loop does not complete by itself, so it needs the request to raise the event. It comes
    // after Play because Play clears earlier requests.
    if (c.style == EStyle::Loop) a.animator->StopOnLoopEnd();
    rig.Frame();
    EXPECT_EQ(a.completions, 1) << duration;
    EXPECT_FLOAT_EQ(a.t(), c.endPose) << duration;
    EXPECT_TRUE(std::isfinite(a.object->transform()->localPosition().x));
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, CurveAnimatorInstantPass,
                         ::testing::Values(InstantCase{"once", EStyle::Once, false, 1.0f},
                                           InstantCase{"onceReversed", EStyle::Once, true, 0.0f},
                                           InstantCase{"loop", EStyle::Loop, false, 1.0f},
                                           InstantCase{"loopReversed", EStyle::Loop, true, 0.0f}),
                         [](const auto& info) { return info.param.name; });

// A loop of no length must neither complete nor stop on its own; it goes on showing the end pose.
TEST(CurveAnimator, InstantLoopKeepsRunningWithoutStopOnLoopEnd) {
  Rig rig(cQuarter);
  Animated a(rig, 0.0f);
  a.animator->style = EStyle::Loop;
  a.animator->Play();
  rig.Frames(5);
  EXPECT_TRUE(a.animator->IsPlaying());
  EXPECT_EQ(a.completions, 0);
  EXPECT_FLOAT_EQ(a.t(), 1.0f);
}

TEST(CurveAnimator, DelayedStartSurvivesStopButNotDeactivation) {
  Rig rig(cQuarter);
  Animated kept(rig);
  Animated dropped(rig);
  for (Animated* a : {&kept, &dropped}) {
    // The delay of 0.5 s is two frames. Stop is called while the start is still pending, when
    // nothing is playing yet.
    a->animator->delay = 0.5f;
    a->animator->Play();
    a->animator->Stop();
    EXPECT_FALSE(a->animator->IsPlaying());
  }
  rig.Frame();
  dropped.object->SetActive(false);
  EXPECT_FALSE(kept.animator->IsPlaying()) << "not yet: the delay runs";
  rig.Frame();
  EXPECT_TRUE(kept.animator->IsPlaying()) << "a Stop does not cancel a pending start";
  EXPECT_FLOAT_EQ(kept.t(), 0.25f);
  // The object comes back only after the delay has run out. Its start fell due while it was
  // inactive and is lost, not made up for later.
  dropped.object->SetActive(true);
  rig.Frames(3);
  EXPECT_FALSE(dropped.animator->IsPlaying());
  EXPECT_FLOAT_EQ(dropped.t(), 0.0f);
}

// What counts is whether the object is active when the delay ends. Here it is off from 0.25 s to
// 0.5 s and back on before 0.75 s, so the pending start survives, unlike in the test above.
TEST(CurveAnimator, DelayedStartPlaysWhenItsObjectWasSwitchedOffAndOnDuringTheDelay) {
  Rig rig(cQuarter);
  Animated a(rig);
  a.animator->delay = 0.75f;
  a.animator->Play();
  rig.Frame();  // 0.25 s
  a.object->SetActive(false);
  rig.Frame();  // 0.5 s
  a.object->SetActive(true);
  EXPECT_FALSE(a.animator->IsPlaying()) << "not yet: the delay runs";
  rig.Frame();  // 0.75 s: the delay ends
  EXPECT_TRUE(a.animator->IsPlaying());
  EXPECT_FLOAT_EQ(a.t(), 0.25f);
  // These frames show 0.5, 0.75 and 1.0 and then complete. A second start caused by switching the
  // object back on would upset the count.
  rig.Frames(4);
  EXPECT_EQ(a.completions, 1) << "it played once";
}

TEST(CurveAnimator, PlayOnAnInactiveObjectDoesNothing) {
  Rig rig(cQuarter);
  Animated a(rig);
  a.object->SetActive(false);
  // The call must not be remembered either: the two frames afterwards still leave the object in
  // place.
  a.animator->Play();
  EXPECT_FALSE(a.animator->IsPlaying());
  rig.Frames(2);
  EXPECT_FLOAT_EQ(a.object->transform()->localPosition().x, 0.0f);
}

TEST(CurveAnimator, PlayOnAwakePlaysAtEveryEnableAndDisablingStops) {
  Rig rig(cQuarter);
  engine::GameObject* o = rig.Create("auto");
  o->SetActive(false);  // configured before its first enable, as a scene would
  auto* animator = o->AddComponent<CurveAnimator>();
  animator->playOnAwake = true;
  animator->enableScale = true;
  animator->duration = 1.0f;
  o->SetActive(true);
  rig.Frames(2);
  EXPECT_TRUE(animator->IsPlaying());
  ASSERT_FLOAT_EQ(animator->Counter(), 0.5f);
  o->SetActive(false);
  EXPECT_FALSE(animator->IsPlaying());
  // Enabling plays at once, so the counter reads 0.25 without another frame. It does not go on
  // from the 0.5 reached before the object was switched off.
  o->SetActive(true);
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_FLOAT_EQ(animator->Counter(), 0.25f) << "starts over from the first frame";
  // Disabling just the component must stop the play as well, with the object still active.
  animator->SetEnabled(false);
  EXPECT_FALSE(animator->IsPlaying());
}

TEST(CurveAnimator, HandlerMayStartTheNextPlay) {
  Rig rig(cQuarter);
  Animated a(rig, 0.5f);
  a.animator->OnComplete.push_back([&a] {
    // Play is called while the animator is raising its completion event, so it must accept a
    // restart from there. The limit of 3 ends the chain: two restarts after the first play, and
    // ten frames leave room for the three plays of 0.5 s.
    if (a.completions < 3) a.animator->Play();
  });
  a.animator->Play();
  rig.Frames(10);
  EXPECT_EQ(a.completions, 3);
}

// Rotation: the base angle is the viewer-facing angle at the start, in 0..360.
struct RotationCase {
  const char* name;
  bool aboutY;
  float startAngle;
};

class CurveAnimatorRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(CurveAnimatorRotation, AddsTheCurveAngleToTheStartAngle) {
  const RotationCase& c = GetParam();
  Rig rig(cQuarter);
  engine::GameObject* o = rig.Create("turn");
  // The start angle is set about Z even in the case that turns about Y. The base is therefore read
  // from Z, and the Y case ends at 45 + 90 = 135 about Y with Z back at 0.
  o->transform()->SetLocalRotationZ(c.startAngle);
  auto* animator = o->AddComponent<CurveAnimator>();
  animator->enableRotation = true;
  animator->isRotationY = c.aboutY;
  animator->rotationFrom = 10.0f;
  animator->rotationTo = 90.0f;
  animator->Play();
  rig.Frames(4);  // t = 1
  // fmod keeps the sign, so -30 stays -30 and needs the 360 added to become 330, while 750 becomes
  // 30. The sum with the curve angle is not wrapped again: a start of -30 ends at 330 + 90 = 420.
  float base = std::fmod(c.startAngle, 360.0f);
  if (base < 0) base += 360.0f;
  EXPECT_FLOAT_EQ(animator->startRotation, base);
  const float turned =
      c.aboutY ? o->transform()->localRotationY() : o->transform()->localRotationZ();
  const float other =
      c.aboutY ? o->transform()->localRotationZ() : o->transform()->localRotationY();
  EXPECT_FLOAT_EQ(turned, base + 90.0f);
  EXPECT_FLOAT_EQ(other, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Axes, CurveAnimatorRotation,
                         ::testing::Values(RotationCase{"viewerAxis", false, 30.0f},
                                           RotationCase{"negativeStartWraps", false, -30.0f},
                                           RotationCase{"fullTurnsDropped", false, 750.0f},
                                           RotationCase{"verticalAxis", true, 45.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(CurveAnimator, ScaleSynchronisedOrPerAxisKeepingZ) {
  Rig rig(cQuarter);
  engine::GameObject* o = rig.Create("scale");
  o->transform()->SetLocalScale(Vec3{1, 1, 7});
  auto* animator = o->AddComponent<CurveAnimator>();
  animator->enableScale = true;
  animator->scaleFrom = 1.0f;
  animator->scaleTo = 3.0f;
  animator->duration = 2.0f;
  // Time 1 of 2 s is t = 0.5, so the scale is 1 + (3 - 1) * 0.5 = 2. In synchronised mode z is
  // written too and loses its 7.
  animator->SetFrame(1.0f);
  EXPECT_EQ(o->transform()->localScale(), (Vec3{2, 2, 2}));

  animator->scaleSyncXY = false;
  // The synchronised pose overwrote z, so the 7 is put back to show that per-axis mode leaves it
  // alone.
  o->transform()->SetLocalScale(Vec3{1, 1, 7});
  animator->scaleFromY = 4.0f;
  animator->scaleToY = 0.0f;
  // With this curve y stays at scaleFromY, 4, while x still follows its own curve to 2. The result
  // shows that the axes do not share a curve.
  animator->scaleAnimationCurveY = PN::Animation::AnimationCurve::Linear(0, 0, 1, 0);  // stays at 0
  animator->SetFrame(1.0f);
  EXPECT_EQ(o->transform()->localScale(), (Vec3{2, 4, 7}));
}

TEST(CurveAnimator, ColourReachesImageTextAndGroupAndNeverOvershoots) {
  Rig rig(cQuarter);
  engine::GameObject* o = rig.Create("colour");
  auto* image = o->AddComponent<engine::Image>();
  auto* text = o->AddComponent<engine::Text>();
  auto* group = o->AddComponent<engine::CanvasGroup>();
  auto* animator = o->AddComponent<CurveAnimator>();
  animator->enableColor = true;
  animator->enableScale = true;
  animator->colorFrom = Color(0, 0, 0, 0);
  animator->colorTo = Color(1, 0.5f, 0, 1);
  // The elastic preset overshoots to about 1.198 at its second key.
  const auto& elastic =
      PN::Animation::AnimationCurveTemplate::GetCurve(PN::Animation::ECurve::easeOutElastic);
  const float peakTime = 0.1520271f;
  // Both channels get the same overshooting curve at the same time, so any difference between them
  // comes from how they apply it: scale extrapolates and the colour mix is held at its end.
  animator->colorAnimationCurve = elastic;
  animator->scaleAnimationCurve = elastic;
  animator->SetFrame(peakTime);
  EXPECT_GT(o->transform()->localScale().x, 1.1f) << "scale follows the curve past its end";
  EXPECT_EQ(image->color, animator->colorTo) << "colour mix stops at the end colour";
  EXPECT_EQ(text->color, animator->colorTo);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);

  animator->colorAnimationCurve = PN::Animation::AnimationCurve::Linear(0, 0, 1, 1);
  animator->SetFrame(0.5f);
  // Halfway along a straight curve the colour is half of (1, 0.5, 0, 1). The group takes over just
  // the alpha part, 0.5.
  EXPECT_EQ(image->color, Color(0.5f, 0.25f, 0, 0.5f));
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

}  // namespace
