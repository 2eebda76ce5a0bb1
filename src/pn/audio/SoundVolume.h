// The player's sound settings: music and effect volumes and the mute switch.
#pragma once

namespace PN::Audio {

struct SoundVolume {
  float bgm = 1.0f;   // music volume, 0 to 1
  float se = 1.0f;    // effect volume, 0 to 1
  bool mute = false;  // all sound off

  void Reset() { *this = SoundVolume{}; }
};

}  // namespace PN::Audio
