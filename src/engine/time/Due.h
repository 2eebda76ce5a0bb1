// When the game next needs a frame, counted in game seconds from the frame
// that just ran: now (something moves, or polls), after some game time (a
// timer), or never (nothing happens until input comes, or another thread
// wakes the loop). A still game lets the front end sleep until then.
#pragma once

#include <algorithm>
#include <limits>

namespace engine {

class Due {
 public:
  // The next frame.
  static constexpr Due Now() { return Due(0.0); }
  // Once `game_seconds` more have passed (0 or less: now).
  static constexpr Due After(double game_seconds) {
    return Due(game_seconds > 0.0 ? game_seconds : 0.0);
  }
  // Only input (or a wake from another thread) brings the next frame.
  static constexpr Due Never() { return Due(std::numeric_limits<double>::infinity()); }

  // Game seconds from now; 0 for now, infinity for never.
  constexpr double seconds() const { return seconds_; }
  constexpr bool IsNow() const { return seconds_ <= 0.0; }
  constexpr bool IsNever() const { return seconds_ == std::numeric_limits<double>::infinity(); }
  // The sooner of the two.
  constexpr Due Earliest(Due other) const { return Due(std::min(seconds_, other.seconds_)); }

  constexpr bool operator==(const Due&) const = default;

 private:
  constexpr explicit Due(double seconds) : seconds_(seconds) {}
  double seconds_;
};

}  // namespace engine
