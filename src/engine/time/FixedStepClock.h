// Turns wall time into fixed game steps (1/60 s each) for a front end that
// draws at whatever pace its display has: the wall time that passes is
// gathered, and each whole step in it is handed out once. A slow frame gets
// several steps, a fast display none between two steps, so the game runs
// the same steps as the headless driver whatever the display. A stall
// longer than the catch-up limit is not made up: the time beyond it is
// dropped, as time away is (the game goes on where it was, not faster).
#pragma once

namespace engine {

class FixedStepClock {
 public:
  static constexpr double cStepSeconds = 1.0 / 60.0;
  // Most steps one call hands out unless told otherwise: 8 steps (133 ms)
  // keep a slow machine from falling ever further behind.
  static constexpr int cMaxCatchUpSteps = 8;
  // A step is handed out this early (seconds), so a display running at the
  // step rate with a little jitter gets one step a frame, not none then two.
  static constexpr double cEarlySeconds = 0.002;

  // Starts counting at `now` (wall seconds, any origin).
  explicit FixedStepClock(double now = 0.0) : last_(now) {}

  // Gathers the wall time since the last call and returns the whole steps it
  // holds, at most `max_steps`; the time beyond that is dropped (dropped()).
  // A clock that goes back counts as no time.
  int Advance(double now, int max_steps = cMaxCatchUpSteps);
  // The time since the last call is no game time (the game was away, or
  // asleep with nothing due): it is dropped, and one step is due at once.
  // Returns the wall seconds dropped.
  double Restart(double now);

  // Wall seconds from `now` until `steps` steps are due (0 if they already are).
  double SecondsUntil(double now, int steps = 1) const;
  // Steps it would take for `game_seconds` of game time to pass: at least 1,
  // and a count that is whole within rounding stays as it is.
  static long StepsFor(double game_seconds);

  // Steps handed out so far.
  long steps() const { return steps_; }
  // Wall seconds dropped so far, by Advance's limit and by Restart.
  double dropped() const { return dropped_; }

 private:
  double last_;            // wall seconds at the last call
  double gathered_ = 0.0;  // wall seconds not yet handed out as steps
  long steps_ = 0;
  double dropped_ = 0.0;
};

}  // namespace engine
