// The scene's particle factory object: a singleton with no behaviour of its own.
#pragma once

#include "pn/scene/SingletonBehaviour.h"

namespace PN::Graphic {

class SimpleParticleFactory : public PN::Scene::SingletonBehaviour<SimpleParticleFactory> {};

}  // namespace PN::Graphic
