// The demo's draggable block: follows the pointer while dragged, lands in the
// slot it is dropped on, and goes back to where it came from otherwise.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

namespace scene {

class DemoBlock : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
 public:
  // Where the block goes while dragged, so it draws over everything.
  engine::Ref<engine::GameObject> dragLayer;

  // Sets the block down in `holder`, centred.
  void PlaceIn(engine::Transform* holder);
  // The object holding the block (its parent while not dragged).
  engine::GameObject* holder() const;
  bool isDragging() const { return dragging_; }
  // The block being dragged right now, or nullptr.
  static DemoBlock* Dragged();

  void Awake() override;
  void OnDestroy() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  engine::Ref<engine::CanvasGroup> group_;
  engine::Ref<engine::GameObject> home_;  // holder when the drag began
  engine::Vec2 grabOffset_{};             // block centre minus pointer, screen pixels
  bool dragging_ = false;
  bool dropped_ = false;
  static inline DemoBlock* dragged_ = nullptr;
};

}  // namespace scene
