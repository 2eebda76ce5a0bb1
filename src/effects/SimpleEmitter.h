// The game's particle emitter: sends particles made from a template flying into the four
// diagonal quarters at random speeds, then removes itself with them after a fixed life.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

class SimpleParticle;

class SimpleEmitter : public engine::Component {
 public:
  engine::Template particlePrehab;  // what each particle is made from
  float lifeTime = 3.0f;            // seconds until the emitter and its particles go
  float particleLifeTime = 3.0f;    // seconds
  int numParticle = 1;
  float velMax = 100.0f;  // range of each velocity component, units per second
  float velMin = 50.0f;
  float velAlpha = -1.0f;  // each particle's opacity change per second

  // One emission. SimpleEmitter runs it by itself before its first frame.
  virtual void Emit();

  void Start() override;
  void Update() override;

 protected:
  // A copy of the particle template under this emitter, at its origin, unrotated, with a
  // SimpleParticle; nullptr without a template.
  SimpleParticle* createParticle_();
};
