// Sends a handful of particles made from a template flying into the four diagonal quarters at
// random speeds, then removes itself with them after a fixed life.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace PN::Graphic {

class SimpleParticle;

class SimpleEmitter : public engine::Component {
 public:
  engine::Template particlePrehab;  // what each particle is made from
  float lifeTime = 3.0f;            // seconds until the emitter and its particles go
  float particleLifeTime = 3.0f;    // seconds
  int numParticle = 8;
  float velMax = 200.0f;  // range of each velocity component, units per second
  float velMin = 50.0f;
  float velAlpha = -1.0f;  // each particle's opacity change per second

  // One emission; the emitter runs it by itself before its first frame.
  virtual void Emit();

  void Start() override;
  void Update() override;

 protected:
  // A copy of the particle template under this emitter, at its origin, unrotated, carrying a
  // particle; nullptr without a template.
  SimpleParticle* createParticle_();
  // Adds the particle component to a fresh copy (the game's emitters add their own kind).
  virtual SimpleParticle* addParticle_(engine::GameObject* copy);
};

}  // namespace PN::Graphic
