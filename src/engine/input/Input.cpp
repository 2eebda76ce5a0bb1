/*
 * Folds one frame's events into static state, where held keys and the pointer carry over between
 * frames while the down and up edges last until the next BeginFrame.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame(const std::vector<InputEvent>& events) {
  down_.fill(false);
  up_.fill(false);
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        pointerDown_ = true;
        pointer_ = e.position;
        break;
      case InputEvent::Type::PointerMove:
        pointer_ = e.position;
        break;
      case InputEvent::Type::PointerUp:
        pointerDown_ = false;
        pointer_ = e.position;
        break;
      case InputEvent::Type::KeyDown:
        // A repeated KeyDown of a held key gives no new edge. A press and release within one frame
        // leave both edges set and the key not held.
        if (!held_[index(e.key)]) down_[index(e.key)] = true;
        held_[index(e.key)] = true;
        break;
      case InputEvent::Type::KeyUp:
        up_[index(e.key)] = true;
        held_[index(e.key)] = false;
        break;
      default:
        break;
    }
  }
}

void Input::Reset() {
  pointerDown_ = false;
  pointer_ = {};
  held_.fill(false);
  down_.fill(false);
  up_.fill(false);
}

}  // namespace engine
