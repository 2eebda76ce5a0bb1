// The keep field: one slot in which the player parks a block for later.
// Its save value is the kept block's number, 0 when empty.
#pragma once

#include "engine/ui/CanvasGroup.h"
#include "pn/scene/SingletonBehaviour.h"

class SlotController;

class KeepFieldController : public PN::Scene::SingletonBehaviour<KeepFieldController> {
 public:
  SlotController* slot() const { return slot_.Get(); }
  // Whether the keep field and its block receive pointer events (tutorial).
  void RequestSlotDragable(bool enable);
  // Destroys the kept block, if any (a new game).
  void ResetParams();
  int GetSaveData() const;
  void SetSaveData(int number);

  void Awake() override;
  void Start() override;

 private:
  void findSlot_();
  engine::Ref<SlotController> slot_;
  engine::Ref<engine::CanvasGroup> group_;
};
