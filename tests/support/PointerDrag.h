// A drag as a player makes one, through the engine's real input queue: a press, moves in even
// steps one a frame, a release, each followed by a frame (engine::PointerGesture, the helper the
// driver, the bot and keyboard play use). The event system sees what it sees from a mouse or a
// finger, so a test's drag takes the road a player's drag takes.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/PointerGesture.h"
#include "engine/math/Vector.h"

namespace test_support {

class PointerDrag {
 public:
  // `frame` runs one frame of the test's engine; `touch`: a finger rather than the mouse.
  PointerDrag(engine::Engine& engine, std::function<void()> frame, bool touch = false)
      : engine_(engine), frame_(std::move(frame)), source_{.touch = touch} {}

  void Press(engine::Vec2 at) { run_(engine::PointerGesture::Press(at, source_)); }
  // `steps` moves from `from` to `to`, the last one at `to`.
  void MoveTo(engine::Vec2 from, engine::Vec2 to, int steps) {
    run_(engine::PointerGesture::Moves(from, to, steps, source_));
  }
  void Release(engine::Vec2 at) { run_(engine::PointerGesture::Release(at, source_)); }
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    run_(engine::PointerGesture::Drag(from, to, steps, source_));
  }
  void Click(engine::Vec2 at) { run_(engine::PointerGesture::Click(at, source_)); }

 private:
  void run_(const engine::PointerGesture& gesture) { gesture.Run(engine_, frame_); }

  engine::Engine& engine_;
  std::function<void()> frame_;
  engine::PointerGesture::Source source_;
};

}  // namespace test_support
