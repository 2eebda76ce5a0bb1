// Base of everything drawn on a canvas: a colour and whether the pointer can
// hit it. Graphics that draw nothing (hit areas) report Draws() false.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether pointer raycasts can hit this graphic.
  bool raycastTarget = true;

  virtual bool Draws() const { return true; }
};

}  // namespace engine
