/*
 * Looks after the one slot for a parked block and turns its content into a number for saving and
 * back. The slot is searched for once and then remembered, and without one the field acts as
 * empty.
 */
#include "board/KeepFieldController.h"

#include "board/BlockController.h"
#include "board/SlotController.h"
#include "board/StockFieldController.h"
#include "engine/scene/Scene.h"

void KeepFieldController::Awake() {
  SingletonBehaviour::Awake();
  group_ = gameObject()->GetComponent<engine::CanvasGroup>();
  findSlot_();  // early, so the slot can be pointed at before the first frame
}

void KeepFieldController::Start() { findSlot_(); }

void KeepFieldController::findSlot_() {
  if (!slot_) slot_ = gameObject()->GetComponentInChildren<SlotController>(true);
}

void KeepFieldController::RequestSlotDragable(bool enable) {
  if (group_) group_->blocksRaycasts = enable;
}

void KeepFieldController::ResetParams() {
  findSlot_();
  if (!slot_) return;
  if (BlockController* b = slot_->block()) engine::Destroy(b->gameObject());
}

int KeepFieldController::GetSaveData() const {
  const BlockController* b = slot_ ? slot_->block() : nullptr;
  return b ? b->number : 0;
}

void KeepFieldController::SetSaveData(int number) {
  // The old block goes first, so that a saved 0 leaves the slot empty and any other number finds
  // it free.
  ResetParams();
  if (number == 0 || !slot_) return;
  auto* stock = StockFieldController::Instance();
  if (!stock) return;
  stock->CreateBlockIn(slot_->transform(), number);
}
