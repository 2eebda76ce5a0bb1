// One opacity fade of an opacity group: the group, the kind of animation and the action to call
// once when the fade ends.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace PN::Animation {

class AnimUnit : public std::enable_shared_from_this<AnimUnit> {
 public:
  using CompleteCallback = std::function<void(engine::CanvasGroup*)>;

  static constexpr int cTypeGroup = 0;  // an opacity fade, the only kind

  explicit AnimUnit(engine::CanvasGroup* group);

  engine::CanvasGroup* Group() const { return group.Get(); }
  void SetGroup(engine::CanvasGroup* value) { group = value; }
  int Type() const { return type; }
  void SetType(int value) { type = value; }

  // Sets the action called at the end of the fade and returns this unit, for chaining.
  std::shared_ptr<AnimUnit> OnComplete(CompleteCallback callback);
  bool HasCompleteCallback() const { return static_cast<bool>(completeCallback); }

  // The fade towards `to` over `duration` seconds; its first step runs as soon as it is started.
  // It ends early, without the callback, if the group is destroyed.
  static engine::Routine Fade(std::shared_ptr<AnimUnit> unit, float to, float duration);

 private:
  engine::Ref<engine::CanvasGroup> group;
  int type = cTypeGroup;
  CompleteCallback completeCallback;
};

}  // namespace PN::Animation
