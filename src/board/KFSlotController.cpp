/*
 * Holds the index -1, -1, outside the board's cells; a drop refills the stock and requests a save
 * only if the slot is empty during a drag.
 */
#include "board/KFSlotController.h"

#include "board/BlockController.h"
#include "board/MainFieldController.h"
#include "board/StockFieldController.h"

void KFSlotController::Awake() {
  SlotController::Awake();
  SetIndex(-1, -1);
}

void KFSlotController::OnDrop(engine::PointerEventData&) {
  if (!block() && BlockController::blockBeginDragged) {
    if (auto* stock = StockFieldController::Instance()) stock->FillStocks();
    if (auto* board = MainFieldController::Instance()) board->events.stepToSave.Raise();
  }
  baseDrop_();
}
