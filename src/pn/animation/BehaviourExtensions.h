// Small timing helpers for scene components: a delayed call as a routine the caller starts on
// itself, so that it is dropped with the caller.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace PN::Animation {

class BehaviourExtensions {
 public:
  BehaviourExtensions() = delete;

  // A routine that waits `delay` seconds of game time, then runs `action` once. Start it with
  // behaviour->StartCoroutine(...); it is abandoned if that component is destroyed or switched
  // off first. The action never runs during the call: a delay of 0 (or less) waits for the
  // next frame.
  static engine::Routine DelayMethod(engine::Component* behaviour, float delay,
                                     std::function<void()> action);
};

}  // namespace PN::Animation
