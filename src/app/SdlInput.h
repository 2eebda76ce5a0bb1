// Turns SDL's mouse, finger, wheel, key and text events into the engine's
// input events: window points become drawable pixels with y up, normalised
// finger positions become pixels, and one finger at a time acts as the
// pointer.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector.h"

namespace app {

class SdlInput {
 public:
  // The window in points and its drawable area in pixels (they differ on
  // HiDPI screens).
  void SetSizes(int window_width, int window_height, int drawable_width, int drawable_height);

  // Appends the engine events for one SDL event; returns whether it was input
  // (pointer, wheel, key or text) at all.
  bool Translate(const SDL_Event& event, std::vector<engine::InputEvent>& out);

  // A window point (origin top-left) as a screen pixel (origin bottom-left).
  engine::Vec2 WindowToScreen(float x, float y) const;
  // A normalised finger position (0..1, origin top-left) as a screen pixel.
  engine::Vec2 FingerToScreen(float x, float y) const;
  // A screen-pixel rectangle as a window rectangle in points (for the IME).
  SDL_Rect ScreenRectToWindow(engine::Vec2 min, engine::Vec2 max) const;
  // The engine's key for an SDL key, or Unknown for keys the game ignores.
  static engine::KeyCode KeyFromSdl(SDL_Keycode key);

  bool fingerDown() const { return finger_.has_value(); }

 private:
  engine::InputEvent pointer_(engine::InputEvent::Type type, engine::Vec2 position,
                              bool touch = false);

  int windowWidth_ = 1, windowHeight_ = 1;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  std::optional<SDL_FingerID> finger_;  // the finger acting as the pointer
  engine::Vec2 pointerPosition_{};
};

}  // namespace app
