// One flying UI particle: moves by its velocity, slows by a damping factor every frame, fades at
// a fixed rate and removes itself at the end of its life.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

namespace PN::Graphic {

class SimpleParticle : public engine::Component {
 public:
  float lifeTime = 3.0f;  // seconds left
  engine::Vec3 vel{};     // units per second
  float damping = 1.0f;   // factor applied to vel once per frame
  float velAlpha = 0.0f;  // opacity change per second

  void SetPos(const engine::Vec3& p) { pos = p; }
  const engine::Vec3& Pos() const { return pos; }
  engine::CanvasGroup* Group() const { return group.Get(); }

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::CanvasGroup> group;  // the particle's own, added when missing
  engine::Vec3 pos{};                      // local position
  engine::Transform* cachedTransform = nullptr;
};

}  // namespace PN::Graphic
