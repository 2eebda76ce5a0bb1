// The keep slot: parking a block there brings the stock's next block.
#pragma once

#include "board/SlotController.h"

class KFSlotController : public SlotController {
 public:
  void Awake() override;
  void OnDrop(engine::PointerEventData& e) override;
};
