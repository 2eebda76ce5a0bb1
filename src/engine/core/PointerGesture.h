// A synthetic pointer gesture, as a player's mouse or finger makes one: a
// press, moves in even steps, a release, one event a frame. Whatever makes
// drags and clicks of its own (the headless driver, the bot, keyboard play,
// the focus ring's presses, benchmarks, tests) builds them here and hands them
// to the engine's one input queue, so they take the road a player's do.
//
// A gesture the game makes for itself from keys is marked derived: a record
// of the game keeps the keys, not the gesture (InputEvent::derived).
#pragma once

#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"

namespace engine {

class Engine;

// Whose gesture it is.
struct PointerSource {
  bool touch = false;    // a finger, not the mouse
  bool derived = false;  // made by the game itself from other input
};

class PointerGesture {
 public:
  using Source = PointerSource;

  static PointerGesture Press(Vec2 at, Source source = {});
  // `moves` moves in even steps from `from` (not included) to `to` (the last one).
  static PointerGesture Moves(Vec2 from, Vec2 to, int moves, Source source = {});
  static PointerGesture Release(Vec2 at, Source source = {});
  // Press at `from`, `moves` moves to `to`, release there.
  static PointerGesture Drag(Vec2 from, Vec2 to, int moves, Source source = {});
  // Press and release at one point, a frame apart.
  static PointerGesture Click(Vec2 at, Source source = {});

  // This gesture followed by `next`.
  PointerGesture& Then(const PointerGesture& next);
  // The events, one for each frame.
  const std::vector<InputEvent>& events() const { return events_; }

  // Queues each event on `engine` and then calls `frame` (which runs one frame): the caller
  // owns the frames (the driver, the bot, a test).
  void Run(Engine& engine, const std::function<void()>& frame) const;
  // From inside the game (a component's routine): queues each event on the current engine and
  // waits a frame, so each is handled at the start of the next frame, as a player's would be.
  // The routine ends in the frame that handled the last event.
  static Routine Play(PointerGesture gesture);

 private:
  PointerGesture& add_(InputEvent::Type type, Vec2 at, Source source);
  std::vector<InputEvent> events_;
};

}  // namespace engine
