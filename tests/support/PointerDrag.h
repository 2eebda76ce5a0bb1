// A drag as a player makes one, through the engine's real input queue: a press, moves in even
// steps one a frame, a release, each followed by a frame. The event system sees what it sees
// from a mouse or a finger, so a test's drag takes the road a player's drag takes.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"

namespace test_support {

class PointerDrag {
 public:
  // `frame` runs one frame of the test's engine; `touch`: a finger rather than the mouse.
  PointerDrag(engine::Engine& engine, std::function<void()> frame, bool touch = false)
      : engine_(engine), frame_(std::move(frame)), touch_(touch) {}

  void Press(engine::Vec2 at) { send_(engine::InputEvent::Type::PointerDown, at); }
  // `steps` moves from `from` to `to`, the last one at `to`.
  void MoveTo(engine::Vec2 from, engine::Vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i)
      send_(engine::InputEvent::Type::PointerMove,
            from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  }
  void Release(engine::Vec2 at) { send_(engine::InputEvent::Type::PointerUp, at); }
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    Press(from);
    MoveTo(from, to, steps);
    Release(to);
  }

 private:
  void send_(engine::InputEvent::Type type, engine::Vec2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    e.touch = touch_;
    engine_.QueueInput(std::move(e));
    frame_();
  }

  engine::Engine& engine_;
  std::function<void()> frame_;
  bool touch_;
};

}  // namespace test_support
