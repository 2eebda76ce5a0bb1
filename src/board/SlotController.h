// A place that holds at most one block and accepts a dragged block: the
// common base of the board cells, the keep slot, the stock slot and the
// dustbin slot. Highlights itself while a dragged block hovers over it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"

class BlockController;

class SlotController : public engine::Component,
                       public engine::IDropHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
 public:
  // Time (game seconds) at which any slot last accepted a drop.
  static inline float lastDroppedTime = 0;

  // Scene setting: the colour while a dragged block hovers.
  engine::Color colorMouseOver{0.75f, 0.93f, 0.90f, 1.0f};

  int X() const { return x_; }
  int Y() const { return y_; }
  void SetIndex(int x, int y) {
    x_ = x;
    y_ = y;
  }
  // The block this slot holds (the child that has a BlockController, whatever it is named),
  // or nullptr.
  BlockController* block() const;
  void SetColorNormal();
  // The slot's colour while a dragged block hovers over it.
  void SetHoverColor();
  engine::Color colorNormal() const { return colorNormal_; }

  void Awake() override;
  void OnDrop(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 protected:
  // Moves the dragged block into this slot when the slot is empty; true when accepted.
  bool baseDrop_();

 private:
  int x_ = -1;
  int y_ = -1;
  engine::Color colorNormal_ = engine::Color::White();
  engine::Ref<engine::Image> image_;
};
