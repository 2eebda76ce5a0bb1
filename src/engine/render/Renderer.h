// Draws the scene with an SDL_Renderer (a window's, or a software renderer
// on a surface): builds the frame's draw list, clears to the background and
// draws every command with SDL_RenderGeometry, then the immediate-mode GUI.
// Keeps the last drawn list so a front end can skip presenting still frames,
// and, on an output that keeps its pixels, repaints only the box that changed.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ShapeMesher.h"
#include "engine/render/ShapeTextures.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"

namespace engine {

class Scene;
class TexturePixels;

class Renderer {
 public:
  // Draws into `renderer`, which must outlive this object. The text textures
  // keep to `text_cache_bytes` of pixels.
  explicit Renderer(SDL_Renderer* renderer,
                    std::size_t text_cache_bytes = TextCache::cDefaultBudgetBytes);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Color background = Color::Black();
  // Render colours and opacity into text and shape textures instead of
  // modulating them per vertex: on by default for software renderers, whose
  // unmodulated blits are several times faster. Off, a colour change or a
  // fade reuses the same textures.
  bool bakeColors = false;
  // Repaint only the pixels a frame changes. Only for an output that keeps
  // what was drawn into it from one frame to the next (a software renderer's
  // surface or window surface), not a GPU's swapped back buffers.
  bool partialRedraw = false;

  // Draws the scene and the GUI overlays: the whole output, or with
  // partialRedraw only the box of what changed since the last Draw. Does not
  // present.
  void Draw(Scene& scene);
  // Whether the scene would draw differently from the last Draw (always true
  // before the first one, and after the output size changed). Also true once
  // when a still frame follows an animation, so that labels drawn scaled from
  // a step size while they moved are drawn again at their own size.
  bool Changed(Scene& scene);
  // The surface a software renderer made with SDL_CreateSoftwareRenderer
  // draws into, so that boxes are filled straight into its pixels (a
  // window's surface is found by itself). Optional.
  void SetTargetSurface(SDL_Surface* surface) { targetSurface_ = surface; }
  // Draw when Changed would say so, building the frame's list once; whether it drew.
  bool DrawIfChanged(Scene& scene);
  // The next Draw repaints the whole output (its pixels were lost or exposed).
  void Invalidate() { invalid_ = true; }

  // The output boxes the last Draw painted (a few, apart): the whole output
  // after a full repaint, none when nothing had changed.
  const std::vector<SDL_Rect>& damage() const { return damage_; }
  bool damageIsWholeOutput() const { return damageWhole_; }

  const DrawList& lastDrawn() const { return drawn_; }

  // Text is rendered at its exact pixel size while it stands still, and at
  // this step size (the next of a few fixed sizes, about 12 % apart, and
  // scaled down when drawn) while its size on screen keeps changing, so an
  // animated label makes a handful of textures instead of one per size.
  static int AnimatedTextSize(int pixel_size);
  // Draws of a label at one size after which it counts as still again.
  static constexpr int cSettleDraws = 20;

  // A text the last Draw drew wider than its box even after shrinking to
  // fit, or with more lines than its box is tall (pixels; the box grows by
  // the outline on each side).
  struct TextOverflow {
    std::string text;
    int width, height, boxWidth, boxHeight;
  };
  const std::vector<TextOverflow>& lastOverflows() const { return overflows_; }
  // Text textures made since this renderer was created, and those held now.
  std::size_t textTexturesCreated() const { return texts_.texturesCreated(); }
  std::size_t textTexturesCached() const { return texts_.size(); }
  // Pixel bytes held by the text and shape textures.
  std::size_t textTextureBytes() const { return texts_.bytes(); }
  std::size_t shapeTextureBytes() const { return shapeTextures_.bytes(); }
  std::size_t shapeTexturesCreated() const { return shapeTextures_.texturesCreated(); }
  SDL_Renderer* sdlRenderer() const { return renderer_; }

 private:
  // A text command's rendering and place, worked out before anything draws.
  struct TextPlace {
    TextCache::Request request;
    const TextCache::Rendered* rendered = nullptr;
    float k = 1;                                     // texture pixels per local unit
    float left = 0, top = 0, width = 0, height = 0;  // the texture's box, local units
    Color vertexColor;
    bool ownSize = true;  // rendered at the size it shows at, not a step size
  };
  // What one command of a list covers, for telling which pixels a frame changes.
  struct Placed {
    SDL_Rect bounds{};    // output pixels it may touch; empty when none
    SDL_Rect solid[2]{};  // boxes it paints opaquely (an opaque shape's), or empty
    SDL_Rect core{};      // the box it fills with its one colour (a shape's), or empty
    const TextCache::Rendered* texture = nullptr;  // a text's texture
    int textSize = 0;                              // the pixel size it was rendered at
    int text = -1;                                 // its TextPlace
  };
  // One label followed from draw to draw.
  struct Label {
    int size = 0;            // exact pixel size at the last draw
    int changes = 0;         // size changes since it last stood still
    int still = 0;           // draws at the same size in a row
    std::uint64_t seen = 0;  // the draw it was last seen in
  };

  void build_(Scene& scene, DrawList& list);
  bool changed_();
  void drawNext_();
  void draw_(const DrawList& list);
  void place_(const DrawList& list);
  void collectDamage_(const DrawList& list);
  void addDamage_(SDL_Rect box);
  void addRing_(const SDL_Rect& outer, SDL_Rect inner);
  static bool sameFill_(const DrawCommand& a, const DrawCommand& b);
  std::size_t firstVisible_(const SDL_Rect& box) const;
  void paint_(const DrawList& list, const SDL_Rect& box);
  int labelSize_(const void* source, int exact);
  void solidBoxes_(const Affine& to_output, const DrawCommand& cmd, Placed& p) const;
  bool sameCommand_(const DrawList& a, std::size_t i, const DrawList& b, std::size_t j) const;
  bool coversOutput_(const DrawList& list) const;
  SDL_Rect clipPixels_(const DrawCommand& cmd) const;
  bool applyClip_(const DrawCommand& cmd);
  void flush_();
  void drawRect_(const Affine& to_output, const DrawCommand& cmd);
  void drawRounded_(const Affine& to_output, const DrawCommand& cmd);
  void drawEllipse_(const Affine& to_output, const DrawCommand& cmd);
  void fillBoxes_(const SDL_Rect* rects, int count, Color color);
  Color32 maskColor_(Color c) const;
  SDL_Color maskTint_(Color c) const;
  void drawSprite_(const DrawCommand& cmd, std::string_view name);
  bool placeText_(const DrawCommand& cmd, std::string_view text, TextPlace& place);
  void drawText_(const DrawCommand& cmd, const TextPlace& place);
  // `readable`: the texture's pixels can be read for filtered drawing.
  void drawTexture_(SDL_Texture* texture, bool readable, const Affine& to_output,
                    const Vec2 (&corners)[4], Color color, int texture_w = 0, int texture_h = 0,
                    bool own_size = false);
  void blit_(const TexturePixels& pixels, const SDL_Rect& from, int x, int y, SDL_Color tint);
  bool blitsDirectly_(SDL_Color tint) const;
  bool blitWhole_(SDL_Texture* texture, int x, int y, SDL_Color tint);
  bool drawResampled_(const SDL_Surface* pixels, const Affine& to_output, const Vec2 (&corners)[4],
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
  std::vector<Placed> placed_, drawnPlaced_;  // per command of the list drawing and drawn_
  std::vector<TextPlace> textPlaces_;
  std::unordered_map<const void*, Label> labels_;
  std::uint64_t draws_ = 0;
  bool anyStepped_ = false;  // the last Draw drew a label at a step size
  bool settle_ = false;      // the next Draw draws every label at its own size
  std::vector<TextOverflow> overflows_;
  bool hasDrawn_ = false;
  bool invalid_ = false;
  bool software_ = false;                 // SDL's software renderer: no texture filtering
  SDL_Surface* targetSurface_ = nullptr;  // set by the owner of an offscreen software renderer
  SDL_Surface* target_ = nullptr;         // the pixels this frame draws into, when known
  std::vector<std::uint32_t> resampled_;  // reused pixels of a filtered quad
  int width_ = 0, height_ = 0;            // output pixels of the frame being drawn
  int drawnWidth_ = -1, drawnHeight_ = -1;
  std::vector<SDL_Rect> damage_;
  bool damageWhole_ = false;
  bool partial_ = false;  // this frame draws within the damage_ boxes only
  SDL_Rect painting_{};   // the box being painted
  bool clipOn_ = false;
  SDL_Rect clipRect_{};
};

}  // namespace engine
