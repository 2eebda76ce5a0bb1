// One flying UI particle of the game's effects: moves by its velocity, slows by a damping factor
// every frame, fades at a fixed rate and removes itself at the end of its life. It behaves as the
// library's particle does.
#pragma once

#include "pn/graphic/SimpleParticle.h"

class SimpleParticle : public PN::Graphic::SimpleParticle {};
