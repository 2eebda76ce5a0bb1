// A board cell: counts the blocks placed on the board, asks the stock for the
// next block, and scores the placement.
#pragma once

#include <cstdint>

#include "board/SlotController.h"

class MFSlotController : public SlotController {
 public:
  // Blocks placed on the board in the current game.
  static inline std::int32_t sDropCounter = 0;
  static std::int32_t GetDropCounter() { return sDropCounter; }
  static void SetDropCounter(std::int32_t count) { sDropCounter = count; }
  static void ClearDropCounter() { sDropCounter = 0; }

  void OnDrop(engine::PointerEventData& e) override;
};
