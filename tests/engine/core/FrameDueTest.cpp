// When the next frame is due: each kind of routine wait says when it ends,
// and ends then (a timer in game time may end a frame later: game time sums
// its steps, and the sum can fall a hair short), never before; a component with an Update of its own is busy unless it
// answers otherwise; one without is never asked; input waiting, a pending
// Start and the front end's services count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/FixedStepClock.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "support/FrameRig.h"

namespace engine {
namespace {

constexpr double cStep = 1.0 / 60.0;

// Frames that would pass before the frame that `due` asks for.
long stepsFor(Due due) { return due.IsNow() ? 1 : FixedStepClock::StepsFor(due.seconds()); }

// Runs a routine started in its Start, noting the frame it went on in.
class Waiter : public Component {
 public:
  std::function<Routine(Waiter&)> make;
  std::int64_t resumedIn = -1;
  void Start() override { StartCoroutine(make(*this)); }
};

Routine afterWait(Waiter& w, std::function<Routine()> wait) {
  co_await wait();
  w.resumedIn = Time::frameCount();
}

TEST(FrameDue, EachRoutineWaitSaysWhenItEndsAndEndsThen) {
  struct Case {
    const char* name;
    std::function<Routine()> wait;
    bool timed = false;  // in game or real time, which may end a frame after the estimate
  };
  const auto of = [](auto awaitable) { return [awaitable]() -> Routine { co_await awaitable; }; };
  const Case cases[] = {
      {"NextFrame", of(NextFrame{})},
      {"Frames 5", of(Frames{5})},
      {"Frames 300", of(Frames{300})},
      {"Seconds 0", of(Seconds{0}), true},
      {"Seconds 0.5", of(Seconds{0.5f}), true},
      {"Seconds 8", of(Seconds{8}), true},
      {"RealSeconds 1", of(RealSeconds{1}), true},
      {"a routine awaiting one that waits 2 s",
       []() -> Routine { co_await []() -> Routine { co_await Seconds{2}; }(); }, true},
  };
  for (const Case& c : cases) {
    frame_rig::Rig rig(cStep);
    auto* w = rig.Create("Waiter")->AddComponent<Waiter>();
    std::function<Routine()> wait = c.wait;
    w->make = [wait](Waiter& self) { return afterWait(self, wait); };
    rig.Frame();  // Start begins the wait
    const std::int64_t began = Time::frameCount();
    const Due due = rig.engine().NextDue();
    const long steps = stepsFor(due);
    // No frame before the one it asked for sees it go on, and that one does.
    for (long i = 1; i < steps; ++i) {
      rig.Frame();
      ASSERT_EQ(w->resumedIn, -1) << c.name << ": went on " << i << " frames in, due after "
                                  << steps;
      ASSERT_FALSE(rig.engine().NextDue().IsNever()) << c.name;
    }
    rig.Frame();
    if (c.timed && w->resumedIn == -1) {
      EXPECT_LE(rig.engine().NextDue().seconds(), cStep) << c.name << ": due in the next frame";
      rig.Frame();
    }
    EXPECT_EQ(w->resumedIn, began + steps + (c.timed && w->resumedIn > began + steps ? 1 : 0))
        << c.name;
    EXPECT_TRUE(rig.engine().NextDue().IsNever()) << c.name << ": nothing left to wait for";
  }
}

TEST(FrameDue, ConditionsAndEndOfFrameWaitsAreAskedEveryFrame) {
  for (auto wait : std::vector<std::function<Routine()>>{
           []() -> Routine { co_await WaitUntil{[] { return false; }}; },
           []() -> Routine {
             for (;;) co_await EndOfFrame{};
           }}) {
    frame_rig::Rig rig(cStep);
    auto* w = rig.Create("Waiter")->AddComponent<Waiter>();
    w->make = [wait](Waiter& self) { return afterWait(self, wait); };
    rig.Frames(3);
    EXPECT_TRUE(rig.engine().NextDue().IsNow());
  }
}

// An Update of its own that answers when it is next due.
class Timer : public Component {
 public:
  double left = 2.0;  // seconds
  int updates = 0;
  void Update() override {
    ++updates;
    left -= Time::DeltaTime();
  }
  Due UpdateDue() const override { return left > 0 ? Due::After(left) : Due::Never(); }
};
// An Update of its own and no answer: busy every frame.
class Busy : public Component {
 public:
  void Update() override {}
};
// No Update of its own.
class Plain : public Component {};

TEST(FrameDue, InvokeIsDueWhenItsDelayEnds) {
  frame_rig::Rig rig(cStep);
  auto* plain = rig.Create("Plain")->AddComponent<Plain>();
  rig.Frame();
  bool called = false;
  plain->Invoke(1.5f, [&] { called = true; });
  const Due due = rig.engine().NextDue();
  EXPECT_NEAR(due.seconds(), 1.5, 1e-6);
  rig.Frames(static_cast<int>(FixedStepClock::StepsFor(due.seconds())) - 1);
  EXPECT_FALSE(called);
  rig.Frames(2);  // the frame it is due in, or the one after (game time sums its steps)
  EXPECT_TRUE(called);
  EXPECT_TRUE(rig.engine().NextDue().IsNever());
}

TEST(FrameDue, OnlyComponentsWithAnUpdateOfTheirOwnAreAskedAndTheyAreBusyUnlessTheyAnswer) {
  frame_rig::Rig rig(cStep);
  auto* plain = rig.Create("Plain")->AddComponent<Plain>();
  EXPECT_FALSE(plain->HasOwnUpdate());
  EXPECT_TRUE(rig.engine().NextDue().IsNever()) << "no hook of its own waits for a frame";

  auto* timer = rig.Create("Timer")->AddComponent<Timer>();
  EXPECT_TRUE(rig.engine().NextDue().IsNow()) << "its Start and first Update are still to come";
  rig.Frame();
  EXPECT_TRUE(timer->HasOwnUpdate());
  EXPECT_NEAR(rig.engine().NextDue().seconds(), 2.0 - cStep, 1e-5);

  GameObject* busy = rig.Create("Worker");
  busy->AddComponent<Busy>();
  rig.Frame();
  EXPECT_TRUE(rig.engine().NextDue().IsNow());
  EXPECT_EQ(rig.engine().Busy(),
            std::vector<std::string>{"Worker:engine::(anonymous namespace)::Busy"});

  // Switched off, it is not asked; neither is a disabled one.
  busy->SetActive(false);
  EXPECT_FALSE(rig.engine().NextDue().IsNow());
  timer->SetEnabled(false);
  EXPECT_TRUE(rig.engine().NextDue().IsNever());
}

TEST(FrameDue, InputWaitingAndTheServicesCount) {
  frame_rig::Rig rig(cStep);
  rig.Create("Plain")->AddComponent<Plain>();
  rig.Frame();
  ASSERT_TRUE(rig.engine().NextDue().IsNever());

  rig.engine().QueueInput({.type = InputEvent::Type::PointerDown, .position = {3, 4}});
  EXPECT_TRUE(rig.engine().NextDue().IsNow());
  EXPECT_EQ(rig.engine().Busy(), std::vector<std::string>{"input"});
  rig.Frame();
  EXPECT_EQ(rig.engine().DeliveredInput().size(), 1u);
  EXPECT_TRUE(rig.engine().NextDue().IsNever());

  int asked = 0;
  rig.engine().dueServices.push_back([&] {
    ++asked;
    return Due::After(0.25);
  });
  EXPECT_EQ(rig.engine().NextDue(), Due::After(0.25));
  EXPECT_EQ(asked, 1);
  // A busy scene does not ask them.
  rig.Create("Worker")->AddComponent<Busy>();
  rig.Frame();
  EXPECT_TRUE(rig.engine().NextDue().IsNow());
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace engine
