// A drop target of the demo: lights up while a dragged block hovers over it
// and takes the block dropped on it.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Image;
}

namespace scene {

class DemoSlot : public engine::Component,
                 public engine::IDropHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
 public:
  engine::Color normalColor = engine::Color::FromBytes(0xE9, 0xE4, 0xDA);
  engine::Color hoverColor = engine::Color::FromBytes(0xF2, 0xCC, 0x8F);

  bool isHighlighted() const { return highlighted_; }

  void Awake() override;
  void OnDrop(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 private:
  void highlight_(bool on);

  engine::Ref<engine::Image> image_;
  bool highlighted_ = false;
};

}  // namespace scene
