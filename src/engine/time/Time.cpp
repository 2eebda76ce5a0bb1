/*
 * Moves the shared game time, real time and frame count on together, once per BeginFrame.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double frame_seconds, double real_seconds_elapsed) {
  // A 0.5 s frame advances game time by only 1/3 s; a negative one by nothing.
  delta_ = std::clamp(frame_seconds, 0.0, cMaxDeltaTime);
  time_ += delta_;
  realTime_ += std::max(0.0, real_seconds_elapsed);
  ++frameCount_;
}

void Time::Restore(std::int64_t frame_count, double time, double realtime) {
  frameCount_ = frame_count;
  time_ = time;
  realTime_ = realtime;
}

void Time::Reset() {
  delta_ = 0;
  time_ = 0;
  realTime_ = 0;
  frameCount_ = 0;
}

}  // namespace engine
