#include "pn/graphic/SimpleEmitter.h"

#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "pn/animation/ReducedMotion.h"
#include "pn/graphic/SimpleParticle.h"

namespace PN::Graphic {

namespace {
float randomSign() { return engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f; }
}  // namespace

void SimpleEmitter::Start() { Emit(); }

SimpleParticle* SimpleEmitter::addParticle_(engine::GameObject* copy) {
  return copy->AddComponent<SimpleParticle>();
}

SimpleParticle* SimpleEmitter::createParticle_() {
  if (!particlePrehab) return nullptr;
  engine::GameObject* copy = particlePrehab.Instantiate(transform());
  if (!copy) return nullptr;
  engine::Transform* t = copy->transform();
  t->SetLocalPosition(engine::Vec3::Zero());
  t->SetLocalRotationZ(0.0f);
  t->SetLocalRotationY(0.0f);
  return addParticle_(copy);
}

void SimpleEmitter::Emit() {
  // With motion reduced no particle is made, but the same numbers are drawn,
  // so the game's own draws that follow stay the same.
  const bool reduced = Animation::ReducedMotion::IsOn();
  for (int i = 0; i < numParticle; ++i) {
    SimpleParticle* particle = nullptr;
    if (!reduced) {
      particle = createParticle_();
      if (!particle) return;
    } else if (!particlePrehab) {
      return;
    }
    // Draw order matters for reproducible runs: sign x, speed x, sign y, speed y.
    const float sx = randomSign();
    const float vx = engine::Random::Range(velMin, velMax);
    const float sy = randomSign();
    const float vy = engine::Random::Range(velMin, velMax);
    if (!particle) continue;
    particle->vel = engine::Vec3{sx * vx, sy * vy, 0.0f};
    particle->lifeTime = particleLifeTime;
    particle->velAlpha = velAlpha;
    particle->transform()->SetLocalScale(engine::Vec3::One());
  }
}

void SimpleEmitter::Update() {
  lifeTime -= engine::Time::DeltaTime();
  if (lifeTime < 0.0f) engine::Destroy(gameObject());
}

}  // namespace PN::Graphic
