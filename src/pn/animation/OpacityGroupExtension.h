// Fades of an opacity group, run on the scene's AnimationManager.
#pragma once

#include <memory>

#include "pn/animation/AnimUnit.h"

namespace engine {
class CanvasGroup;
}

namespace PN::Animation {

class OpacityGroupExtension {
 public:
  OpacityGroupExtension() = delete;

  // Moves the group's opacity linearly to `to` over `duration` seconds. The first step runs
  // during the call, so a fade no longer than the current frame time has ended (and the group
  // shows `to`) before a callback can be attached with OnComplete; that callback never runs.
  // With no AnimationManager in the scene one is created on an object of its own (with a log
  // line). A null group gives a unit that does nothing.
  static std::shared_ptr<AnimUnit> AnimFade(engine::CanvasGroup* group, float to, float duration);
};

}  // namespace PN::Animation
