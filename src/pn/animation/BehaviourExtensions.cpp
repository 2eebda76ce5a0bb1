#include "pn/animation/BehaviourExtensions.h"

namespace PN::Animation {

engine::Routine BehaviourExtensions::DelayMethod(engine::Component* /*behaviour*/, float delay,
                                                 std::function<void()> action) {
  // A game-time wait that is already over would resume later in this same frame.
  if (delay > 0.0f) {
    co_await engine::Seconds{delay};
  } else {
    co_await engine::NextFrame{};
  }
  if (action) action();
}

}  // namespace PN::Animation
