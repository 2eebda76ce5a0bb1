/*
 * Builds lists of pointer events and feeds them to an engine's input queue one a frame. Press,
 * Moves and Release make the pieces, which Drag and Click join with Then. Run and Play deliver the
 * same list: Run calls back for each frame, while Play suspends until the next.
 */
#include "engine/core/PointerGesture.h"

#include "engine/core/Engine.h"

namespace engine {

PointerGesture& PointerGesture::add_(InputEvent::Type type, Vec2 at, Source source) {
  InputEvent e;
  e.type = type;
  e.position = at;
  e.touch = source.touch;
  e.derived = source.derived;
  events_.push_back(std::move(e));
  return *this;
}

PointerGesture PointerGesture::Press(Vec2 at, Source source) {
  PointerGesture g;
  return g.add_(InputEvent::Type::PointerDown, at, source);
}

PointerGesture PointerGesture::Moves(Vec2 from, Vec2 to, int moves, Source source) {
  PointerGesture g;
  // Four moves from x = 0 to x = 100 land on 25, 50, 75 and 100. A count of zero or less adds none
  // and never reaches the division.
  for (int i = 1; i <= moves; ++i)
    g.add_(InputEvent::Type::PointerMove,
           from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)), source);
  return g;
}

PointerGesture PointerGesture::Release(Vec2 at, Source source) {
  PointerGesture g;
  return g.add_(InputEvent::Type::PointerUp, at, source);
}

PointerGesture PointerGesture::Drag(Vec2 from, Vec2 to, int moves, Source source) {
  PointerGesture g = Press(from, source);
  g.Then(Moves(from, to, moves, source));
  return g.Then(Release(to, source));
}

PointerGesture PointerGesture::Click(Vec2 at, Source source) {
  PointerGesture g = Press(at, source);
  return g.Then(Release(at, source));
}

PointerGesture& PointerGesture::Then(const PointerGesture& next) {
  events_.insert(events_.end(), next.events_.begin(), next.events_.end());
  return *this;
}

void PointerGesture::Run(Engine& engine, const std::function<void()>& frame) const {
  for (const InputEvent& e : events_) {
    engine.QueueInput(e);
    frame();
  }
}

// Taken by value, so the coroutine owns the events while it is suspended, even if the caller's
// gesture is gone.
Routine PointerGesture::Play(PointerGesture gesture) {
  for (const InputEvent& e : gesture.events_) {
    // The current engine is looked up for each event, since it may change between frames; with
    // none, the event is skipped but the wait remains.
    if (Engine* engine = Engine::Current()) engine->QueueInput(e);
    co_await NextFrame{};
  }
}

}  // namespace engine
