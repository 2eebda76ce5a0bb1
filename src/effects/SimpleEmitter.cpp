/*
 * Gives an emitted copy the game's SimpleParticle, returned as the library's base type.
 */
#include "effects/SimpleEmitter.h"

#include "effects/SimpleParticle.h"
#include "engine/scene/GameObject.h"

PN::Graphic::SimpleParticle* SimpleEmitter::addParticle_(engine::GameObject* copy) {
  return copy->AddComponent<SimpleParticle>();
}
