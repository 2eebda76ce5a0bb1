// Clips the drawing and the pointer hits of a subtree to this object's
// rectangle (the viewport of a scroll view).
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
