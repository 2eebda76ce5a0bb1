/*
 * Translate switches on the SDL event's type and appends at most one engine event, returning true
 * exactly when it did. Mouse and finger positions are scaled with the sizes last given to
 * SetSizes, so new sizes must be set before later events are translated. Pointer events are built
 * by pointer_, which also remembers the position for wheel events. The id of the finger in charge
 * is held from its down to its up, and other fingers are dropped by comparing with it.
 */
#include "app/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::InputEvent;
using engine::KeyCode;
using engine::Vec2;

void SdlInput::SetSizes(int window_width, int window_height, int drawable_width,
                        int drawable_height) {
  // Each size serves as a divisor in one of the conversions below, so zero or negative sizes
  // become 1.
  windowWidth_ = std::max(1, window_width);
  windowHeight_ = std::max(1, window_height);
  drawableWidth_ = std::max(1, drawable_width);
  drawableHeight_ = std::max(1, drawable_height);
}

Vec2 SdlInput::WindowToScreen(float x, float y) const {
  // With a 400 x 800 window and an 800 x 1600 drawable both scales are 2: window point (100, 50)
  // becomes (200, 1600 - 100) = (200, 1500).
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

Vec2 SdlInput::FingerToScreen(float x, float y) const {
  return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

SDL_Rect SdlInput::ScreenRectToWindow(Vec2 min, Vec2 max) const {
  const float sx = static_cast<float>(windowWidth_) / static_cast<float>(drawableWidth_);
  const float sy = static_cast<float>(windowHeight_) / static_cast<float>(drawableHeight_);
  // The corners may come in either order; min and max sort them.
  const float left = std::min(min.x, max.x) * sx;
  const float right = std::max(min.x, max.x) * sx;
  // The y axis flips, so the larger y gives the top edge.
  const float top = (static_cast<float>(drawableHeight_) - std::max(min.y, max.y)) * sy;
  const float bottom = (static_cast<float>(drawableHeight_) - std::min(min.y, max.y)) * sy;
  SDL_Rect r;
  // Rounded outwards so the whole rectangle stays covered: left 10.5 and right 20.2 give x 10 and
  // width 21 - 10 = 11.
  r.x = static_cast<int>(std::floor(left));
  r.y = static_cast<int>(std::floor(top));
  r.w = static_cast<int>(std::ceil(right)) - r.x;
  r.h = static_cast<int>(std::ceil(bottom)) - r.y;
  return r;
}

KeyCode SdlInput::KeyFromSdl(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    // Android's back button acts as Escape.
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return KeyCode::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return KeyCode::Control;
    case SDLK_k:
      return KeyCode::K;
    case SDLK_d:
      return KeyCode::D;
    case SDLK_n:
      return KeyCode::N;
    case SDLK_q:
      return KeyCode::Q;
    case SDLK_F1:
      return KeyCode::F1;
    default:
      break;
  }
  // Needs Digit1 to Digit9 to be consecutive in KeyCode: SDLK_3 gives Digit1 + 2. Zero is outside
  // both ranges and ends as Unknown.
  if (key >= SDLK_1 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (key - SDLK_1));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (key - SDLK_KP_1));
  return KeyCode::Unknown;
}

InputEvent SdlInput::pointer_(InputEvent::Type type, Vec2 position, bool touch) {
  pointerPosition_ = position;
  InputEvent e;
  e.type = type;
  e.position = position;
  e.touch = touch;
  return e;
}

bool SdlInput::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events; SDL's mouse copies of them are dropped.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return false;
      const Vec2 p =
          WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      out.push_back(pointer_(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                               : InputEvent::Type::PointerUp,
                             p));
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      // Moves are passed on whether or not a button is held.
      out.push_back(pointer_(
          InputEvent::Type::PointerMove,
          WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
      return true;
    case SDL_FINGERDOWN:
      if (finger_) return false;  // a second finger does not move the pointer
      finger_ = event.tfinger.fingerId;
      out.push_back(pointer_(InputEvent::Type::PointerDown,
                             FingerToScreen(event.tfinger.x, event.tfinger.y), true));
      return true;
    case SDL_FINGERMOTION:
      if (!finger_ || *finger_ != event.tfinger.fingerId) return false;
      out.push_back(pointer_(InputEvent::Type::PointerMove,
                             FingerToScreen(event.tfinger.x, event.tfinger.y), true));
      return true;
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != event.tfinger.fingerId) return false;
      // A second finger still resting does not take over: its moves are dropped while finger_ is
      // empty, and only a new touch sets it again.
      finger_.reset();
      out.push_back(pointer_(InputEvent::Type::PointerUp,
                             FingerToScreen(event.tfinger.x, event.tfinger.y), true));
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // SDL negates the amounts when the direction is flipped; this undoes it.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputEvent e;
      e.type = InputEvent::Type::Wheel;
      // The last mouse or finger position, or the initial value before any pointer event.
      e.position = pointerPosition_;
      e.wheel = {event.wheel.preciseX * flip, event.wheel.preciseY * flip};
      out.push_back(e);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyCode key = KeyFromSdl(event.key.keysym.sym);
      // Held keys are not filtered: each repeat SDL sends becomes another KeyDown.
      if (key == KeyCode::Unknown) return false;
      InputEvent e;
      e.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      e.key = key;
      out.push_back(e);
      return true;
    }
    case SDL_TEXTINPUT: {
      InputEvent e;
      e.type = InputEvent::Type::TextInput;
      e.text = event.text.text;
      out.push_back(std::move(e));
      return true;
    }
    case SDL_TEXTEDITING: {
      InputEvent e;
      e.type = InputEvent::Type::TextEditing;
      e.text = event.edit.text;
      // Only the start is passed on; the event's length is dropped.
      e.cursor = event.edit.start;
      out.push_back(std::move(e));
      return true;
    }
    case SDL_TEXTEDITING_EXT: {
      InputEvent e;
      e.type = InputEvent::Type::TextEditing;
      // The buffer is not freed here: WindowFrontEnd::handle_ does that after this call, also in a
      // replay, where Translate is skipped.
      if (event.editExt.text) e.text = event.editExt.text;
      e.cursor = event.editExt.start;
      out.push_back(std::move(e));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace app
