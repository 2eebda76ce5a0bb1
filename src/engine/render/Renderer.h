// Draws the scene with an SDL_Renderer (a window's, or a software renderer
// on a surface): builds the frame's draw list, clears to the background and
// draws every command with SDL_RenderGeometry, then the immediate-mode GUI.
// Keeps the last drawn list so a front end can skip presenting still frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ShapeMesher.h"
#include "engine/render/ShapeTextures.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Color;

namespace engine {

class Scene;

class Renderer {
 public:
  // Draws into `renderer`, which must outlive this object.
  explicit Renderer(SDL_Renderer* renderer, std::size_t text_cache_capacity = 512);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Color background = Color::Black();
  // Render colours and opacity into text and shape textures instead of
  // modulating them per vertex: on by default for software renderers, whose
  // unmodulated blits are several times faster. Off, a colour change or a
  // fade reuses the same textures.
  bool bakeColors = false;

  // Clears, draws the scene and the GUI overlays. Does not present.
  void Draw(Scene& scene);
  // Whether the scene would draw differently from the last Draw (always true
  // before the first one, and after the output size changed).
  bool Changed(Scene& scene);
  // Draws a prepared list (clears first).
  void Render(const DrawList& list);

  const DrawList& lastDrawn() const { return drawn_; }

  // A text the last Render drew wider than its box even after shrinking to
  // fit, or with more lines than its box is tall (pixels; the box grows by
  // the outline on each side).
  struct TextOverflow {
    std::string text;
    int width, height, boxWidth, boxHeight;
  };
  const std::vector<TextOverflow>& lastOverflows() const { return overflows_; }
  // Text textures made since this renderer was created.
  std::size_t textTexturesCreated() const { return texts_.texturesCreated(); }
  std::size_t textTexturesCached() const { return texts_.size(); }
  SDL_Renderer* sdlRenderer() const { return renderer_; }

 private:
  void build_(Scene& scene, DrawList& list);
  void flush_();
  bool coversOutput_(const DrawList& list) const;
  bool applyClip_(const DrawCommand& cmd);
  void drawRect_(const Affine& to_output, const DrawCommand& cmd);
  void drawRounded_(const Affine& to_output, const DrawCommand& cmd);
  void drawEllipse_(const Affine& to_output, const DrawCommand& cmd);
  void fillOpaque_(const SDL_Rect* rects, int count, Color color);
  Color32 maskColor_(Color c) const;
  SDL_Color maskTint_(Color c) const;
  void drawSprite_(const DrawCommand& cmd, std::string_view name);
  void drawText_(const DrawCommand& cmd, std::string_view text);
  // `pixels` (may be null) is the texture's CPU copy, for filtered drawing.
  void drawTexture_(SDL_Texture* texture, SDL_Surface* pixels, const Affine& to_output,
                    const Vec2 (&corners)[4], Color color, int texture_w = 0, int texture_h = 0);
  bool drawResampled_(SDL_Surface* pixels, const Affine& to_output, const Vec2 (&corners)[4],
                      Color color);
  void drawQuads_(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  FontLibrary fonts_;
  TextCache texts_;
  SpriteCache sprites_;
  ShapeTextures shapeTextures_;
  ShapeMesher shapes_;  // untextured geometry waiting for one draw call
  ShapeMesher quad_;    // one textured quad
  DrawList drawn_, next_;
  std::vector<TextOverflow> overflows_;
  bool hasDrawn_ = false;
  bool software_ = false;                 // SDL's software renderer: no texture filtering
  std::vector<std::uint32_t> resampled_;  // reused pixels of a filtered quad
  int width_ = 0, height_ = 0;            // output pixels of the frame being drawn
  int drawnWidth_ = -1, drawnHeight_ = -1;
  bool clipOn_ = false;
  SDL_Rect clipRect_{};
};

}  // namespace engine
