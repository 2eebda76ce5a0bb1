// A hint shown for a few seconds each time its panel comes into view (the
// title's keys, say), then faded out, so it helps once without staying in
// the way. Its own object's opacity group does the fading.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace scene {

class HintFader : public engine::Component {
 public:
  // Scene settings: how long the hint stays, then how long it fades (seconds;
  // the fade is shortened when motion is reduced), and the opacity group of
  // the panel it belongs to: in view while fully opaque and interactable.
  float shownSec = 8.0f;
  float fadeSec = 1.0f;
  engine::Ref<engine::CanvasGroup> panel;

  void Awake() override;
  void Update() override;
  // Out of view: nothing once it is reset. In view: the time until the fade
  // starts, every frame while it fades, nothing once it has gone.
  engine::Due UpdateDue() const override;

 private:
  engine::Ref<engine::CanvasGroup> group_;
  float inViewSec_ = 0;
};

}  // namespace scene
