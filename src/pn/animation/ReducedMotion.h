// Whether motion is turned down, for players whom sliding, zooming and
// flying things bother. The player's choice is the preference
// "reducedMotion" (1 on, 0 off; absent, or any other value, follows the
// desktop's own wish, Platform::DesktopReducesMotion). When it is on, panels
// appear in place and fade quickly, animators hold their moves at the end
// pose while colours still change, and particles and confetti are left out.
// Nothing the game's rules or clocks depend on changes: durations of plays,
// waits and timers stay, and the random numbers effects draw are still drawn,
// so a seed gives the same game either way.
#pragma once

#include <string_view>

namespace PN::Animation {

class ReducedMotion {
 public:
  enum class EChoice : int { system = -1, off = 0, on = 1 };
  static constexpr std::string_view REDUCED_MOTION_KEY = "reducedMotion";
  // Fades run this many times faster when motion is reduced.
  static constexpr float cFadeSpeedUp = 4.0f;

  ReducedMotion() = delete;

  static bool IsOn();
  static EChoice Choice();
  // Stores the choice (system removes it, so the desktop decides again).
  static void SetChoice(EChoice choice);
  // A fade's duration in seconds, shortened when motion is reduced.
  static float FadeDuration(float seconds);
};

}  // namespace PN::Animation
