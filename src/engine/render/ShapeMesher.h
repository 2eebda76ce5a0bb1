// Turns rectangles, rounded rectangles, ellipses and textured quads into
// SDL_RenderGeometry triangles in output pixels. Shapes that are not
// pixel-aligned rectangles get a one-pixel feathered alpha ring on their
// outer edge, so edges are smooth at any position, scale or rotation.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Affine.h"

namespace engine {

class ShapeMesher {
 public:
  // Maps local units to output pixels (y down): the flip of the world's y-up
  // pixels composed with an object's world matrix.
  static Affine ToOutput(const Affine& world, int output_height);
  // True when the map neither rotates nor mirrors x, so rectangles stay upright.
  static bool IsUpright(const Affine& to_output);

  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  bool empty() const { return indices_.empty(); }
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

  // The local rectangle around `centre`; upright ones are snapped to whole pixels.
  void AddRect(const Affine& to_output, Vec2 centre, Vec2 size, SDL_Color color);
  void AddRoundedRect(const Affine& to_output, Vec2 centre, Vec2 size, float radius,
                      SDL_Color color);
  void AddEllipse(const Affine& to_output, Vec2 centre, Vec2 size, SDL_Color color);
  // A convex outline in output pixels, filled and feathered.
  void AddConvex(const std::vector<Vec2>& outline, SDL_Color color);
  // A textured quad: local corners top-left, top-right, bottom-right, bottom-left.
  // Upright quads land on whole pixels, and at exactly texture_w × texture_h
  // pixels when they are within a pixel or two of it, so text stays 1:1.
  void AddTexturedQuad(const Affine& to_output, const Vec2 (&corners)[4], SDL_Color color,
                       int texture_w = 0, int texture_h = 0);
  // An upright textured rectangle in output pixels showing the texture part uv0..uv1.
  void AddTexturedRect(float x, float y, float w, float h, Vec2 uv0, Vec2 uv1, SDL_Color color);

  // Half the width of the feathered edge, in pixels each side of the true
  // edge. 0.5 gives a one-pixel ramp; SDL's software rasteriser works to half
  // a pixel and loses parts of so thin a ring, so it draws with a wider one.
  void SetFeather(float half_width) { feather_ = half_width; }

  // Segments for a quarter circle of this radius in pixels.
  static int QuarterSegments(float radius_px);

 private:
  void addQuad_(const Vec2 (&p)[4], SDL_Color color, const Vec2 (&uv)[4]);

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  float feather_ = 0.5f;
  std::vector<Vec2> outline_;  // reused scratch
  std::vector<Vec2> offsets_;
  std::vector<std::array<int, 3>> strip_;
};

}  // namespace engine
