/*
 * Combines the player's stored choice with the desktop's wish into one yes or no, and derives fade
 * lengths from it. The preference is looked up on each call, so a changed choice applies from the
 * next fade on.
 */
#include "pn/animation/ReducedMotion.h"

#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"

namespace PN::Animation {

ReducedMotion::EChoice ReducedMotion::Choice() {
  switch (engine::PlayerPrefs::GetInt(REDUCED_MOTION_KEY, -1)) {
    case 0:
      return EChoice::off;
    case 1:
      return EChoice::on;
    default:
      return EChoice::system;
  }
}

bool ReducedMotion::IsOn() {
  switch (Choice()) {
    case EChoice::on:
      return true;
    case EChoice::off:
      return false;
    case EChoice::system:
      break;
  }
  // IsInstalled is tested first so that Current is not reached without a platform; the answer is
  // then false.
  return engine::Platform::IsInstalled() && engine::Platform::Current().DesktopReducesMotion();
}

void ReducedMotion::SetChoice(EChoice choice) {
  if (choice == EChoice::system)
    engine::PlayerPrefs::DeleteKey(REDUCED_MOTION_KEY);
  else
    engine::PlayerPrefs::SetInt(REDUCED_MOTION_KEY, static_cast<int>(choice));
}

float ReducedMotion::FadeDuration(float seconds) {
  return IsOn() ? seconds / cFadeSpeedUp : seconds;
}

}  // namespace PN::Animation
