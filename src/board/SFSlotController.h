// The stock slot, where the current block waits to be dragged.
#pragma once

#include "board/SlotController.h"

class SFSlotController : public SlotController {
 public:
  void Awake() override {
    SlotController::Awake();
    SetIndex(-1, -1);
  }
};
