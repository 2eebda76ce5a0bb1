/*
 * Gathers wall time into a pool that Advance pays out in whole steps and Restart resets to one
 * step. SecondsUntil works out the wait from the same pool without changing it. The latest reading
 * kept in last_ never moves back, so no stretch of time is counted twice.
 */
#include "engine/time/FixedStepClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

int FixedStepClock::Advance(double now, int max_steps) {
  if (now > last_) gathered_ += now - last_;
  last_ = std::max(last_, now);
  // The tiny margin keeps a whole count from rounding down to one less.
  const double whole = std::floor((gathered_ + cEarlySeconds) / cStepSeconds + 1e-9);
  // Converting a double beyond int's range is undefined, so the count is capped first.
  int steps = whole > static_cast<double>(std::numeric_limits<int>::max())
                  ? std::numeric_limits<int>::max()
                  : static_cast<int>(whole);
  const int limit = std::max(max_steps, 0);
  if (steps > limit) {
    // The steps beyond the limit are dropped; the part of a step under way is kept.
    dropped_ += (steps - limit) * cStepSeconds;
    gathered_ -= (steps - limit) * cStepSeconds;
    steps = limit;
  }
  // A step handed out early leaves this slightly negative, down to about -0.002, and the next step
  // waits that much longer.
  gathered_ -= steps * cStepSeconds;
  steps_ += steps;
  return steps;
}

double FixedStepClock::Restart(double now) {
  // With 0.01 s gathered, 5 s away drops about 4.993 s: all but the one step kept.
  const double away = std::max((now > last_ ? now - last_ : 0.0) + gathered_ - cStepSeconds, 0.0);
  dropped_ += away;
  last_ = std::max(last_, now);
  gathered_ = cStepSeconds;
  return away;
}

double FixedStepClock::SecondsUntil(double now, int steps) const {
  const double passed = now > last_ ? now - last_ : 0.0;
  const double needed = steps * cStepSeconds - cEarlySeconds - gathered_ - passed;
  return std::max(needed, 0.0);
}

long FixedStepClock::StepsFor(double game_seconds) {
  // Written as a negation so that NaN also gives 1.
  if (!(game_seconds > 0.0)) return 1;
  const double steps = game_seconds / cStepSeconds;
  if (steps >= static_cast<double>(std::numeric_limits<long>::max())) {
    return std::numeric_limits<long>::max();
  }
  return std::max(1L, static_cast<long>(std::ceil(steps - 1e-6)));
}

}  // namespace engine
