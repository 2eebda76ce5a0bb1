#include "pn/graphic/SimpleEmitter.h"

#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "pn/graphic/SimpleParticle.h"

namespace PN::Graphic {

namespace {
float randomSign() { return engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f; }
}  // namespace

void SimpleEmitter::Start() { Emit(); }

void SimpleEmitter::Emit() {
  if (!particlePrehab) return;
  for (int i = 0; i < numParticle; ++i) {
    engine::GameObject* copy = particlePrehab.Instantiate(transform());
    if (!copy) return;
    auto* particle = copy->AddComponent<SimpleParticle>();
    // Draw order matters for reproducible runs: sign x, speed x, sign y, speed y.
    const float sx = randomSign();
    const float vx = engine::Random::Range(velMin, velMax);
    const float sy = randomSign();
    const float vy = engine::Random::Range(velMin, velMax);
    particle->vel = engine::Vec3{sx * vx, sy * vy, 0.0f};
    particle->lifeTime = particleLifeTime;
    particle->velAlpha = velAlpha;
    copy->transform()->SetLocalPosition(engine::Vec3::Zero());
    copy->transform()->SetLocalScale(engine::Vec3::One());
    copy->transform()->SetLocalRotationZ(0.0f);
    copy->transform()->SetLocalRotationY(0.0f);
  }
}

void SimpleEmitter::Update() {
  lifeTime -= engine::Time::DeltaTime();
  if (lifeTime < 0.0f) engine::Destroy(gameObject());
}

}  // namespace PN::Graphic
