// The game's particle emitter: sends particles made from a template flying into the four
// diagonal quarters at random speeds, then removes itself with them after a fixed life. It is the
// library's emitter with the game's defaults, and its particles are the game's SimpleParticle.
#pragma once

#include "pn/graphic/SimpleEmitter.h"

class SimpleEmitter : public PN::Graphic::SimpleEmitter {
 public:
  SimpleEmitter() {
    numParticle = 1;
    velMax = 100.0f;
  }

 protected:
  PN::Graphic::SimpleParticle* addParticle_(engine::GameObject* copy) override;
};
