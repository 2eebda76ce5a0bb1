/*
 * Whether a slot is full is read from the scene tree and not kept in a field: it is full while
 * block() finds a live child with a BlockController. The drop and hover-enter handlers take the
 * dragged block from BlockController::blockBeginDragged and act only when the slot is empty. An
 * accepted drop reparents that block and asks the board for a check.
 */
#include "board/SlotController.h"

#include "board/BlockController.h"
#include "board/MainFieldController.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

BlockController* SlotController::block() const {
  for (engine::Transform* child : transform()->children()) {
    engine::GameObject* o = child->gameObject();
    // A block waiting for destruction is still a child, so it is passed over and the slot already
    // counts as empty.
    if (o->isPendingDestroy()) continue;
    if (auto* b = o->GetComponent<BlockController>()) return b;
  }
  return nullptr;
}

void SlotController::Awake() {
  image_ = gameObject()->GetComponent<engine::Image>();
  if (image_) colorNormal_ = image_->color;
}

void SlotController::SetColorNormal() {
  if (image_) image_->color = colorNormal_;
}

void SlotController::SetHoverColor() {
  if (image_) image_->color = colorMouseOver;
}

bool SlotController::baseDrop_() {
  BlockController* dragged = BlockController::blockBeginDragged.Get();
  if (block() || !dragged) return false;
  dragged->transform()->SetParent(transform(), true);
  dragged->transform()->SetLocalPosition({0, 0, 0});
  if (auto* board = MainFieldController::Instance()) board->RequestCheck();
  lastDroppedTime = engine::Time::time();
  return true;
}

void SlotController::OnDrop(engine::PointerEventData&) { baseDrop_(); }

void SlotController::OnPointerEnter(engine::PointerEventData&) {
  BlockController* dragged = BlockController::blockBeginDragged.Get();
  if (block() || !dragged) return;
  SetHoverColor();
  if (auto* board = MainFieldController::Instance()) {
    board->ClearDividableColor();
    board->ChangeColorDividable(dragged->number, X(), Y());
  }
}

void SlotController::OnPointerExit(engine::PointerEventData&) {
  // Restored before the test below, so a slot that has just accepted a block does not keep the
  // hover colour.
  SetColorNormal();
  if (block() || !BlockController::blockBeginDragged) return;
  if (auto* board = MainFieldController::Instance()) board->ClearDividableColor();
}
