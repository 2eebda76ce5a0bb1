/*
 * Checks when a component's coroutines resume, when they are dropped and when delayed calls run,
 * by stepping an engine frame by frame and comparing a log or counters. Each test starts from a
 * reset clock with its own engine, gives a Host component some small coroutines and calls Frames
 * to move on. The coroutines report through stamp, which puts the frame number before a log entry,
 * or through a Probe, whose Witness local tells when the coroutine frame was destroyed. The
 * expected logs spell out the order within a frame: Update, resumed routines, draw, end-of-frame
 * waits, then the engine's end callbacks.
 */
#include "engine/time/Routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace {

using engine::Component;
using engine::EndOfFrame;
using engine::GameObject;
using engine::NextFrame;
using engine::RealSeconds;
using engine::Routine;
using engine::Seconds;
using engine::Time;
using engine::WaitUntil;

using Log = std::vector<std::string>;

// The frame number is part of the text, so one comparison of the log checks both the order of
// events and the frame each fell in. Entries written before the first frame start with 0.
std::string stamp(const std::string& what) {
  return std::to_string(Time::frameCount()) + " " + what;
}

// Counts how often the routine went on and whether its frame (with this
// local in it) was freed.
struct Probe {
  // Counts only what happens after a wait; the part of a routine before its first co_await does
  // not add to it.
  int resumed = 0;
  // A count rather than a flag, so that freeing the same coroutine frame twice would show as 2.
  int freed = 0;
  // Set by marks in its first part, so it tells that the routine ran at all, not that it reached
  // its end.
  bool finished = false;
};
// Its destructor runs when the coroutine frame goes away, whether the body ended or was dropped
// while waiting. The pointer is not owned, so the Probe must outlive the routine.
struct Witness {
  Probe* probe;
  ~Witness() { ++probe->freed; }
};

// Waits a frame at a time forever.
Routine forever(Probe* p) {
  Witness w{p};
  for (;;) {
    co_await NextFrame{};
    ++p->resumed;
  }
}

// Logs once when the wait is over.
template <class Wait>
Routine once(Log* log, std::string name, Wait wait) {
  // The name and the wait are taken by value because a coroutine copies its parameters into its
  // frame. References to the caller's temporaries would dangle once the routine suspends and
  // StartCoroutine returns.
  log->push_back(stamp(name + " begins"));
  co_await std::move(wait);
  log->push_back(stamp(name + " resumes"));
}

// A host for routines; logs its Update so the routine phase can be placed.
class Host : public Component {
 public:
  // Without a log the host stays silent, for tests that count through a Probe or log only what the
  // routines do.
  explicit Host(Log* log = nullptr) : log_(log) {}
  void Update() override {
    if (log_) log_->push_back(stamp(gameObject()->name() + " Update"));
    // Runs after the Update entry is written, so whatever the callback starts is logged behind it.
    // The check is needed because calling an empty std::function throws.
    if (onUpdate) onUpdate(this);
  }
  std::function<void(Host*)> onUpdate;

 private:
  Log* log_;
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock and the input are static state that would carry over from the test before. The
    // expected logs count on the first frame being number 1.
    Time::Reset();
    engine::Input::Reset();
    engine_ = std::make_unique<engine::Engine>();
  }
  // Ends the engine while the log and the probes still exist, since coroutine locals write to them
  // when they are freed.
  void TearDown() override { engine_.reset(); }

  engine::Scene& scene() { return engine_->scene(); }
  engine::Engine& eng() { return *engine_; }
  Host* MakeHost(const std::string& name, Log* log = nullptr) {
    return scene().CreateObject(name)->AddComponent<Host>(log);
  }
  // Game and real step are separate so that a test can let the two clocks drift apart. The default
  // of 1/64 s has an exact binary form, so adding it up brings no rounding error.
  void Frames(int n = 1, double game = 1.0 / 64, double real = 1.0 / 64) {
    for (int i = 0; i < n; ++i) eng().Frame(game, real);
  }

  // Outlive the engine, so routines that (wrongly) survive still free safely.
  Log log;
  Probe probe, other, fresh;
  // Declared last because members are destroyed in reverse order: even without TearDown the engine
  // would go before the log and the probes.
  std::unique_ptr<engine::Engine> engine_;
};

// ---- Where each wait resumes -------------------------------------------------

TEST_F(RoutineTest, NextFrameResumesInTheNextFramesRoutinePhase) {
  Host* host = MakeHost("host", &log);
  eng().onDraw = [&] { log.push_back(stamp("draw")); };
  host->onUpdate = [&](Host* h) {
    // Started inside Update of frame 2, so the routine phase of that same frame is still to come.
    // The wait must skip it and end in frame 3.
    if (Time::frameCount() == 2) h->StartCoroutine(once(&log, "inner", NextFrame{}));
  };
  Frames();
  host->StartCoroutine(once(&log, "outer", NextFrame{}));  // between frames 1 and 2
  Frames(3);
  // The outer routine begins after frame 1 was drawn and resumes in frame 2, between Update and
  // draw. The inner one begins in Update of frame 2, is passed over by that frame's routine phase
  // and resumes in frame 3. Frame 4 shows that neither goes on again.
  EXPECT_EQ(log, (Log{"1 host Update", "1 draw", "1 outer begins", "2 host Update",
                      "2 inner begins", "2 outer resumes", "2 draw", "3 host Update",
                      "3 inner resumes", "3 draw", "4 host Update", "4 draw"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheDrawAndBeforeTheEndOfFrameServices) {
  Host* host = MakeHost("host", &log);
  eng().onDraw = [&] { log.push_back(stamp("draw")); };
  eng().onEndOfFrame.push_back([&] { log.push_back(stamp("service")); });
  eng().onFrameEnd.push_back([&] { log.push_back(stamp("frame end")); });
  host->onUpdate = [&](Host* h) {
    // Unlike NextFrame, this wait can end in the frame it began in, because the end of frame 1
    // still lies ahead when Update runs.
    if (Time::frameCount() == 1) h->StartCoroutine(once(&log, "eof", EndOfFrame{}));
  };
  host->StartCoroutine(once(&log, "early", EndOfFrame{}));  // before any frame
  Frames(2);
  // Both waits end in frame 1, in the order the routines were started, after the draw and before
  // the onEndOfFrame callback. The onFrameEnd callback comes last. Frame 2 has no routine entries
  // because both have ended.
  EXPECT_EQ(log, (Log{"0 early begins", "1 host Update", "1 eof begins", "1 draw",
                      "1 early resumes", "1 eof resumes", "1 service", "1 frame end",
                      "2 host Update", "2 draw", "2 service", "2 frame end"}));
}

// A routine that waits for the end of the frame again each time goes on once per frame.
Routine everyEndOfFrame(Log* log, int times) {
  for (int i = 0; i < times; ++i) {
    // The next wait begins while the end-of-frame waits are being served. It must be held for the
    // following frame, or all the rounds would run in one.
    co_await EndOfFrame{};
    log->push_back(stamp("eof"));
  }
}

TEST_F(RoutineTest, RepeatedEndOfFrameWaitsStepOncePerFrame) {
  MakeHost("host")->StartCoroutine(everyEndOfFrame(&log, 3));
  // One frame more than the routine has waits, to show that nothing follows its end.
  Frames(4);
  EXPECT_EQ(log, (Log{"1 eof", "2 eof", "3 eof"}));
}

// The steps are powers of two, so the clocks add up exactly and a wait can be made to end right on
// a frame's time.
struct TimedCase {
  const char* name;
  bool real;        // RealSeconds rather than Seconds
  float wait;       // seconds
  double game;      // game seconds per frame
  double realStep;  // real seconds per frame
  int frames;       // frames after the start frame in which it resumes (worked out by hand)
};

class RoutineTimedWait : public RoutineTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(RoutineTimedWait, ResumesInTheFirstFrameWhoseClockHasPassedTheWait) {
  const TimedCase& c = GetParam();
  Host* host = MakeHost("host");
  // Three frames of 0.25 s put the start at 0.75 s, so a wait measured from zero instead of from
  // its own start would end too soon.
  Frames(3, c.game, c.realStep);  // start away from zero
  const std::int64_t start = Time::frameCount();
  // Read just before the routine starts; no frame runs in between, so these are the times the wait
  // is measured from.
  const double startGame = Time::timeAsDouble(), startReal = Time::realtimeAsDouble();
  if (c.real)
    host->StartCoroutine(once(&log, "r", RealSeconds{c.wait}));
  else
    host->StartCoroutine(once(&log, "r", Seconds{c.wait}));

  std::int64_t resumedIn = -1;
  double clockThen = 0, clockBefore = 0;
  // Bounded, so a wait that never ends fails the test instead of hanging it. Up to three frames of
  // lateness are still seen and reported as a wrong frame count.
  for (int i = 0; i < c.frames + 3 && resumedIn < 0; ++i) {
    clockBefore = c.real ? Time::realtimeAsDouble() : Time::timeAsDouble();
    Frames(1, c.game, c.realStep);
    // The first entry is written at the start and the second on resuming, so two entries mean the
    // wait has ended in the frame just run.
    if (log.size() == 2) {
      resumedIn = Time::frameCount();
      clockThen = c.real ? Time::realtimeAsDouble() : Time::timeAsDouble();
    }
  }
  // Stops here if the routine never resumed, since the clock values below would still be zero and
  // mean nothing.
  ASSERT_GE(resumedIn, 0) << "never resumed";
  EXPECT_EQ(resumedIn - start, c.frames);
  const double from = c.real ? startReal : startGame;
  EXPECT_GE(clockThen, from + c.wait) << "resumed early";
  // After a single frame there is no earlier frame in which it could have resumed. A zero or
  // negative wait was already over on the clock before that frame, so the check would wrongly fail
  // for it.
  if (resumedIn - start > 1) {
    EXPECT_LT(clockBefore, from + c.wait) << "resumed late";
  }
}

// With steps of 0.25 s from 0.75 s, a wait of 0.5 s ends at 1.25 s, reached exactly in the second
// frame: equal counts as passed. A wait of 0.6 s ends at 1.35 s, which 1.25 misses and 1.5 passes,
// hence three frames. In the cases with unequal steps, following the wrong clock would give a
// different frame count.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineTimedWait,
    ::testing::Values(TimedCase{"GameExactBoundary", false, 0.5f, 0.25, 0.25, 2},
                      TimedCase{"GameJustPastBoundary", false, 0.6f, 0.25, 0.25, 3},
                      TimedCase{"GameLongWait", false, 1.0f, 0.125, 0.125, 8},
                      TimedCase{"GameIgnoresRealClock", false, 1.0f, 0.125, 0.5, 8},
                      TimedCase{"RealIgnoresGameClock", true, 1.0f, 0.125, 0.5, 2},
                      TimedCase{"RealLongWait", true, 1.0f, 0.5, 0.125, 8},
                      // A wait that is over at once still gives up the rest of the frame.
                      TimedCase{"GameZeroWaitsOneFrame", false, 0.0f, 0.25, 0.25, 1},
                      TimedCase{"RealZeroWaitsOneFrame", true, 0.0f, 0.25, 0.25, 1},
                      TimedCase{"GameNegativeWaitsOneFrame", false, -1.0f, 0.25, 0.25, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, ZeroSecondWaitStartedInUpdateResumesNextFrame) {
  Host* host = MakeHost("host", &log);
  host->onUpdate = [&](Host* h) {
    // The timed cases above start between frames; this one starts before the routine phase of its
    // own frame, where a wait that is already over could be resumed too early.
    if (Time::frameCount() == 1) h->StartCoroutine(once(&log, "zero", Seconds{0}));
  };
  Frames(2);
  EXPECT_EQ(log, (Log{"1 host Update", "1 zero begins", "2 host Update", "2 zero resumes"}));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstRoutinePhaseThatSeesTheCondition) {
  bool open = false;
  int asked = 0;
  Host* host = MakeHost("host", &log);
  host->onUpdate = [&](Host*) {
    if (Time::frameCount() == 3) open = true;  // set in Update, seen in the same frame
  };
  // The condition refers to the locals of this test, so a change made in Update is what the next
  // question sees.
  host->StartCoroutine(once(&log, "gate", WaitUntil{[&] {
    ++asked;
    return open;
  }}));
  Frames(5);
  EXPECT_EQ(log, (Log{"0 gate begins", "1 host Update", "2 host Update", "3 host Update",
                      "3 gate resumes", "4 host Update", "5 host Update"}));
  // The three questions fall in frames 1, 2 and 3. One asked at the start of the wait would make
  // it four.
  EXPECT_EQ(asked, 3) << "asked once per frame until it held, then never again";
}

// ---- Awaiting a child routine ---------------------------------------------

Routine child(Log* log, Probe* p) {
  Witness w{p};
  log->push_back(stamp("child a"));
  co_await NextFrame{};
  log->push_back(stamp("child b"));
  // Measured from the frame in which the first wait ended, not from the start of the routine.
  co_await Seconds{0.25f};
  log->push_back(stamp("child c"));
}

Routine parent(Log* log, Probe* childProbe, Probe* parentProbe) {
  Witness w{parentProbe};
  log->push_back(stamp("parent before"));
  // The child runs to its first wait inside this expression, and the parent's next line waits
  // until the child's whole body has ended, however many waits that takes.
  co_await child(log, childProbe);
  log->push_back(stamp("parent after"));
  co_await NextFrame{};
  log->push_back(stamp("parent end"));
}

TEST_F(RoutineTest, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
  MakeHost("host")->StartCoroutine(parent(&log, &other, &probe));
  EXPECT_EQ(log, (Log{"0 parent before", "0 child a"})) << "the child starts at once";
  // At 0.125 s a frame the child passes its first wait in frame 1, at 0.125 s. Its 0.25 s wait
  // then ends at 0.375 s, in frame 3. The parent goes on in that same frame, and its own wait ends
  // in frame 4.
  Frames(5, 0.125, 0.125);
  EXPECT_EQ(log, (Log{"0 parent before", "0 child a", "1 child b", "3 child c", "3 parent after",
                      "4 parent end"}));
  EXPECT_EQ(other.freed, 1);
  EXPECT_EQ(probe.freed, 1);
}

TEST_F(RoutineTest, DestroyingTheOwnerAbandonsParentAndAwaitedChild) {
  Host* host = MakeHost("host");
  host->StartCoroutine(parent(&log, &other, &probe));
  Frames(1, 0.125, 0.125);
  // At this point the child is in its timed wait and the parent is waiting for the child, so both
  // have to be dropped through the one owner.
  engine::Destroy(host->gameObject());
  Frames(4, 0.125, 0.125);
  // Left alone, the child would have gone on in frame 3, which is within the four frames run after
  // the request.
  EXPECT_EQ(log, (Log{"0 parent before", "0 child a", "1 child b"}));
  EXPECT_EQ(other.freed, 1);
  EXPECT_EQ(probe.freed, 1);
}

Routine childEndsAtEndOfFrame(Log* log) {
  co_await EndOfFrame{};
  log->push_back(stamp("child eof"));
}
Routine parentOfEndOfFrameChild(Log* log) {
  co_await childEndsAtEndOfFrame(log);
  log->push_back(stamp("parent after"));
}

// The parent goes on at once when its child ends, even in the end-of-frame phase: its entry comes
// before the service of the same frame and not in frame 2.
TEST_F(RoutineTest, ChildWaitingForTheEndOfFrameHandsBackThere) {
  eng().onDraw = [&] { log.push_back(stamp("draw")); };
  eng().onEndOfFrame.push_back([&] { log.push_back(stamp("service")); });
  MakeHost("host")->StartCoroutine(parentOfEndOfFrameChild(&log));
  Frames(2);
  EXPECT_EQ(log,
            (Log{"1 draw", "1 child eof", "1 parent after", "1 service", "2 draw", "2 service"}));
}

// ---- Abandoning -------------------------------------------------------------

struct AbandonCase {
  const char* name;
  // Gets the host and its parent object, so that a case can act on the component, on its object or
  // on the object above.
  std::function<void(Host* host, GameObject* parent)> stop;
  bool comesBack;  // switches the object on again afterwards
};

class RoutineAbandon : public RoutineTest, public ::testing::WithParamInterface<AbandonCase> {};

TEST_P(RoutineAbandon, RoutineNeverResumesAgainAndItsLocalsAreFreed) {
  const AbandonCase& c = GetParam();
  GameObject* parentObject = scene().CreateObject("parent");
  // The host sits below another object so that destroying or switching off an ancestor can be
  // tried too.
  Host* host = scene().CreateObject("host", parentObject->transform())->AddComponent<Host>();
  host->StartCoroutine(forever(&probe));
  Frames(2);
  // Shows that the routine was running; otherwise finding no further resumes below would prove
  // nothing.
  ASSERT_EQ(probe.resumed, 2);

  c.stop(host, parentObject);
  const int before = probe.resumed;
  Frames(3);
  // Only the cases that switch an object off come here, as their pointers are still good after the
  // frames just run. Switching it back on must not bring the old routine to life.
  if (c.comesBack) {
    parentObject->SetActive(true);
    host->gameObject()->SetActive(true);
    Frames(3);
  }
  EXPECT_EQ(probe.resumed, before) << "resumed after it was abandoned";
  // Exactly once: 0 would mean the coroutine frame was kept, 2 that it was destroyed twice.
  EXPECT_EQ(probe.freed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineAbandon,
    ::testing::Values(
        AbandonCase{"ComponentDestroyed", [](Host* h, GameObject*) { engine::Destroy(h); }, false},
        AbandonCase{"ObjectDestroyed",
                    [](Host* h, GameObject*) { engine::Destroy(h->gameObject()); }, false},
        AbandonCase{"ParentDestroyed", [](Host*, GameObject* p) { engine::Destroy(p); }, false},
        AbandonCase{"ObjectSwitchedOff",
                    [](Host* h, GameObject*) { h->gameObject()->SetActive(false); }, true},
        AbandonCase{"ParentSwitchedOff", [](Host*, GameObject* p) { p->SetActive(false); }, true},
        AbandonCase{"StoppedFromOutside", [](Host* h, GameObject*) { h->StopAllCoroutines(); },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// The request comes in Update of frame 2, before that frame's routine phase. The routine must be
// passed over already there, so frame 1 gives the only resume.
TEST_F(RoutineTest, DestroyedOwnersRoutineDoesNotRunInTheFrameOfTheRequest) {
  Host* host = MakeHost("host");
  host->StartCoroutine(forever(&probe));
  host->onUpdate = [](Host* h) {
    if (Time::frameCount() == 2) engine::Destroy(h);
  };
  Frames(3);
  EXPECT_EQ(probe.resumed, 1) << "only frame 1's resume";
  EXPECT_EQ(probe.freed, 1);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesGoing) {
  Host* host = MakeHost("host");
  host->StartCoroutine(forever(&probe));
  // Switching off the component is not the same as switching off its object, which drops the
  // routines in the cases above.
  host->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(probe.resumed, 3);
  EXPECT_EQ(probe.freed, 0);
}

// Calls StopAllCoroutines on its own component when it next resumes, then
// optionally starts a new routine.
Routine stopper(Component* owner, Probe* p, Probe* restart) {
  Witness w{p};
  co_await NextFrame{};
  ++p->resumed;
  // The routine stops itself while it is running. It still reads owner and restart from its own
  // coroutine frame on the next line, so that frame may not be destroyed before the body suspends
  // again.
  owner->StopAllCoroutines();
  // Started after the stop, so the stop must not reach it, even though the stopped routine is
  // still running at this moment.
  if (restart) owner->StartCoroutine(forever(restart));
  co_await NextFrame{};
  ++p->resumed;  // must not be reached
}

struct StopInsideCase {
  const char* name;
  bool stopperFirst;  // the stopping routine was started before the other one
  bool restart;       // it starts a fresh routine after stopping
};

class RoutineStopInside : public RoutineTest,
                          public ::testing::WithParamInterface<StopInsideCase> {};

// In frame 1 the routines resume in the order they were started. With the stopper first, the other
// one is dropped before its first resume and counts 0; with the stopper last, it has already
// counted 1. A fresh routine starts in frame 1 and resumes in frames 2, 3 and 4, which makes 3.
TEST_P(RoutineStopInside, StopsEveryRoutineOfTheComponentIncludingItself) {
  const StopInsideCase& c = GetParam();
  Host* host = MakeHost("host");
  if (!c.stopperFirst) host->StartCoroutine(forever(&other));
  host->StartCoroutine(stopper(host, &probe, c.restart ? &fresh : nullptr));
  if (c.stopperFirst) host->StartCoroutine(forever(&other));
  Frames(4);
  EXPECT_EQ(probe.resumed, 1);
  EXPECT_EQ(probe.freed, 1);
  EXPECT_EQ(other.freed, 1);
  EXPECT_EQ(other.resumed, c.stopperFirst ? 0 : 1) << "an earlier one ran once in frame 1";
  if (c.restart) {
    EXPECT_EQ(fresh.resumed, 3) << "the routine started after the stop lives on";
    EXPECT_EQ(fresh.freed, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutineStopInside,
                         ::testing::Values(StopInsideCase{"StopperFirst", true, false},
                                           StopInsideCase{"StopperLast", false, false},
                                           StopInsideCase{"StopperFirstRestarts", true, true},
                                           StopInsideCase{"StopperLastRestarts", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Does something to its own component or object before its first wait.
Routine actsAtOnce(std::function<void()> act, Probe* p) {
  Witness w{p};
  // Runs during the StartCoroutine call, so the component or object changes under a routine that
  // has not yet reached its first wait.
  act();
  for (;;) {
    co_await NextFrame{};
    ++p->resumed;
  }
}

TEST_F(RoutineTest, RoutineThatStopsAllBeforeItsFirstWaitIsDropped) {
  Host* host = MakeHost("host");
  host->StartCoroutine(actsAtOnce([host] { host->StopAllCoroutines(); }, &probe));
  Frames(2);
  EXPECT_EQ(probe.resumed, 0);
  EXPECT_EQ(probe.freed, 1);
  // The stopped routine must not be listed once StartCoroutine is done with it, although it did go
  // on to its first wait.
  EXPECT_FALSE(host->HasRoutines());
}

TEST_F(RoutineTest, RoutineThatSwitchesItsObjectOffBeforeItsFirstWaitStaysAbandoned) {
  Host* host = MakeHost("host");
  host->StartCoroutine(actsAtOnce([host] { host->gameObject()->SetActive(false); }, &probe));
  Frames(2);
  // Switching the object on again gives a wrongly kept routine the chance to resume, which the
  // counter would show.
  host->gameObject()->SetActive(true);
  Frames(2);
  EXPECT_EQ(probe.resumed, 0);
  EXPECT_EQ(probe.freed, 1);
}

// Marks that its first part ran.
Routine marks(Probe* p) {
  p->finished = true;
  co_await NextFrame{};
  ++p->resumed;
}

struct RefusedStartCase {
  const char* name;
  std::function<void(Host*, GameObject* parent)> prepare;
};

// Here the owner is unfit before the routine starts, whereas the suites above stop one that is
// already running or starting.
class RoutineRefusedStart : public RoutineTest,
                            public ::testing::WithParamInterface<RefusedStartCase> {};

TEST_P(RoutineRefusedStart, RoutineDoesNotRunAtAll) {
  GameObject* parentObject = scene().CreateObject("parent");
  Host* host = scene().CreateObject("host", parentObject->transform())->AddComponent<Host>();
  // Runs before the start. The pointers are still used below after Destroy, so the test relies on
  // the removal being put off until a frame runs.
  GetParam().prepare(host, parentObject);
  host->StartCoroutine(marks(&probe));
  EXPECT_FALSE(host->HasRoutines());
  // Both are switched on whichever was off, to show that a refused start is not kept for later.
  parentObject->SetActive(true);
  host->gameObject()->SetActive(true);
  Frames(2);
  // The resume counter alone could not tell a refused start from a routine that ran its first part
  // and was then dropped.
  EXPECT_FALSE(probe.finished) << "its first part ran";
  EXPECT_EQ(probe.resumed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineRefusedStart,
    ::testing::Values(
        RefusedStartCase{"ObjectOff",
                         [](Host* h, GameObject*) { h->gameObject()->SetActive(false); }},
        RefusedStartCase{"ParentOff", [](Host*, GameObject* p) { p->SetActive(false); }},
        RefusedStartCase{"ComponentBeingDestroyed",
                         [](Host* h, GameObject*) { engine::Destroy(h); }},
        RefusedStartCase{"ObjectBeingDestroyed",
                         [](Host* h, GameObject*) { engine::Destroy(h->gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

Routine throws(Log* log) {
  log->push_back(stamp("before throw"));
  co_await NextFrame{};
  // Thrown on resuming in frame 1, inside the engine's routine phase and not in the test's own
  // call.
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, RoutineThatThrowsEndsWithoutStoppingTheOthers) {
  Host* host = MakeHost("host");
  host->StartCoroutine(throws(&log));
  host->StartCoroutine(forever(&other));
  Frames(3);
  EXPECT_EQ(log, (Log{"0 before throw"}));
  // Started after the throwing routine, so its resume in frame 1 comes after the throw. The full
  // count of 3 shows that the phase went on.
  EXPECT_EQ(other.resumed, 3);
  EXPECT_FALSE(other.freed);
}

// ---- Timed calls ------------------------------------------------------------

struct InvokeCase {
  const char* name;
  float delay;  // seconds
  int frames;   // frames after the call in which it runs, at 1/4 s per frame
};

class RoutineInvoke : public RoutineTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(RoutineInvoke, RunsOnceWhenTheDelayHasPassed) {
  const InvokeCase& c = GetParam();
  Host* host = MakeHost("host");
  // Keeps the frame numbers, so one comparison checks both when the action ran and that it ran
  // only once.
  std::vector<std::int64_t> ranIn;
  Frames(1, 0.25, 0.25);
  const std::int64_t start = Time::frameCount();
  host->Invoke(c.delay, [&] { ranIn.push_back(Time::frameCount()); });
  EXPECT_TRUE(ranIn.empty()) << "never during the call";
  // The four extra frames would catch an action that repeats.
  Frames(c.frames + 4, 0.25, 0.25);
  EXPECT_EQ(ranIn, (std::vector<std::int64_t>{start + c.frames}));
}

// At 0.25 s a frame a delay of 0.3 s is not over after the first frame and is passed at 0.5 s, in
// the second. A zero delay still waits for the next frame.
INSTANTIATE_TEST_SUITE_P(Cases, RoutineInvoke,
                         ::testing::Values(InvokeCase{"Zero", 0.0f, 1},
                                           InvokeCase{"OneFrame", 0.25f, 1},
                                           InvokeCase{"BetweenFrames", 0.3f, 2},
                                           InvokeCase{"OneSecond", 1.0f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct InvokeAbandonCase {
  const char* name;
  std::function<void(Host*)> stop;
  bool comesBack;  // switches the object on again before the delay would have passed
};

class RoutineInvokeAbandon : public RoutineTest,
                             public ::testing::WithParamInterface<InvokeAbandonCase> {};

TEST_P(RoutineInvokeAbandon, ActionNeverRuns) {
  const InvokeAbandonCase& c = GetParam();
  Host* host = MakeHost("host");
  // Fetched before the stop, since the host may be gone by the time the object is switched on
  // again.
  GameObject* object = host->gameObject();
  int ran = 0;
  host->Invoke(1.0f, [&] { ++ran; });
  Frames(1, 0.25, 0.25);
  c.stop(host);
  Frames(1, 0.25, 0.25);
  if (c.comesBack) object->SetActive(true);
  // The object is back on at 0.5 s, half a second before the action was due. Eight more frames
  // reach 2.5 s, so an action that was only paused would run as well.
  Frames(8, 0.25, 0.25);
  EXPECT_EQ(ran, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineInvokeAbandon,
    ::testing::Values(InvokeAbandonCase{"ComponentDestroyed", [](Host* h) { engine::Destroy(h); },
                                        false},
                      InvokeAbandonCase{"ObjectDestroyed",
                                        [](Host* h) { engine::Destroy(h->gameObject()); }, false},
                      InvokeAbandonCase{"ObjectSwitchedOff",
                                        [](Host* h) { h->gameObject()->SetActive(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
