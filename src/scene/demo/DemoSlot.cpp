/*
 * Lights a slot under a dragged block and takes in the block dropped there. Entering has an effect
 * only while DemoBlock::Dragged() names a block, and leaving or dropping restores the normal
 * colour.
 */
#include "scene/demo/DemoSlot.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "scene/demo/DemoBlock.h"

namespace scene {

void DemoSlot::Awake() {
  image_ = gameObject()->GetComponent<engine::Image>();
  highlight_(false);
}

void DemoSlot::highlight_(bool on) {
  highlighted_ = on;
  if (image_) image_->color = on ? hoverColor : normalColor;
}

void DemoSlot::OnPointerEnter(engine::PointerEventData&) {
  if (DemoBlock::Dragged()) highlight_(true);
}

void DemoSlot::OnPointerExit(engine::PointerEventData&) { highlight_(false); }

void DemoSlot::OnDrop(engine::PointerEventData& e) {
  highlight_(false);
  engine::GameObject* dragged = e.pointerDrag.Get();
  // A drop of nothing, or of an object without a DemoBlock, only clears the highlight.
  if (auto* block = dragged ? dragged->GetComponent<DemoBlock>() : nullptr)
    block->PlaceIn(transform());
}

}  // namespace scene
