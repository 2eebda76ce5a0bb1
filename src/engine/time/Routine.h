// Frame-stepped routines as C++20 coroutines. A routine suspends with
// `co_await NextFrame{}`, `co_await Frames{n}`, `co_await Seconds{t}` (game
// time), `co_await RealSeconds{t}`, `co_await EndOfFrame{}`, `co_await
// WaitUntil{pred}` or `co_await OtherRoutine()`, and is resumed by the
// engine's frame loop. Each says when it next needs a frame (NextDue), so a
// game whose routines only wait on timers can sleep until the first is due.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/time/Due.h"

namespace engine {

struct NextFrame {};
// Resumes in the `count`-th frame after the one it waits in (1 is NextFrame).
struct Frames {
  int count;
};
struct Seconds {
  float seconds;  // game seconds
};
struct RealSeconds {
  float seconds;  // wall-clock seconds
};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class Wait { None, NextFrame, Frames, GameTime, RealTime, EndOfFrame, Condition, Child };

  struct promise_type {
    Wait wait = Wait::None;
    double until = 0;        // for GameTime / RealTime
    std::int64_t frame = 0;  // frame in which it suspended (NextFrame, timed waits), or the
                             // frame it resumes in (Frames)
    std::function<bool()> condition;
    std::unique_ptr<Routine> child;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(Frames f);
    std::suspend_always await_transform(Seconds s);
    std::suspend_always await_transform(RealSeconds s);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(Routine child);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Done() const { return !handle_ || handle_.done(); }
  // Runs until the first wait (used when the routine is started).
  void Begin();
  // Resumes if its wait is over. end_of_frame selects EndOfFrame waits only.
  void Step(bool end_of_frame);
  // When its wait can next end, as of the frame that just ran: a timed wait's
  // end, now for a frame or end-of-frame wait and for a condition (which is
  // asked every frame), never once done.
  Due NextDue() const;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  bool ready_(bool end_of_frame) const;
  Handle handle_{};
};

}  // namespace engine
