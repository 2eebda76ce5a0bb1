/*
 * Remembers a press from pointer down until up or exit, and runs the listeners on a click.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Button::Press() {
  // Copy: an action may replace the listeners.
  auto actions = onClick_;
  for (auto& action : actions)
    if (action) action();
}

Color Button::CurrentTint() const {
  // Tested before the press, so a button disabled while held shows the disabled tint.
  if (!IsInteractable()) return disabledTint;
  if (pressed_) return pressedTint;
  return Color::White();
}

void Button::OnPointerDown(PointerEventData&) { pressed_ = IsInteractable(); }
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Button::OnPointerExit(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) {
  // Tested again here, since the button may have been disabled after the pointer went down.
  if (!IsInteractable()) return;
  Press();
}

}  // namespace engine
