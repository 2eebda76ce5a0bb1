/*
 * Moves a block between holder objects by dragging. OnBeginDrag remembers the parent as home and
 * lifts the block into dragLayer, OnDrag follows the pointer, and OnEndDrag sends the block home
 * unless DemoSlot::OnDrop has already called PlaceIn. The static dragged_ lets slots ask whether a
 * drag is under way.
 */
#include "scene/demo/DemoBlock.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace scene {

void DemoBlock::Awake() {
  group_ = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!group_) group_ = gameObject()->AddComponent<engine::CanvasGroup>();
}

void DemoBlock::OnDestroy() {
  // Cleared only by the block it points to, so destroying another block leaves a running drag
  // alone.
  if (dragged_ == this) dragged_ = nullptr;
}

DemoBlock* DemoBlock::Dragged() { return dragged_; }

engine::GameObject* DemoBlock::holder() const {
  if (dragging_) return home_.Get();
  engine::Transform* parent = transform()->parent();
  return parent ? parent->gameObject() : nullptr;
}

void DemoBlock::PlaceIn(engine::Transform* holder) {
  transform()->SetParent(holder, false);
  transform()->SetLocalPosition({0, 0, 0});
  dropped_ = true;
}

void DemoBlock::OnBeginDrag(engine::PointerEventData& e) {
  engine::Transform* parent = transform()->parent();
  home_ = parent ? parent->gameObject() : nullptr;
  dropped_ = false;
  dragging_ = true;
  dragged_ = this;
  // A centre at (500, 900) pressed at (480, 890) gives (20, 10); OnDrag adds it back, so the block
  // does not jump to the pointer.
  grabOffset_ = transform()->position().XY() - e.pressPosition;
  // Let the pointer reach the slots under the block.
  group_->blocksRaycasts = false;
  if (dragLayer) transform()->SetParent(dragLayer->transform(), true);
  transform()->SetAsLastSibling();
}

void DemoBlock::OnDrag(engine::PointerEventData& e) {
  transform()->SetPosition(engine::Vec3(e.position + grabOffset_));
}

void DemoBlock::OnEndDrag(engine::PointerEventData&) {
  dragging_ = false;
  if (dragged_ == this) dragged_ = nullptr;
  group_->blocksRaycasts = true;
  // A slot's drop handler runs first and sets the block down.
  if (!dropped_ && home_) PlaceIn(home_->transform());
  dropped_ = false;
}

}  // namespace scene
