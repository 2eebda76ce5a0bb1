/*
 * Draws a frame of four thin images around a UI element by making itself that element's child.
 * Awake builds the bars once, Follow moves the ring to a target or hides it, and Refresh fits the
 * bars to the target's size. Nothing here watches for a size change, so the caller has to ask for
 * a new layout.
 */
#include "scene/keyboard/FocusRing.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace scene {

void FocusRing::Awake() {
  if (!GetComponent<engine::RectTransform>()) gameObject()->AddComponent<engine::RectTransform>();
  for (size_t i = 0; i < bars_.size(); ++i) {
    bars_[i] = engine::CreateGameObject("FocusBar", transform());
    bars_[i]->AddComponent<engine::RectTransform>();
    bars_[i]
        ->AddComponent<engine::Image>(color, engine::Image::Shape::Rounded, thickness / 2)
        ->raycastTarget = false;
  }
}

void FocusRing::Follow(engine::RectTransform* target) {
  // The active test matters for null: a ring still showing must go on to be hidden even if target_
  // is already empty.
  if (target == target_.Get() && (target != nullptr) == gameObject()->activeSelf()) {
    Refresh();
    return;
  }
  if (!home_) home_ = transform()->parent();
  target_ = target;
  if (!target) {
    gameObject()->SetActive(false);
    if (home_) transform()->SetParent(home_, false);
    return;
  }
  transform()->SetParent(target->transform(), false);
  transform()->SetAsLastSibling();
  transform()->SetLocalPosition({0, 0, 0});
  transform()->SetLocalScale(1.0f);
  transform()->SetLocalRotationZ(0.0f);
  gameObject()->SetActive(true);
  Refresh();
}

void FocusRing::Refresh() {
  engine::RectTransform* target = target_.Get();
  if (!target) return;
  const engine::Vec2 inner = target->Size();
  // A 200 by 100 target with gap 6 and thickness 10 gives 232 by 132; the top bar is centred at 61
  // and spans 56 to 66, leaving 6 above the edge at 50.
  const float w = inner.x + 2 * (gap + thickness), h = inner.y + 2 * (gap + thickness);
  GetComponent<engine::RectTransform>()->sizeDelta = {w, h};
  const struct {
    engine::Vec2 centre, size;
  } place[4] = {
      {{0, (h - thickness) / 2}, {w, thickness}},
      {{0, -(h - thickness) / 2}, {w, thickness}},
      {{-(w - thickness) / 2, 0}, {thickness, h}},
      {{(w - thickness) / 2, 0}, {thickness, h}},
  };
  for (size_t i = 0; i < bars_.size(); ++i) {
    if (!bars_[i]) continue;
    bars_[i]->transform()->SetLocalPosition({place[i].centre.x, place[i].centre.y, 0});
    bars_[i]->GetComponent<engine::RectTransform>()->sizeDelta = place[i].size;
    if (auto* image = bars_[i]->GetComponent<engine::Image>()) image->color = color;
  }
}

}  // namespace scene
