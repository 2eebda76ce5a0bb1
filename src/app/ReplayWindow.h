// `quolix --replay FILE`: plays a game record back in the window, session by session as
// RecordPlayer does headless, with a speed control for the person watching: 1, 2 and 4 play
// at one, two or four times the game's pace, Space pauses and goes on, Escape or closing the
// window ends it. A line along the bottom of the window says the speed and the keys. The game
// takes none of these keys: it plays the record's input alone, on the recorded screen.
#pragma once

#include <functional>
#include <string_view>

#include "app/Options.h"

namespace app {

class ReplayWindow {
 public:
  // The speeds of the keys 1, 2 and 4: steps a 1/60 s of real time.
  static constexpr int cSpeeds[] = {1, 2, 4};

  // How a replay is paced and how it ends (tests give their own clock and wait).
  struct Pace {
    int speed = 1;                             // the speed it starts at, one of cSpeeds
    std::function<double()> clock;             // seconds; SDL's performance counter if unset
    std::function<void(double seconds)> wait;  // between shown frames; SDL_Delay if unset
    bool holdEnd = true;  // the end stays on screen until the window is closed or Escape
  };

  // Plays `bytes` back; 0 when the game reached its end as the record has it, 1 when the
  // record does not play back (the reason on stderr) or no window could open.
  static int Run(std::string_view bytes, const Options& base, const Pace& pace);
  static int Run(std::string_view bytes, const Options& base);
};

}  // namespace app
