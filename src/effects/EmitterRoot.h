// The scene object under which the board keeps its effect objects, so that an effect outlives
// the block that started it.
#pragma once

#include "pn/scene/SingletonBehaviour.h"

class EmitterRoot : public PN::Scene::SingletonBehaviour<EmitterRoot> {};
