/*
 * Moves and fades one particle each frame, writing its local position and its canvas group's
 * alpha, until its life runs out.
 */
#include "effects/SimpleParticle.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

void SimpleParticle::Awake() {
  // Update writes pos over the local position, so the flight starts at the parent's origin.
  pos = engine::Vec3::Zero();
  group = GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
}

void SimpleParticle::Update() {
  const float dt = engine::Time::DeltaTime();
  lifeTime -= dt;
  if (lifeTime < 0.0f) {
    engine::Destroy(gameObject());
    return;
  }
  vel *= damping;  // once per frame, not per second
  pos += vel * dt;
  transform()->SetLocalPosition(pos);
  if (group) group->alpha = std::clamp(group->alpha + velAlpha * dt, 0.0f, 1.0f);
}
