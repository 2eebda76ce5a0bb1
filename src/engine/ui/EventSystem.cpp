/*
 * Replays one frame's input events in order and turns each into calls on handler components.
 * Pointer events raycast first, then HandlerFor climbs from the hit to the nearest object with a
 * live handler, and send calls the handlers of that type on it. Keys take another path: the
 * selected object is asked first, then the handlers KeyRoute lists. Press, drag, hover and
 * selection carry over between events and frames as Refs, which are tested before use because
 * handlers may destroy objects.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Sends an event to every handler of type I on one object.
template <class I, class F>
void send(GameObject* object, F&& call) {
  // A null object is simply no delivery, so callers can pass on the result of HandlerFor or
  // selected_.Get() without a check.
  if (!object) return;
  // Copy the list: a handler may add or remove components.
  std::vector<I*> targets;
  for (const auto& c : object->components())
    if (I* handler = c->As<I>(); handler && c->isActiveAndEnabled()) targets.push_back(handler);
  for (I* handler : targets) call(*handler);
}

// Appends the key handlers of `object`'s subtree in draw order (pre-order), those
// a hit would reach: `blocking` says whether the groups above block raycasts.
void collectKeyHandlers(GameObject* object, bool blocking, std::vector<Component*>& out) {
  if (!object->activeInHierarchy()) return;
  // A disabled group leaves the inherited value alone. Under a closed parent, a child group with
  // blocksRaycasts true stays closed (false && true), unless it has ignoreParentGroups, which
  // opens its subtree again.
  if (const CanvasGroup* group = object->GetComponent<CanvasGroup>(); group && group->enabled())
    blocking =
        group->ignoreParentGroups ? group->blocksRaycasts : blocking && group->blocksRaycasts;
  if (blocking)
    for (const auto& c : object->components())
      if (c->As<IKeyHandler>() && c->isActiveAndEnabled()) out.push_back(c.get());
  // Children are visited even when this object is closed, since a deeper group may ignore its
  // parents and start afresh.
  for (Transform* child : object->transform()->children())
    collectKeyHandlers(child->gameObject(), blocking, out);
}

}  // namespace

// Collects the handlers in draw order, then reads them backwards so the topmost comes first. With
// A and B on a canvas of sorting order 0 and C on one of order 5, drawn is A, B, C and the route
// is C, B, A. If C blocks keys below, the route is C followed by the handlers under no canvas.
std::vector<Component*> EventSystem::KeyRoute(Scene& scene) const {
  struct Root {
    const Canvas* canvas;
    GameObject* object;
  };
  std::vector<Root> canvases;
  std::vector<GameObject*> others;
  for (Transform* root : scene.roots()) {
    GameObject* object = root->gameObject();
    if (const Canvas* canvas = object->GetComponent<Canvas>()) {
      // A root whose canvas is switched off is dropped altogether; it does not fall through to the
      // objects under no canvas.
      if (canvas->isActiveAndEnabled()) canvases.push_back({canvas, object});
    } else {
      others.push_back(object);
    }
  }
  // Stable, so roots of equal sorting order keep their scene order, and the backward walk below
  // then asks the later one first.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Root& a, const Root& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  std::vector<Component*> drawn;
  for (const Root& r : canvases) collectKeyHandlers(r.object, true, drawn);
  std::vector<Component*> route;
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    route.push_back(*it);
    // Tested after the push, so the blocking handler itself is still offered the key.
    if ((*it)->As<IKeyHandler>()->BlocksKeysBelow()) break;
  }
  for (GameObject* object : others) collectKeyHandlers(object, true, route);
  return route;
}

void EventSystem::key_(Scene& scene, KeyCode key) {
  const auto i = static_cast<size_t>(key);
  // The key indexes held_, so a value outside the table is dropped before any access.
  if (i >= held_.size()) return;
  // Read before the flag is set: a key already down when it goes down again is a repeat.
  const bool repeat = held_[i];
  held_[i] = true;
  // Built after held_ is updated, so pressing Shift itself already reports shift as held.
  const KeyEventData data{key, held_[static_cast<size_t>(KeyCode::Shift)],
                          held_[static_cast<size_t>(KeyCode::Control)]};
  // The selected field types, repeats and all.
  if (selected_) {
    // Copied first: a handler may change the object's components.
    std::vector<Ref<Component>> fields;
    for (const auto& c : selected_->components())
      if (c->As<ITextInputHandler>() && c->isActiveAndEnabled()) fields.emplace_back(c.get());
    for (const Ref<Component>& c : fields)
      if (c && c->As<ITextInputHandler>()->OnKeyDown(data)) {
        lastKeyTaker_ = c;
        return;
      }
  }
  // Past the selected field a key counts once per press. A Return that ends a field's editing
  // therefore does not reach the route while it is still held: its repeats stop here.
  // lastKeyTaker_ is left as it was in these cases.
  if (repeat || key == KeyCode::Unknown || key == KeyCode::Shift || key == KeyCode::Control) return;
  lastKeyTaker_ = nullptr;
  // Held as references: the handler that takes the key may close what the others sit on.
  std::vector<Ref<Component>> route;
  for (Component* c : KeyRoute(scene)) route.emplace_back(c);
  for (const Ref<Component>& c : route) {
    // Checked again at its turn, because an earlier handler that declined the key may still have
    // destroyed or disabled this one.
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->As<IKeyHandler>()->OnKeyDown(data)) {
      lastKeyTaker_ = c;
      return;
    }
  }
}

std::vector<GameObject*> EventSystem::RaycastAll(Scene& scene, Vec2 screen) const {
  return targets_.All(scene, screen);
}

GameObject* EventSystem::Raycast(Scene& scene, Vec2 screen) const {
  return targets_.Topmost(scene, screen);
}

bool EventSystem::HitsAtCentre(Scene& scene, const GameObject& object) const {
  const Transform* t = object.transform();
  const auto* rect = object.GetComponent<RectTransform>();
  // The rectangle's centre goes through the transform to get the point to test; an object without
  // a rectangle is tested at its position.
  const Vec2 centre =
      rect ? t->TransformPoint(Vec3(rect->StretchCentre())).XY() : t->position().XY();
  const GameObject* hit = Raycast(scene, centre);
  // A hit on a descendant counts too, such as a label lying over its button's background.
  return hit && (hit == &object || hit->transform()->IsChildOf(t));
}

void EventSystem::SetSelected(GameObject* object) {
  // Selecting the same object again is no change, so its handlers get no OnDeselect.
  if (selected_.Get() == object) return;
  // Switch first: the old object's deselect handler may select another one.
  Ref<GameObject> old = selected_;
  // Were this set after the send, it would overwrite a selection made by the deselect handler.
  selected_ = object;
  if (old) send<ITextInputHandler>(old.Get(), [](ITextInputHandler& h) { h.OnDeselect(); });
}

void EventSystem::Process(Scene& scene, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        // Counted before delivery, so handlers of this press already see the new number.
        if (!e.derived) ++outsidePresses_;
        pointerDown_(scene, e.position, e.touch);
        break;
      case InputEvent::Type::PointerMove:
        pointerMove_(scene, e.position);
        break;
      case InputEvent::Type::PointerUp:
        pointerUp_(scene, e.position);
        break;
      case InputEvent::Type::Wheel: {
        pointer_.scrollDelta = e.wheel;
        // Scrolling climbs from the hit, so the wheel over an item reaches the list around it.
        GameObject* target = HandlerFor<IScrollHandler>(Raycast(scene, e.position));
        send<IScrollHandler>(target, [this](IScrollHandler& h) { h.OnScroll(pointer_); });
        break;
      }
      case InputEvent::Type::TextInput:
        send<ITextInputHandler>(selected_.Get(),
                                [&e](ITextInputHandler& h) { h.OnTextInput(e.text); });
        break;
      case InputEvent::Type::TextEditing:
        send<ITextInputHandler>(selected_.Get(),
                                [&e](ITextInputHandler& h) { h.OnTextEditing(e.text, e.cursor); });
        break;
      case InputEvent::Type::KeyDown:
        key_(scene, e.key);
        break;
      case InputEvent::Type::KeyUp:
        // A release is not delivered to any handler; it only makes the next down of this key count
        // as a fresh press.
        if (static_cast<size_t>(e.key) < held_.size()) held_[static_cast<size_t>(e.key)] = false;
        break;
      default:
        break;
    }
  }
  // Things move under a still pointer (a dragged block, sliding panels).
  if (pointerDown_flag_ || !hovered_.empty()) updateHover_(Raycast(scene, pointer_.position));
}

void EventSystem::pointerDown_(Scene& scene, Vec2 p, bool touch) {
  // A press whose release was lost ends where the pointer was, so every down
  // gets its up and every begun drag its end.
  if (pointerDown_flag_) pointerUp_(scene, pointer_.position);
  pointer_.touch = touch;
  pointer_.position = p;
  pointer_.pressPosition = p;
  pointer_.delta = {};
  pointerDown_flag_ = true;
  GameObject* hit = Raycast(scene, p);
  // Hover is brought up to date before the press is sent, so a handler gets its enter before its
  // down.
  updateHover_(hit);
  // Pressing outside any text handler ends the selection at once. Pressing another field leaves
  // the old one selected here; it is replaced when that field selects itself.
  if (selected_ && (!hit || !HandlerFor<ITextInputHandler>(hit))) SetSelected(nullptr);

  GameObject* press = HandlerFor<IPointerDownHandler>(hit);
  // An object that only handles clicks is still remembered as pressed, because pointerUp_ compares
  // the release against it.
  if (!press) press = HandlerFor<IPointerClickHandler>(hit);
  pointer_.pointerPress = press;
  pointer_.eligibleForClick = true;
  send<IPointerDownHandler>(press, [this](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
  // Only a candidate for now; pointerMove_ turns it into a drag once the pointer has gone far
  // enough.
  dragCandidate_ = HandlerFor<IDragHandler>(hit);
  pointer_.dragging = false;
  pointer_.pointerDrag = nullptr;
}

void EventSystem::pointerMove_(Scene& scene, Vec2 p) {
  pointer_.delta = p - pointer_.position;
  pointer_.position = p;
  // Measured from the press, not from the last move, so slow movement adds up. With a press at
  // (100, 100) and a threshold of 10, a move to (103, 104) is 5 away and does nothing; one to
  // (106, 108) is exactly 10 away and begins the drag.
  if (pointerDown_flag_ && !pointer_.dragging && dragCandidate_ &&
      (p - pointer_.pressPosition).Length() >= dragThreshold) {
    pointer_.dragging = true;
    // Once a drag has begun, the release no longer makes a click.
    pointer_.eligibleForClick = false;
    pointer_.pointerDrag = dragCandidate_;
    send<IBeginDragHandler>(pointer_.pointerDrag.Get(),
                            [this](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
  }
  // The move that begins a drag also delivers its first OnDrag.
  if (pointer_.dragging)
    send<IDragHandler>(pointer_.pointerDrag.Get(), [this](IDragHandler& h) { h.OnDrag(pointer_); });
  updateHover_(Raycast(scene, p));
}

void EventSystem::pointerUp_(Scene& scene, Vec2 p) {
  pointer_.delta = p - pointer_.position;
  pointer_.position = p;
  pointerDown_flag_ = false;
  GameObject* hit = Raycast(scene, p);
  updateHover_(hit);

  GameObject* press = pointer_.pointerPress.Get();
  send<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
  // The release must climb to the same object as the press, though not to the same graphic:
  // pressing a button's label and releasing on its icon is a click.
  if (pointer_.eligibleForClick && press && HandlerFor<IPointerClickHandler>(hit) == press)
    send<IPointerClickHandler>(press,
                               [this](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });

  if (pointer_.dragging) {
    // The drop target first, then the end of the drag.
    GameObject* target = HandlerFor<IDropHandler>(hit);
    send<IDropHandler>(target, [this](IDropHandler& h) { h.OnDrop(pointer_); });
    send<IEndDragHandler>(pointer_.pointerDrag.Get(),
                          [this](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
  }
  // Reset only after the events above, whose handlers read the press and drag objects from
  // pointer_.
  pointer_.pointerPress = nullptr;
  pointer_.pointerDrag = nullptr;
  pointer_.dragging = false;
  pointer_.eligibleForClick = false;
  dragCandidate_ = nullptr;
  // A lifted finger leaves whatever it was over.
  clearHover_();
}

// Compares the old and new chains from the hit up to its root, and notifies only where they
// differ. Going from label, button, panel to icon, button, panel sends an exit to the label and an
// enter to the icon. A null hit gives an empty chain, so everything exits.
void EventSystem::updateHover_(GameObject* hit) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    chain.emplace_back(t->gameObject());
  auto contains = [](const std::vector<Ref<GameObject>>& v, GameObject* o) {
    return std::any_of(v.begin(), v.end(), [o](const Ref<GameObject>& r) { return r.Get() == o; });
  };
  std::vector<Ref<GameObject>> old;
  old.swap(hovered_);
  // Stored before any handler runs, so hovered() already gives the new state; the loops below walk
  // local copies.
  hovered_ = chain;
  pointer_.pointerEnter = hit;
  for (auto& r : old)  // deepest first
    if (r && !contains(chain, r.Get()))
      send<IPointerExitHandler>(r.Get(),
                                [this](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)  // outermost first
    if (*it && !contains(old, it->Get()))
      send<IPointerEnterHandler>(it->Get(),
                                 [this](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
}

void EventSystem::clearHover_() {
  std::vector<Ref<GameObject>> old;
  old.swap(hovered_);
  pointer_.pointerEnter = nullptr;
  for (auto& r : old)
    if (r)
      send<IPointerExitHandler>(r.Get(),
                                [this](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
}

}  // namespace engine
