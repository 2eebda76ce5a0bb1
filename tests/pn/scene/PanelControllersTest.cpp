// The slide-in and fade panels and the input blocker on a real engine with
// fixed frames: where the content ends, the opacity and input switches in
// each phase, and how often completion callbacks run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "pn/scene/SimpleSceneObjectController.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/scene/UIBlocker.h"

namespace {

using PN::Scene::SimpleSceneObjectController;
using PN::Scene::SlideInSceneObjController;

class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time, input and screen size are global, so they are set before the engine is built;
    // otherwise a test would start from the clock and input the previous one left.
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Screen::SetSize(1080, 1920);
    engine_ = std::make_unique<engine::Engine>();
    canvas_ = engine_->scene().CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
  }
  void TearDown() override { engine_.reset(); }

  // The parent must not be null, as its transform is used at once. The default size covers the
  // whole screen.
  engine::GameObject* node(const std::string& name, engine::GameObject* parent,
                           engine::Vec2 size = {1080, 1920}) {
    engine::GameObject* o = engine_->scene().CreateObject(name, parent->transform());
    o->AddComponent<engine::RectTransform>(size);
    return o;
  }
  // A panel with its content at (0, -400) when hidden and (0, 0) when shown.
  SlideInSceneObjController* slidePanel() {
    engine::GameObject* root = node("Panel", canvas_);
    content_ = node("Content", root, {600, 400});
    content_->AddComponent<engine::Image>(engine::Color::White());
    auto* panel = root->AddComponent<SlideInSceneObjController>();
    panel->slideInObj = content_;
    panel->slideInPos = {0, 0, 0};
    panel->slideOutPos = {0, -400, 0};
    // The fields are set before the first frame and Init comes after it. Init(false, false) leaves
    // the panel hidden: opacity 0, no input, nothing blocked.
    frame();
    panel->Init(false, false);
    return panel;
  }
  // Unlike slidePanel, this leaves the first frame and Init to the caller, so that two layers can
  // be created before one shared frame.
  SimpleSceneObjectController* layer(const std::string& name) {
    auto* c = node(name, canvas_)->AddComponent<SimpleSceneObjectController>();
    return c;
  }

  void frame(double seconds = 1.0 / 60) { engine_->Frame(seconds, seconds); }
  // The condition is tested before each frame, so one that already holds returns 0. Reaching the
  // limit, 600 frames or 10 s at the default step, returns the limit without failing, so callers
  // must check the outcome themselves.
  int framesUntil(const std::function<bool()>& done, int limit = 600) {
    int n = 0;
    for (; n < limit && !done(); ++n) frame();
    return n;
  }
  // Needs slidePanel() to have run, since content_ is null until then.
  engine::Vec3 contentPosition() const { return content_->transform()->localPosition(); }

  std::unique_ptr<engine::Engine> engine_;
  // These two point to objects in the engine's scene and must not be used once TearDown has
  // destroyed it.
  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* content_ = nullptr;
};

// A copy of a group's three values, so that an expected phase can be written as one braces list.
struct Switches {
  float alpha;
  bool interactable, blocks;
};
Switches of(const engine::CanvasGroup* g) { return {g->alpha, g->interactable, g->blocksRaycasts}; }

TEST_F(Panels, SlideInReachesItsPlaceAndOpacityAndCallsBackOnce) {
  SlideInSceneObjController* panel = slidePanel();
  int calls = 0;
  panel->SlideIn().OnComplete([&] { ++calls; });
  EXPECT_TRUE(panel->IsStateIdle()) << "the request waits for the next frame update";
  const int frames = framesUntil([&] { return calls > 0; });
  EXPECT_GT(frames, 10) << "an exponential approach, not a jump";
  EXPECT_EQ(contentPosition(), engine::Vec3(0, 0, 0)) << "snapped exactly onto its place";
  EXPECT_EQ(panel->Group()->alpha, 1.0f);
  EXPECT_TRUE(panel->IsFinishSlideIn());
  // Two more frames give a repeated callback the chance to show up, and let the panel go from
  // finished back to idle.
  frame();
  frame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(panel->IsStateIdle());
}

TEST_F(Panels, InputSwitchesFollowEachPhase) {
  SlideInSceneObjController* panel = slidePanel();
  // Opacity is compared exactly, which suits the phases at rest, where it is 0 or 1. During a
  // slide its value depends on the step, so the test then checks the switches one by one.
  auto expect = [&](const char* phase, Switches want) {
    const Switches got = of(panel->Group());
    EXPECT_EQ(got.alpha, want.alpha) << phase;
    EXPECT_EQ(got.interactable, want.interactable) << phase;
    EXPECT_EQ(got.blocks, want.blocks) << phase;
  };
  expect("hidden", {0, false, false});
  panel->SlideIn();
  frame();
  EXPECT_GT(panel->Group()->alpha, 0);
  EXPECT_FALSE(panel->Group()->interactable) << "sliding in: controls do not react yet";
  EXPECT_TRUE(panel->Group()->blocksRaycasts) << "sliding in: nothing below is touched";
  framesUntil([&] { return panel->IsFinishSlideIn(); });
  expect("shown", {1, true, true});
  panel->SlideOut();
  frame();
  EXPECT_FALSE(panel->Group()->interactable) << "sliding out";
  EXPECT_TRUE(panel->Group()->blocksRaycasts) << "sliding out";
  framesUntil([&] { return panel->IsFinishSlideOut(); });
  expect("hidden again", {0, false, false});
  EXPECT_EQ(contentPosition(), engine::Vec3(0, -400, 0));
}

TEST_F(Panels, SlideOutOfAHiddenPanelCompletesInTheFirstUpdate) {
  SlideInSceneObjController* panel = slidePanel();
  int calls = 0;
  // The content already lies at its hidden place with opacity 0, so there is no distance left to
  // cover. The callback is attached after the request and still in time, because the request is
  // not handled before the next frame.
  panel->SlideOut().OnComplete([&] { ++calls; });
  frame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(panel->IsFinishSlideOut());
}

TEST_F(Panels, CallbackOfAnInterruptedSlideOutRunsWhenTheSlideInCompletes) {
  SlideInSceneObjController* panel = slidePanel();
  panel->SlideIn();
  framesUntil([&] { return panel->IsFinishSlideIn(); });
  int outCalls = 0;
  panel->SlideOut().OnComplete([&] { ++outCalls; });
  // Three frames are enough to leave full opacity but too few to finish, so the slide-out is
  // caught midway.
  for (int i = 0; i < 3; ++i) frame();
  const float alphaWhenTurned = panel->Group()->alpha;
  EXPECT_LT(alphaWhenTurned, 1.0f);
  // This request brings no callback of its own, so outCalls can rise only through the one given to
  // the interrupted slide-out.
  panel->SlideIn();
  frame();
  EXPECT_GT(panel->Group()->alpha, alphaWhenTurned) << "turns around from where it is";
  EXPECT_EQ(outCalls, 0);
  framesUntil([&] { return panel->IsFinishSlideIn(); });
  EXPECT_EQ(outCalls, 1) << "the callback is kept, and runs at the end of the slide-in";
}

TEST_F(Panels, SlideRequestedFromItsOwnCallbackIsDiscarded) {
  SlideInSceneObjController* panel = slidePanel();
  panel->SlideIn().OnComplete([panel] { panel->SlideOut(); });
  framesUntil([&] { return panel->IsFinishSlideIn(); });
  // One second of frames gives a slide-out time to show, had the request been kept. Fades differ:
  // one started from a fade's callback does run, as a later test checks.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(panel->Group()->alpha, 1.0f);
  EXPECT_EQ(contentPosition(), engine::Vec3(0, 0, 0));
}

TEST_F(Panels, LongFramesOvershootButStillEndExactlyInPlace) {
  SlideInSceneObjController* panel = slidePanel();
  panel->SlideIn();
  // The content starts 400 below its place, so a step of 3 × 400 takes it from -400 to 800.
  frame(0.3);  // 0.3 s × 10 per second: three times the remaining distance
  EXPECT_GT(contentPosition().y, 0) << "overshot";
  int frames = 0;
  while (!panel->IsFinishSlideIn() && frames < 50) {
    // Moving 1.5 times the distance leaves half of it on the other side: 800, -400, 200, -100 and
    // so on. A factor of 2 or more would never close in.
    frame(0.15);  // 1.5 × the distance each step: it swings and closes in
    // The count stops the loop if the panel does not settle; the check after it then fails instead
    // of the test hanging.
    ++frames;
  }
  EXPECT_TRUE(panel->IsFinishSlideIn());
  EXPECT_EQ(contentPosition(), engine::Vec3(0, 0, 0));
}

TEST_F(Panels, FadeInHidesTheReservedLayerOnlyWhenOpaque) {
  SimpleSceneObjectController* behind = layer("Behind");
  SimpleSceneObjectController* front = layer("Front");
  frame();
  behind->Init(true, true);
  front->Init(false, false);
  int calls = 0;
  // The two layers change over in two stages: the one behind loses its input within this call,
  // before any frame, but keeps its opacity until the front covers it.
  front->FadeIn(behind).OnComplete([&] { ++calls; });
  EXPECT_FALSE(behind->Group()->interactable) << "loses input at once";
  EXPECT_FALSE(behind->Group()->blocksRaycasts);
  frame();
  EXPECT_EQ(behind->Group()->alpha, 1.0f) << "still shown while the front fades in";
  framesUntil([&] { return front->IsStateIdle(); });
  EXPECT_EQ(front->Group()->alpha, 1.0f);
  EXPECT_TRUE(front->Group()->interactable);
  EXPECT_EQ(behind->Group()->alpha, 0.0f) << "hidden once the front is opaque";
  // The extra frame leaves open whether the callback runs in the frame that turns idle or in the
  // next one.
  frame();
  EXPECT_EQ(calls, 1);
}

TEST_F(Panels, FadeOutShowsTheLayerBehindAtOnceAndGivesItInputAtZero) {
  SimpleSceneObjectController* behind = layer("Behind");
  SimpleSceneObjectController* front = layer("Front");
  frame();
  behind->Init(false, false);
  front->Init(true, true);
  // The reverse of the fade-in: the layer behind must be visible from the start, because the front
  // grows transparent over it, while input passes to it at the end.
  front->FadeOut(behind);
  EXPECT_EQ(behind->Group()->alpha, 1.0f) << "shown at once";
  EXPECT_FALSE(behind->Group()->interactable) << "but without input";
  frame();
  EXPECT_GT(front->Group()->alpha, 0.0f);
  EXPECT_FALSE(behind->Group()->blocksRaycasts);
  framesUntil([&] { return front->IsStateIdle(); });
  EXPECT_EQ(front->Group()->alpha, 0.0f);
  EXPECT_FALSE(front->Group()->blocksRaycasts);
  EXPECT_TRUE(behind->Group()->interactable);
  EXPECT_TRUE(behind->Group()->blocksRaycasts);
}

TEST_F(Panels, FadeStartedFromAFadesCallbackRunsWithItsOwnCallback) {
  SimpleSceneObjectController* l = layer("Layer");
  frame();
  l->Init(false, false);
  int outCalls = 0;
  // The inner callback is attached while the outer one is still running. If finishing the fade-in
  // cleared the callbacks afterwards, outCalls would stay 0 and the loop would run to its limit.
  l->FadeIn().OnComplete([&] { l->FadeOut().OnComplete([&] { ++outCalls; }); });
  framesUntil([&] { return outCalls > 0; });
  EXPECT_EQ(outCalls, 1);
  EXPECT_EQ(l->Group()->alpha, 0.0f);
}

TEST_F(Panels, BlockerLiesOverItsTargetAndSwallowsHitsWhileOn) {
  engine::GameObject* group = node("Group", canvas_, {1080, 1920});
  engine::GameObject* target = node("Target", group, {300, 200});
  target->AddComponent<engine::Image>(engine::Color::White());
  // An offset and a scale away from the defaults, so that a blocker which did not follow its
  // target would be noticed.
  target->transform()->SetLocalPosition({200, 100, 0});
  target->transform()->SetLocalScale(1.5f);
  auto* blocker = node("Blocker", canvas_, {10, 10})->AddComponent<PN::Scene::UIBlocker>();
  frame();
  // The new parent is in place when this call returns; position and size are checked after a
  // frame.
  blocker->SetTarget(target->GetComponent<engine::RectTransform>());
  EXPECT_EQ(blocker->transform()->parent(), group->transform()) << "becomes the target's sibling";
  frame();
  EXPECT_EQ(blocker->transform()->localPosition(), target->transform()->localPosition());
  // The size is the target's own 300 by 200, not the 450 by 300 that its scale of 1.5 makes of it.
  EXPECT_EQ(blocker->GetComponent<engine::RectTransform>()->Size(), engine::Vec2(300, 200));
  // The target's centre on screen (canvas origin at the screen centre, scale 1).
  const engine::Vec2 centre{540 + 200, 960 + 100};
  blocker->SetEnableBlock(true);
  EXPECT_EQ(engine_->eventSystem().Raycast(engine_->scene(), centre), blocker->gameObject());
  // With the block off, the same point reaches the target again although the blocker still lies
  // there.
  blocker->SetEnableBlock(false);
  EXPECT_EQ(engine_->eventSystem().Raycast(engine_->scene(), centre), target);
}

}  // namespace
