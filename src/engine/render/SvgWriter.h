// Writes a frame's draw list as an SVG document: rectangles, rounded
// rectangles and circles become SVG shapes with the same colour, opacity,
// placement and order, so a scene made of shapes (the game's icon) scales to
// any size. Pictures and texts have no SVG form here: a list with any is
// refused.
#pragma once

#include <optional>
#include <string>

namespace engine {

class DrawList;
class Scene;

class SvgWriter {
 public:
  SvgWriter() = delete;

  // The SVG of `list`, drawn on a width × height canvas (screen pixels; the
  // list's y axis points up, SVG's down). nullopt when the list holds a
  // picture or a text.
  static std::optional<std::string> FromDrawList(const DrawList& list, int width, int height);
  // Lays `scene`'s canvases out for width × height and writes its shapes.
  static std::optional<std::string> FromScene(Scene& scene, int width, int height);
};

}  // namespace engine
