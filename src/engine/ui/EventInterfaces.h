// Pointer and key event data and the handler interfaces a component
// implements to receive pointer and key events from the EventSystem.
#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
  Vec2 position{};       // screen pixels, origin bottom-left
  Vec2 delta{};          // movement since the last event
  Vec2 pressPosition{};  // where the press began
  Vec2 scrollDelta{};
  Ref<GameObject> pointerPress;  // receiver of down/up/click
  Ref<GameObject> pointerDrag;   // receiver of the drag events
  Ref<GameObject> pointerEnter;  // deepest object under the pointer
  bool dragging = false;
  bool eligibleForClick = false;
  bool touch = false;  // the press came from a finger, not the mouse
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
// A key going down, as the key handlers see it: the modifiers are those held
// at that moment. A key held down is offered to the key handlers once, not
// again as it repeats (the selected input field sees the repeats).
struct KeyEventData {
  KeyCode key = KeyCode::Unknown;
  bool shift = false;
  bool control = false;
  // No modifier is held: the key alone.
  bool plain() const { return !shift && !control; }
};

// Keyboard and text input for the selected object (input fields). The
// selected object sees every key first, repeats included; a key it takes goes
// no further.
struct ITextInputHandler {
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnTextEditing(const std::string& composition, int cursor) = 0;
  // Whether it took the key.
  virtual bool OnKeyDown(const KeyEventData& e) = 0;
  virtual void OnDeselect() = 0;
};

// A component that takes keys. A key is offered to the handlers on the
// canvases first, topmost in draw order first, then to those on objects under
// no canvas (the back key); the first that takes it ends the walk
// (EventSystem::KeyRoute).
struct IKeyHandler {
  virtual ~IKeyHandler() = default;
  // Whether it took the key.
  virtual bool OnKeyDown(const KeyEventData& e) = 0;
  // Whether a key it does not take passes over the handlers below it on the
  // canvases, straight to those under no canvas: a panel that covers the
  // screen keeps the keys from what it covers, as it keeps the pointer.
  virtual bool BlocksKeysBelow() const { return false; }
};

}  // namespace engine
