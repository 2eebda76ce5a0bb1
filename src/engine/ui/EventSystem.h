// Turns the frame's pointer and key events into UI events: raycasts the
// graphics under the pointer (topmost in draw order wins, subtrees whose
// opacity group does not block raycasts are skipped; the hit tests walk the
// flat list of RaycastTargets, rebuilt only when the tree changes), finds each handler
// from the hit object up through its ancestors, and delivers down, up, click,
// enter, exit, begin drag, drag, drop, end drag and scroll. A drop reaches its
// target before end drag reaches the dragged object. Hover is re-evaluated
// every frame, also while dragging.
//
// Keys go the way pointer events do (KeyRoute): the selected object (an input
// field) sees each key first; then the key handlers on the canvases, topmost
// in draw order first, where a hit would reach them, then those on objects
// under no canvas. The first handler that takes the key ends the walk, and a
// handler that blocks keys below (a panel over the screen) passes a key it
// does not take straight to those under no canvas.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RaycastTargets.h"

namespace engine {

class Scene;
class Component;
class GameObject;
class Graphic;

class EventSystem {
 public:
  // Screen pixels the pointer must move before a drag begins.
  float dragThreshold = 10.0f;

  static EventSystem* Current() { return current_; }
  static void SetCurrent(EventSystem* system) { current_ = system; }

  // Delivers one frame's events in order, then refreshes hover.
  void Process(Scene& scene, const std::vector<InputEvent>& events);

  // The topmost hit graphic's object at a screen point, or nullptr.
  GameObject* Raycast(Scene& scene, Vec2 screen) const;
  // All hits at a screen point, topmost first.
  std::vector<GameObject*> RaycastAll(Scene& scene, Vec2 screen) const;
  // Whether a press at the centre of `object`'s rectangle would land on it or
  // on something inside it: it takes raycasts there and nothing above covers it.
  bool HitsAtCentre(Scene& scene, const GameObject& object) const;

  // The nearest object from `start` up that has a live handler of type I.
  template <class I>
  static GameObject* HandlerFor(GameObject* start);

  GameObject* selected() const { return selected_.Get(); }
  // Gives keyboard and text input to an object (an input field), or nullptr.
  void SetSelected(GameObject* object);
  // Front ends start the platform's text input (and IME) while this is true.
  bool WantsTextInput() const { return static_cast<bool>(selected_); }
  bool isDragging() const { return pointer_.dragging; }
  // A press is held (a mouse button or a finger, or a synthetic one).
  bool isPointerDown() const { return pointerDown_flag_; }
  // The deepest object the pointer is over, or nullptr.
  GameObject* hovered() const { return hovered_.empty() ? nullptr : hovered_.front().Get(); }
  const PointerEventData& pointer() const { return pointer_; }
  // Presses from outside the game (not derived) so far: a player's mouse or finger, the driver's,
  // the bot's. Keyboard components compare it to see whether the pointer was used meanwhile.
  std::uint64_t outsidePresses() const { return outsidePresses_; }

  // The key handlers (components implementing IKeyHandler) a key would be
  // offered to now, in order: those on active canvases (by sorting order, then
  // scene order) topmost first, each active and enabled, on an object whose
  // opacity groups all block raycasts (a group that ignores its parents' starts
  // afresh), up to the first that blocks keys below; then those on active
  // objects under no canvas, in scene order.
  std::vector<Component*> KeyRoute(Scene& scene) const;
  // What took the last key offered (the selected field's handler or one on the route), or
  // nullptr when nothing did or it is gone.
  Component* lastKeyTaker() const { return lastKeyTaker_.Get(); }

 private:
  void key_(Scene& scene, KeyCode key);
  void pointerDown_(Scene& scene, Vec2 p, bool touch);
  void pointerMove_(Scene& scene, Vec2 p);
  void pointerUp_(Scene& scene, Vec2 p);
  void updateHover_(GameObject* hit);
  void clearHover_();

  static inline EventSystem* current_ = nullptr;
  mutable RaycastTargets targets_;
  PointerEventData pointer_;
  bool pointerDown_flag_ = false;
  Ref<GameObject> dragCandidate_;
  std::vector<Ref<GameObject>> hovered_;  // the hit object and its ancestors, deepest first
  Ref<GameObject> selected_;
  std::uint64_t outsidePresses_ = 0;
  Ref<Component> lastKeyTaker_;
  // Keys down now, as the frames' events went (a key down again is a repeat).
  std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{};
};

}  // namespace engine

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
template <class I>
GameObject* EventSystem::HandlerFor(GameObject* start) {
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    for (const auto& c : o->components())
      if (c->As<I>() && c->isActiveAndEnabled()) return o;
  }
  return nullptr;
}
}  // namespace engine
