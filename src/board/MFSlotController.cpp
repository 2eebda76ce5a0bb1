/*
 * Accepts a drop only on an empty cell during a drag. The save step is raised last, after the drop
 * counter, the drag lock and the score have changed, so listeners find the move's new values.
 */
#include "board/MFSlotController.h"

#include "board/BlockController.h"
#include "board/MainFieldController.h"
#include "board/StockFieldController.h"
#include "board/rules/BoardGrid.h"

void MFSlotController::OnDrop(engine::PointerEventData&) {
  BlockController* dragged = BlockController::blockBeginDragged.Get();
  if (block() || !dragged) return;
  ++sDropCounter;
  if (auto* stock = StockFieldController::Instance()) stock->FillStocks();
  baseDrop_();
  dragged->RequestDragable(false);
  if (auto* board = MainFieldController::Instance())
    board->SetScore(
        BoardGrid::AddScore(board->Score(), BoardGrid::PlacementScore(dragged->number)));
  if (auto* board = MainFieldController::Instance()) board->events.stepToSave.Raise();
}
