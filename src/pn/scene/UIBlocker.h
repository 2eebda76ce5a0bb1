// An invisible overlay that lies exactly over a target element (same parent,
// size, scale, rotation and position, copied every frame) and, when its block
// is on, swallows the pointer hits over it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace PN::Scene {

class UIBlocker : public engine::Component {
 public:
  // Covers `rt`: the blocker becomes its sibling, keeping its own world placement
  // until the next frame update copies the target's.
  void SetTarget(engine::RectTransform* rt);
  engine::RectTransform* Target() const { return target.Get(); }

  // Whether the blocker's image takes pointer hits.
  bool EnableBlock() const;
  void SetEnableBlock(bool block);

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> target;
  engine::Ref<engine::RectTransform> rect_;
  engine::Ref<engine::Image> image_;
};

}  // namespace PN::Scene
