/*
 * Launches a ring of number labels and turns it. Emit makes the particles and uses each one's
 * place on the ring as the direction and size of its start velocity; they then move by themselves
 * while Update ages the emitter and rotates its transform. The count and the number must be set
 * before Emit.
 */
#include "effects/DividedNumberEmitter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/SimpleParticle.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "pn/animation/ReducedMotion.h"

engine::Vec3 DividedNumberEmitter::BirthEmitPos(int n, int i) const {
  constexpr float cTwoPi = 6.2831855f;
  constexpr float cHalfPi = 1.5707964f;
  // With n = 4, i = 0 gives 90 degrees, straight up, and i = 1 gives 180 degrees, to the left. n
  // must not be 0; Emit returns early for that.
  const float angle = cTwoPi / static_cast<float>(n) * static_cast<float>(i) + cHalfPi;
  const float radius =
      n <= cMaxEvenRing ? birthSize : engine::Random::Range(birthSize * 0.5f, birthSize * 2.0f);
  return {radius * std::cos(angle), radius * std::sin(angle), 0.0f};
}

void DividedNumberEmitter::Emit() {
  if (numParticle <= 0) return;
  // Bigger rings get smaller labels: 4 particles are drawn at 0.5, and from 9 on, where 1/3 falls
  // below cMinScale, the size stays at 0.35.
  const float scale = std::max(cMinScale, 1.0f / std::sqrt(static_cast<float>(numParticle)));
  const std::string shown = std::to_string(number);
  if (PN::Animation::ReducedMotion::IsOn()) {
    // No particles, but the ring's random radii are drawn as they would be.
    if (particlePrehab)
      for (int i = 0; i < numParticle; ++i) BirthEmitPos(numParticle, i);
    return;
  }
  for (int i = 0; i < numParticle; ++i) {
    PN::Graphic::SimpleParticle* particle = createParticle_();
    if (!particle) return;
    particle->vel = BirthEmitPos(numParticle, i) * cSpeedFactor;
    particle->damping = cDamping;
    particle->lifeTime = particleLifeTime;
    particle->velAlpha = velAlpha;
    particle->transform()->SetLocalScale(scale);
    if (auto* label = particle->gameObject()->GetComponentInChildren<engine::Text>())
      label->text = shown;
  }
}

void DividedNumberEmitter::Update() {
  const float dt = engine::Time::DeltaTime();
  lifeTime -= dt;
  if (lifeTime < 0.0f) engine::Destroy(gameObject());
  rotateY += velRotateY * dt;
  transform()->SetLocalRotationY(rotateY);
}
