// A ring around a UI element, showing where the keyboard is: four bars just
// outside the element's rectangle. The ring becomes the element's last child,
// so it moves, scales and draws with it, above what the element holds. Build
// it on an inactive object: it shows once it follows something.
#pragma once

#include <array>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace scene {

class FocusRing : public engine::Component {
 public:
  // Canvas units: the bars' thickness and their gap to the element's edge.
  float thickness = 10;
  float gap = 6;
  engine::Color color{1, 1, 1, 1};

  void Awake() override;
  // Puts the ring around `target`; nullptr hides it (back under `home`).
  void Follow(engine::RectTransform* target);
  engine::RectTransform* target() const { return target_.Get(); }
  // Where the ring waits while it follows nothing (by default the parent it
  // had when it first followed something).
  void SetHome(engine::Transform* home) { home_ = home; }
  // Lays the bars out again for the target's present size.
  void Refresh();

 private:
  engine::Ref<engine::RectTransform> target_;
  engine::Transform* home_ = nullptr;
  std::array<engine::GameObject*, 4> bars_{};  // top, bottom, left, right
};

}  // namespace scene
