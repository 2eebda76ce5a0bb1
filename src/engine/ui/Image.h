// A filled rectangle, rounded rectangle, circle or picture the size of its
// RectTransform.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Shape { Rect, Rounded, Circle, Sprite };

  Image() = default;
  Image(Color c, Shape s = Shape::Rect, float radius = 0) : shape(s), cornerRadius(radius) {
    color = c;
  }

  Shape shape = Shape::Rect;
  float cornerRadius = 0;  // local units, for Rounded
  // For Sprite: an image file under the asset root (PNG), tinted by color.
  std::string sprite;
  bool preserveAspect = true;
};

}  // namespace engine
