/*
 * Each co_await stores in the promise what the routine waits for, then suspends it. Step checks
 * that record against Time and resumes the coroutine once the wait is over, while NextDue turns
 * the same record into the time until the next frame is needed. An awaited routine belongs to the
 * promise of the one awaiting it, so both calls pass down the chain to the innermost wait.
 */
#include "engine/time/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

// Runs while the exception is being handled, so the bare throw raises it again to find its type.
// It goes no further than the log: the routine counts as done, and a parent awaiting it carries
// on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::NextFrame;
  frame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Frames f) {
  wait = Wait::Frames;
  // Frames{3} awaited in frame 10 resumes in frame 13; counts below 1 are taken as 1.
  frame = Time::frameCount() + std::max(f.count, 1);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
  wait = Wait::GameTime;
  until = Time::timeAsDouble() + s.seconds;
  frame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
  wait = Wait::RealTime;
  until = Time::realtimeAsDouble() + s.seconds;
  frame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = Wait::EndOfFrame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = Wait::Condition;
  condition = std::move(w.condition);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine c) {
  wait = Wait::Child;
  child = std::make_unique<Routine>(std::move(c));
  // The child runs to its first wait right here, in the parent's frame. Even if it finishes at
  // once, the parent stays suspended until its next Step.
  child->Begin();
  return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // Destroying the coroutine frame destroys its promise too, and with it any child still
    // waiting.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::Begin() {
  if (handle_ && !handle_.done()) handle_.resume();
}

bool Routine::ready_(bool end_of_frame) const {
  const promise_type& p = handle_.promise();
  if (end_of_frame) return p.wait == Wait::EndOfFrame;
  switch (p.wait) {
    case Wait::None:
      return true;
    case Wait::NextFrame:
      return Time::frameCount() > p.frame;
    case Wait::Frames:
      return Time::frameCount() >= p.frame;
    // A timed wait gives up at least the rest of this frame, even when it is already over.
    case Wait::GameTime:
      return Time::frameCount() > p.frame && Time::timeAsDouble() >= p.until;
    case Wait::RealTime:
      return Time::frameCount() > p.frame && Time::realtimeAsDouble() >= p.until;
    case Wait::EndOfFrame:
      return false;
    case Wait::Condition:
      // Calling an empty std::function would throw, so a missing condition counts as met.
      return !p.condition || p.condition();
    case Wait::Child:
      return false;
  }
  return false;
}

Due Routine::NextDue() const {
  if (Done()) return Due::Never();
  const promise_type& p = handle_.promise();
  switch (p.wait) {
    case Wait::Frames: {
      // Frames pass at the pace of the last one; half a frame less, so that
      // turning the time back into frames never rounds up to one too many.
      const double step = Time::DeltaTime() > 0 ? Time::DeltaTime() : 1.0 / 60.0;
      // Three frames left at 1/60 s give 2.5 steps, about 0.042 s, which rounds up to 3 again.
      return Due::After((static_cast<double>(p.frame - Time::frameCount()) - 0.5) * step);
    }
    case Wait::GameTime:
      return Due::After(p.until - Time::timeAsDouble());
    case Wait::RealTime:
      return Due::After(p.until - Time::realtimeAsDouble());
    case Wait::Child:
      return p.child ? p.child->NextDue() : Due::Now();
    case Wait::None:
    case Wait::NextFrame:
    case Wait::EndOfFrame:
    case Wait::Condition:
      break;
  }
  return Due::Now();
}

void Routine::Step(bool end_of_frame) {
  if (Done()) return;
  promise_type& p = handle_.promise();
  if (p.wait == Wait::Child) {
    p.child->Step(end_of_frame);
    // When the child finishes in this call, the parent resumes in the same call rather than a
    // frame later.
    if (!p.child->Done()) return;
    p.child.reset();
    p.wait = Wait::None;
  } else if (!ready_(end_of_frame)) {
    return;
  }
  // Cleared before resuming, because the coroutine records its next wait while it runs; clearing
  // afterwards would wipe that out.
  p.wait = Wait::None;
  p.condition = nullptr;
  handle_.resume();
}

}  // namespace engine
