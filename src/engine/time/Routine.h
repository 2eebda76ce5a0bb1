// Frame-stepped routines as C++20 coroutines. A routine suspends with
// `co_await NextFrame{}`, `co_await Seconds{t}` (game time), `co_await
// RealSeconds{t}`, `co_await EndOfFrame{}`, `co_await WaitUntil{pred}` or
// `co_await OtherRoutine()`, and is resumed by the engine's frame loop.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

struct NextFrame {};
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

  enum class Wait { None, NextFrame, GameTime, RealTime, EndOfFrame, Condition, Child };

  struct promise_type {
    Wait wait = Wait::None;
    double until = 0;        // for GameTime / RealTime
    std::int64_t frame = 0;  // frame in which it suspended (NextFrame, timed waits)
    std::function<bool()> condition;
    std::unique_ptr<Routine> child;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame);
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

 private:
  explicit Routine(Handle h) : handle_(h) {}
  bool ready_(bool end_of_frame) const;
  Handle handle_{};
};

}  // namespace engine
