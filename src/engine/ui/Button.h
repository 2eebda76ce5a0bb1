// A clickable control: runs its click actions when pressed and released over
// it, if it and every opacity group above it are interactable. Tints its
// target graphic while pressed or disabled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerExitHandler {
 public:
  bool interactable = true;
  // The button the keyboard starts on when its panel opens (its safe or
  // likely choice), rather than the first in reading order.
  bool defaultFocus = false;
  Ref<Graphic> targetGraphic;  // tinted; defaults to the graphic on this object
  Color pressedTint{0.85f, 0.85f, 0.85f, 1.0f};
  Color disabledTint{0.75f, 0.75f, 0.75f, 0.6f};

  void AddListener(std::function<void()> action) { onClick_.push_back(std::move(action)); }
  void RemoveAllListeners() { onClick_.clear(); }
  // Runs the click actions as a real click would (ignores interactable).
  void Press();
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // Multiplier the renderer applies to the target graphic's colour.
  Color CurrentTint() const;

  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 private:
  std::vector<std::function<void()>> onClick_;
  bool pressed_ = false;
};

}  // namespace engine
