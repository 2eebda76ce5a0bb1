// The scene's host of opacity fades: fades run on this singleton so that they outlive the
// component that started them.
#pragma once

#include "pn/scene/SingletonBehaviour.h"

namespace PN::Animation {

class AnimationManager : public PN::Scene::SingletonBehaviour<AnimationManager> {};

}  // namespace PN::Animation
