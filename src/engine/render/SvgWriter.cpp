/*
 * Turns each draw command into one SVG element, in list order, so later shapes paint over earlier
 * ones. Shapes keep their local coordinates, and a transform on each element carries the world
 * placement and the flip of the y axis. FromScene only prepares a list at the wanted size and
 * hands it to FromDrawList, so both refuse the same content.
 */
#include "engine/render/SvgWriter.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// A number with six significant digits, enough for pixel placement.
std::string num(float v) {
  if (v == 0.0f) return "0";  // also -0
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(v));
  return buffer;
}

std::string hexColour(const Color& c) {
  const Color32 b = c.To32();
  // Seven characters and the terminator; alpha is left out and written as fill-opacity instead.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", b.r, b.g, b.b);
  return buffer;
}

}  // namespace

std::optional<std::string> SvgWriter::FromDrawList(const DrawList& list, int width, int height) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\">\n";
  for (const DrawCommand& c : list.commands()) {
    // Clipped shapes are refused as well, and this comes before the alpha test, so even a fully
    // transparent picture rejects the list.
    if (c.kind == DrawCommand::Kind::Sprite || c.kind == DrawCommand::Kind::Text || c.clipped)
      return std::nullopt;
    if (c.color.a <= 0.0f) continue;
    // Local units to SVG's pixels: the world map, then y flipped.
    const Affine& w = c.world;
    std::string shape;
    const float x = c.centre.x - c.size.x / 2, y = c.centre.y - c.size.y / 2;
    switch (c.kind) {
      case DrawCommand::Kind::Circle:
        shape = "<ellipse cx=\"" + num(c.centre.x) + "\" cy=\"" + num(c.centre.y) + "\" rx=\"" +
                num(c.size.x / 2) + "\" ry=\"" + num(c.size.y / 2) + "\"";
        break;
      case DrawCommand::Kind::RoundedRect: {
        // SVG limits rx and ry separately: a 40 × 10 box with radius 8 would get corners 8 wide
        // and 5 high. Limiting it here to 5 keeps them circular.
        const float r = std::fmin(c.radius, std::fmin(c.size.x, c.size.y) / 2);
        shape = "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(c.size.x) +
                "\" height=\"" + num(c.size.y) + "\" rx=\"" + num(r) + "\"";
        break;
      }
      // Any kind not named above is written as a plain rectangle.
      default:
        shape = "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(c.size.x) +
                "\" height=\"" + num(c.size.y) + "\"";
        break;
    }
    out += "  " + shape + " fill=\"" + hexColour(c.color) + "\"";
    if (c.color.a < 1.0f) out += " fill-opacity=\"" + num(c.color.a) + "\"";
    // SVG's y is height minus world y, so b and d change sign and ty is subtracted. With height
    // 100, no rotation or scaling and ty 30, local y 10 gives -10 + 70 = 60, which is 100 - 40.
    out += " transform=\"matrix(" + num(w.a) + " " + num(-w.b) + " " + num(w.c) + " " + num(-w.d) +
           " " + num(w.tx) + " " + num(static_cast<float>(height) - w.ty) + ")\"";
    out += "/>\n";
  }
  out += "</svg>\n";
  return out;
}

std::optional<std::string> SvgWriter::FromScene(Scene& scene, int width, int height) {
  // Laid out for the picture's size, as a screenshot is, and back after.
  const auto fit = [&scene](int w, int h) {
    for (Transform* root : scene.roots())
      if (auto* canvas = root->gameObject()->GetComponent<Canvas>()) canvas->FitToScreen(w, h);
  };
  fit(width, height);
  DrawList list;
  list.Build(scene, width, height);
  // The canvases go back only once the list is built, and before the conversion, so a refused list
  // leaves them restored too.
  fit(Screen::width(), Screen::height());
  return FromDrawList(list, width, height);
}

}  // namespace engine
