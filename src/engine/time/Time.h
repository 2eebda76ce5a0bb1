// Frame timing: game time advances by the frame time (capped at 1/3 s),
// real time by the wall clock (or the fixed step in headless runs).
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr double cMaxDeltaTime = 1.0 / 3.0;  // seconds

  // Seconds the current frame advanced game time by.
  static float DeltaTime() { return static_cast<float>(delta_); }
  // Game seconds since start, as of the start of this frame.
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  // Real seconds since start.
  static float realtimeSinceStartup() { return static_cast<float>(realTime_); }
  static double realtimeAsDouble() { return realTime_; }
  static std::int64_t frameCount() { return frameCount_; }

  // Driven by the engine's frame loop (and by tests).
  static void BeginFrame(double frame_seconds, double real_seconds_elapsed);
  static void Reset();
  // Puts the clocks where another run had them at the same point of its game (a replay
  // takes up a recorded game here): the next frame goes on from these values exactly.
  static void Restore(std::int64_t frame_count, double time, double realtime);

 private:
  static inline double delta_ = 0;
  static inline double time_ = 0;
  static inline double realTime_ = 0;
  static inline std::int64_t frameCount_ = 0;
};

}  // namespace engine
