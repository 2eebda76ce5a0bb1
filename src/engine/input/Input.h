// Raw input as the front ends deliver it, and the per-frame input state game
// code reads. Screen positions are in pixels with the origin at the
// bottom-left corner and y up (world space of the canvas root).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// Keys the game reads. Digit1 to Digit9 come from the number row and the
// number pad alike; letters are the ones keyboard play and the desktop's
// shortcuts use. Shift and Control stand for either key of the pair. New keys
// go at the end, so a key's number stays what it was.
enum class KeyCode {
  Unknown,
  Escape,
  Return,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  Tab,
  Up,
  Down,
  Space,
  Shift,
  K,
  D,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Control,
  N,
  Q,
  F1,
  Count  // not a key: the number of key codes
};

struct InputEvent {
  enum class Type {
    PointerDown,  // mouse button 0 or a finger touches
    PointerMove,
    PointerUp,
    Wheel,  // wheel: scroll amount, +y away from the user
    KeyDown,
    KeyUp,
    TextInput,    // text: committed UTF-8
    TextEditing,  // text: IME composition, cursor: position within it
  };
  Type type = Type::PointerMove;
  Vec2 position{};
  Vec2 wheel{};
  KeyCode key = KeyCode::Unknown;
  std::string text{};
  int cursor = 0;
  bool touch = false;  // pointer events: a finger, not the mouse
  // Made by the game itself from other input (keyboard play's drags, the focus ring's
  // clicks): a record of the game keeps the keys that made it, not this, and a replay makes
  // it again. Input from a front end, the driver or the bot is not derived.
  bool derived = false;
};

class Input {
 public:
  // Touches on the screen; a held mouse button counts as one touch.
  static int TouchCount() { return pointerDown_ ? 1 : 0; }
  static Vec2 MousePosition() { return pointer_; }
  static bool GetMouseButton() { return pointerDown_; }
  static bool GetKey(KeyCode key) { return held_[index(key)]; }
  static bool GetKeyDown(KeyCode key) { return down_[index(key)]; }
  static bool GetKeyUp(KeyCode key) { return up_[index(key)]; }

  // The engine folds one frame's events into the state before dispatching them.
  static void BeginFrame(const std::vector<InputEvent>& events);
  static void Reset();

 private:
  static constexpr size_t cKeys = static_cast<size_t>(KeyCode::Count);
  static size_t index(KeyCode key) { return static_cast<size_t>(key); }
  static inline bool pointerDown_ = false;
  static inline Vec2 pointer_{};
  static inline std::array<bool, cKeys> held_{};
  static inline std::array<bool, cKeys> down_{};
  static inline std::array<bool, cKeys> up_{};
};

}  // namespace engine
