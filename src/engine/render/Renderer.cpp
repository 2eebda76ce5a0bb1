#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/render/TextureResampler.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

SDL_Color sdlColor(Color c) {
  const Color32 b = c.To32();
  return SDL_Color{b.r, b.g, b.b, b.a};
}

TextCache::HAlign horizontal(Text::Align a) {
  switch (a) {
    case Text::Align::TopLeft:
    case Text::Align::Left:
    case Text::Align::BottomLeft:
      return TextCache::HAlign::Left;
    case Text::Align::TopRight:
    case Text::Align::Right:
    case Text::Align::BottomRight:
      return TextCache::HAlign::Right;
    default:
      return TextCache::HAlign::Center;
  }
}

// -1 top, 0 middle, 1 bottom.
int vertical(Text::Align a) {
  switch (a) {
    case Text::Align::TopLeft:
    case Text::Align::Top:
    case Text::Align::TopRight:
      return -1;
    case Text::Align::BottomLeft:
    case Text::Align::Bottom:
    case Text::Align::BottomRight:
      return 1;
    default:
      return 0;
  }
}

constexpr int cMaxTextPixels = 512;        // em height cap for one text texture
constexpr int cWholeMaskPixels = 96 * 96;  // rounded rectangles up to this area draw as one mask
constexpr int cLargestMaskPixels = 1024 * 1024;

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, std::size_t text_cache_capacity)
    : renderer_(renderer),
      texts_(renderer, fonts_, text_cache_capacity),
      sprites_(renderer),
      shapeTextures_(renderer) {
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
      (info.flags & SDL_RENDERER_SOFTWARE)) {
    software_ = true;
    bakeColors = true;
    shapes_.SetFeather(0.75f);
    texts_.keepPixels = true;
    sprites_.keepPixels = true;
  }
}

Renderer::~Renderer() = default;

void Renderer::build_(Scene& scene, DrawList& list) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  width_ = w;
  height_ = h;
  list.Build(scene, w, h);
}

bool Renderer::Changed(Scene& scene) {
  build_(scene, next_);
  return !hasDrawn_ || width_ != drawnWidth_ || height_ != drawnHeight_ || !(next_ == drawn_);
}

void Renderer::Draw(Scene& scene) {
  build_(scene, next_);
  Render(next_);
  std::swap(next_, drawn_);
  hasDrawn_ = true;
  drawnWidth_ = width_;
  drawnHeight_ = height_;
}

void Renderer::Render(const DrawList& list) {
  if (SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  if (!coversOutput_(list)) {
    const Color32 bg = background.To32();
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  shapes_.Clear();
  overflows_.clear();

  for (const DrawCommand& cmd : list.commands()) {
    if (!applyClip_(cmd)) continue;
    const Affine m = ShapeMesher::ToOutput(cmd.world, height_);
    switch (cmd.kind) {
      case DrawCommand::Kind::Rect:
        drawRect_(m, cmd);
        break;
      case DrawCommand::Kind::RoundedRect:
        drawRounded_(m, cmd);
        break;
      case DrawCommand::Kind::Circle:
        drawEllipse_(m, cmd);
        break;
      case DrawCommand::Kind::Sprite:
        drawSprite_(cmd, list.StringOf(cmd));
        break;
      case DrawCommand::Kind::Text:
        drawText_(cmd, list.StringOf(cmd));
        break;
    }
  }
  flush_();
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
}

namespace {

// The whole-pixel box of an upright local rectangle.
SDL_Rect pixelBox(const Affine& m, Vec2 c, Vec2 size) {
  const Vec2 h = size * 0.5f;
  const Vec2 tl = m.Apply({c.x - h.x, c.y + h.y}), br = m.Apply({c.x + h.x, c.y - h.y});
  const int x0 = static_cast<int>(std::lround(tl.x)), y0 = static_cast<int>(std::lround(tl.y));
  const int x1 = static_cast<int>(std::lround(br.x)), y1 = static_cast<int>(std::lround(br.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

bool opaque(Color c) { return Color::ToByte(c.a) == 255; }

}  // namespace

// With baked colours a mask carries the shape's colour and is drawn
// unmodulated (a software renderer's fast blit); otherwise it is white and
// coloured per vertex, so one mask serves every colour.
Color32 Renderer::maskColor_(Color c) const { return bakeColors ? c.To32() : Color32{}; }
SDL_Color Renderer::maskTint_(Color c) const {
  return bakeColors ? SDL_Color{255, 255, 255, 255} : sdlColor(c);
}

// Opaque boxes are filled without blending: the same pixels, and on a
// software renderer many times cheaper than a blended fill.
void Renderer::fillOpaque_(const SDL_Rect* rects, int count, Color color) {
  flush_();
  const Color32 c = color.To32();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderFillRects(renderer_, rects, count);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Renderer::drawRect_(const Affine& m, const DrawCommand& cmd) {
  if (ShapeMesher::IsUpright(m) && opaque(cmd.color)) {
    const SDL_Rect box = pixelBox(m, cmd.centre, cmd.size);
    if (box.w > 0 && box.h > 0) {
      fillOpaque_(&box, 1, cmd.color);
      return;
    }
  }
  shapes_.AddRect(m, cmd.centre, cmd.size, sdlColor(cmd.color));
}

// Upright rounded rectangles: straight bands on whole pixels and the four
// corners cut from one anti-aliased ellipse mask. Turned ones are meshed.
void Renderer::drawRounded_(const Affine& m, const DrawCommand& cmd) {
  const SDL_Color color = sdlColor(cmd.color);
  if (!ShapeMesher::IsUpright(m)) {
    shapes_.AddRoundedRect(m, cmd.centre, cmd.size, cmd.radius, color);
    return;
  }
  const SDL_Rect b = pixelBox(m, cmd.centre, cmd.size);
  if (b.w <= 0 || b.h <= 0) return;
  // Small ones (tiles, buttons) are one mask; their sizes repeat, so few masks
  // are made. Translucent ones too, so no seam shows where pieces would meet.
  if (b.w * b.h <= cWholeMaskPixels || (!opaque(cmd.color) && b.w * b.h <= cLargestMaskPixels)) {
    const float rx = std::min(cmd.radius * m.a, b.w * 0.5f),
                ry = std::min(cmd.radius * -m.d, b.h * 0.5f);
    // Quarter-pixel radii keep the number of distinct masks down.
    if (SDL_Texture* whole = shapeTextures_.RoundedRect(
            b.w, b.h, std::round(rx * 4) / 4, std::round(ry * 4) / 4, maskColor_(cmd.color))) {
      quad_.Clear();
      quad_.AddTexturedRect(static_cast<float>(b.x), static_cast<float>(b.y),
                            static_cast<float>(b.w), static_cast<float>(b.h), {0, 0}, {1, 1},
                            maskTint_(cmd.color));
      drawQuads_(whole);
      return;
    }
  }
  const int rx = std::min(static_cast<int>(std::lround(cmd.radius * m.a)), b.w / 2);
  const int ry = std::min(static_cast<int>(std::lround(cmd.radius * -m.d)), b.h / 2);
  SDL_Texture* mask =
      rx > 0 && ry > 0 ? shapeTextures_.Ellipse(2 * rx, 2 * ry, maskColor_(cmd.color)) : nullptr;
  if (!mask) {
    drawRect_(m, cmd);
    return;
  }
  const SDL_Rect bands[3] = {{b.x + rx, b.y, b.w - 2 * rx, ry},
                             {b.x, b.y + ry, b.w, b.h - 2 * ry},
                             {b.x + rx, b.y + b.h - ry, b.w - 2 * rx, ry}};
  if (opaque(cmd.color)) {
    SDL_Rect some[3];
    int n = 0;
    for (const SDL_Rect& r : bands)
      if (r.w > 0 && r.h > 0) some[n++] = r;
    if (n) fillOpaque_(some, n, cmd.color);
  } else {
    const Vec2 none{};
    quad_.Clear();
    for (const SDL_Rect& r : bands)
      quad_.AddTexturedRect(static_cast<float>(r.x), static_cast<float>(r.y),
                            static_cast<float>(r.w), static_cast<float>(r.h), none, none, color);
    drawQuads_(nullptr);
  }
  const float x0 = static_cast<float>(b.x), y0 = static_cast<float>(b.y);
  const float x1 = static_cast<float>(b.x + b.w - rx), y1 = static_cast<float>(b.y + b.h - ry);
  const float w = static_cast<float>(rx), h = static_cast<float>(ry);
  const SDL_Color tint = maskTint_(cmd.color);
  quad_.Clear();
  quad_.AddTexturedRect(x0, y0, w, h, {0, 0}, {0.5f, 0.5f}, tint);
  quad_.AddTexturedRect(x1, y0, w, h, {0.5f, 0}, {1, 0.5f}, tint);
  quad_.AddTexturedRect(x1, y1, w, h, {0.5f, 0.5f}, {1, 1}, tint);
  quad_.AddTexturedRect(x0, y1, w, h, {0, 0.5f}, {0.5f, 1}, tint);
  drawQuads_(mask);
}

void Renderer::drawEllipse_(const Affine& m, const DrawCommand& cmd) {
  const SDL_Color color = sdlColor(cmd.color);
  if (ShapeMesher::IsUpright(m)) {
    const SDL_Rect b = pixelBox(m, cmd.centre, cmd.size);
    if (SDL_Texture* mask = shapeTextures_.Ellipse(b.w, b.h, maskColor_(cmd.color))) {
      quad_.Clear();
      quad_.AddTexturedRect(static_cast<float>(b.x), static_cast<float>(b.y),
                            static_cast<float>(b.w), static_cast<float>(b.h), {0, 0}, {1, 1},
                            maskTint_(cmd.color));
      drawQuads_(mask);
      return;
    }
  }
  shapes_.AddEllipse(m, cmd.centre, cmd.size, color);
}

// A first command that paints every pixel opaquely makes the clear redundant
// (a full-screen background): one full-screen fill saved per frame.
bool Renderer::coversOutput_(const DrawList& list) const {
  if (list.commands().empty()) return false;
  const DrawCommand& first = list.commands().front();
  if (first.kind != DrawCommand::Kind::Rect || first.clipped || !opaque(first.color)) return false;
  const Affine m = ShapeMesher::ToOutput(first.world, height_);
  if (!ShapeMesher::IsUpright(m)) return false;
  const SDL_Rect box = pixelBox(m, first.centre, first.size);
  return box.x <= 0 && box.y <= 0 && box.x + box.w >= width_ && box.y + box.h >= height_;
}

void Renderer::flush_() {
  if (shapes_.empty()) return;
  const auto& v = shapes_.vertices();
  const auto& i = shapes_.indices();
  if (SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), i.data(),
                         static_cast<int>(i.size())) != 0)
    Log::Error(std::string("Drawing shapes failed: ") + SDL_GetError());
  shapes_.Clear();
}

// Sets the SDL clip for a command; false when nothing of it can show.
bool Renderer::applyClip_(const DrawCommand& cmd) {
  SDL_Rect wanted{0, 0, width_, height_};
  if (cmd.clipped) {
    const int x0 = static_cast<int>(std::lround(cmd.clip.xMin));
    const int x1 = static_cast<int>(std::lround(cmd.clip.xMax));
    const int y0 = static_cast<int>(std::lround(height_ - cmd.clip.yMax));
    const int y1 = static_cast<int>(std::lround(height_ - cmd.clip.yMin));
    wanted = {x0, y0, x1 - x0, y1 - y0};
    if (wanted.w <= 0 || wanted.h <= 0) return false;
  }
  const bool on = cmd.clipped;
  if (on == clipOn_ && (!on || (wanted.x == clipRect_.x && wanted.y == clipRect_.y &&
                                wanted.w == clipRect_.w && wanted.h == clipRect_.h)))
    return true;
  flush_();
  SDL_RenderSetClipRect(renderer_, on ? &wanted : nullptr);
  clipOn_ = on;
  clipRect_ = wanted;
  return true;
}

void Renderer::drawTexture_(SDL_Texture* texture, SDL_Surface* pixels, const Affine& m,
                            const Vec2 (&corners)[4], Color color, int texture_w, int texture_h) {
  if (software_ && pixels) {
    // Turned or resized pictures are filtered here; SDL would sample them unfiltered.
    const Vec2 p0 = m.Apply(corners[0]);
    const float w = (m.Apply(corners[1]) - p0).Length(), h = (m.Apply(corners[3]) - p0).Length();
    const bool resized = std::fabs(w - pixels->w) > std::max(1.0f, 0.02f * pixels->w) ||
                         std::fabs(h - pixels->h) > std::max(1.0f, 0.02f * pixels->h);
    if ((!ShapeMesher::IsUpright(m) || resized) && drawResampled_(pixels, m, corners, color))
      return;
  }
  quad_.Clear();
  quad_.AddTexturedQuad(m, corners, sdlColor(color), texture_w, texture_h);
  drawQuads_(texture);
}

bool Renderer::drawResampled_(SDL_Surface* pixels, const Affine& m, const Vec2 (&corners)[4],
                              Color color) {
  flush_();
  SDL_Rect bounds{0, 0, width_, height_};
  if (clipOn_ && !SDL_IntersectRect(&clipRect_, &bounds, &bounds)) return true;
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = m.Apply(corners[i]);
  const SDL_Rect box = TextureResampler::Resample(pixels, p, bounds, sdlColor(color), resampled_);
  if (box.w <= 0 || box.h <= 0) return true;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(resampled_.data(), box.w, box.h, 32,
                                                            box.w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  if (!texture) return false;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  quad_.Clear();
  quad_.AddTexturedRect(static_cast<float>(box.x), static_cast<float>(box.y),
                        static_cast<float>(box.w), static_cast<float>(box.h), {0, 0}, {1, 1},
                        SDL_Color{255, 255, 255, 255});
  drawQuads_(texture);
  SDL_DestroyTexture(texture);  // SDL draws what is queued with it first
  return true;
}

// Draws the textured quads collected in quad_, unless all lie off the output.
void Renderer::drawQuads_(SDL_Texture* texture) {
  flush_();
  const auto& v = quad_.vertices();
  if (v.empty()) return;
  // Skip quads wholly outside the output.
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
  }
  if (x1 <= 0 || y1 <= 0 || x0 >= width_ || y0 >= height_) return;
  const auto& i = quad_.indices();
  if (SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), i.data(),
                         static_cast<int>(i.size())) != 0)
    Log::Error(std::string("Drawing a texture failed: ") + SDL_GetError());
}

void Renderer::drawSprite_(const DrawCommand& cmd, std::string_view name) {
  const SpriteCache::Sprite* sprite = sprites_.Get(name);
  if (!sprite) return;
  Vec2 size = cmd.size;
  if (cmd.preserveAspect && sprite->width > 0 && sprite->height > 0) {
    const float fit = std::min(size.x / sprite->width, size.y / sprite->height);
    size = {sprite->width * fit, sprite->height * fit};
  }
  const Vec2 h = size * 0.5f, c = cmd.centre;
  const Vec2 corners[4] = {{c.x - h.x, c.y + h.y},
                           {c.x + h.x, c.y + h.y},
                           {c.x + h.x, c.y - h.y},
                           {c.x - h.x, c.y - h.y}};
  drawTexture_(sprite->texture, sprite->pixels, ShapeMesher::ToOutput(cmd.world, height_), corners,
               cmd.color);
}

// Text is rendered at the pixel size it has on screen, so it stays crisp at
// any window size; its texture is then mapped through the object's matrix.
void Renderer::drawText_(const DrawCommand& cmd, std::string_view text) {
  const TextStyle& s = cmd.text;
  const float worldScale = cmd.world.ScaleY();
  const int pixelSize =
      std::min(static_cast<int>(std::lround(s.fontSize * worldScale)), cMaxTextPixels);
  if (pixelSize < 1) return;
  const float k = pixelSize / s.fontSize;  // texture pixels per local unit

  TextCache::Request req;
  req.text = text;
  req.face = s.face;
  req.bold = s.bold;
  req.pixelSize = pixelSize;
  req.wrap = s.wrap;
  req.shrinkToFit = s.shrinkToFit;
  req.boxWidth = static_cast<int>(std::lround(cmd.size.x * k));
  req.boxHeight = static_cast<int>(std::lround(cmd.size.y * k));
  req.align = horizontal(s.alignment);
  req.lineSpacing = s.lineSpacing;
  req.outline =
      s.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(s.outlineWidth * k))) : 0;
  // Plain text is rendered white and coloured per vertex, so colour changes
  // and fades reuse one texture; an outlined text bakes its two colours in.
  // With baked colours the colour is in the texture too and only a fade's
  // opacity is applied per vertex: a software renderer copies unmodulated
  // textures several times faster, and a fade still makes no new text.
  Color vertexColor = cmd.color;
  if (bakeColors) {
    const Color tint{s.modulate.r, s.modulate.g, s.modulate.b, 1.0f};
    req.fill = (s.fill * tint).To32();
    req.outlineColor = (s.outline * tint).To32();
    vertexColor = Color(1, 1, 1, s.modulate.a);
  } else if (req.outline > 0) {
    req.fill = s.fill.To32();
    req.outlineColor = s.outline.To32();
    vertexColor = s.modulate;
  }
  const TextCache::Rendered* r = texts_.Get(req);
  if (!r) return;
  // One pixel of rounding either way is not an overflow. A single line is as
  // tall as its font's glyph box, which may stand a little over a snug box
  // without any ink outside it: only lines that run past the box's height count.
  const bool tooWide = r->width > req.boxWidth + 2 * r->outline + 1;
  const bool tooTall = r->lines.size() > 1 && r->height > req.boxHeight + 2 * r->outline + 1;
  if (tooWide || tooTall)
    overflows_.push_back({std::string(text), r->width, r->height, req.boxWidth, req.boxHeight});

  // The texture's top-left corner in local units; an outline overhangs the box.
  const float margin = r->outline / k;
  const float tw = r->width / k, th = r->height / k;
  const Vec2 c = cmd.centre, half = cmd.size * 0.5f;
  float left = c.x - tw * 0.5f;
  if (req.align == TextCache::HAlign::Left) left = c.x - half.x - margin;
  if (req.align == TextCache::HAlign::Right) left = c.x + half.x + margin - tw;
  float top = c.y + th * 0.5f;
  if (vertical(s.alignment) < 0) top = c.y + half.y + margin;
  if (vertical(s.alignment) > 0) top = c.y - half.y - margin + th;

  const Affine m = ShapeMesher::ToOutput(cmd.world, height_);
  if (r->texture) {
    const Vec2 corners[4] = {
        {left, top}, {left + tw, top}, {left + tw, top - th}, {left, top - th}};
    drawTexture_(r->texture, r->pixels, m, corners, vertexColor, r->width, r->height);
  }

  // Caret and composition underline, from the measured line prefixes.
  const SDL_Color ink = sdlColor(cmd.color);
  const auto toLocal = [&](float px, float py) { return Vec2{left + px / k, top - py / k}; };
  const auto addBar = [&](float x0, float y0, float x1, float y1) {
    const Vec2 a = toLocal(x0, y0), b = toLocal(x1, y1);
    shapes_.AddRect(m, (a + b) * 0.5f, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}, ink);
  };
  if (s.caretIndex >= 0 && !r->lines.empty()) {
    const auto caret = static_cast<std::size_t>(s.caretIndex);
    const TextCache::Line* line = &r->lines.front();
    for (const auto& l : r->lines)
      if (l.begin <= caret) line = &l;
    const std::size_t upTo = std::min(caret, line->end);
    const float x = line->x + texts_.MeasurePrefix(req, *r, line->begin, upTo);
    const float width = std::max(1.0f, std::round(r->pixelSize / 16.0f));
    addBar(x - width * 0.5f, static_cast<float>(line->y), x + width * 0.5f,
           static_cast<float>(line->y + r->lineHeight));
  }
  if (s.underlineEnd > s.underlineBegin) {
    const auto ub = static_cast<std::size_t>(s.underlineBegin);
    const auto ue = static_cast<std::size_t>(s.underlineEnd);
    const float thickness = std::max(1.0f, std::round(r->pixelSize / 18.0f));
    for (const auto& l : r->lines) {
      const std::size_t a = std::max(ub, l.begin), b = std::min(ue, l.end);
      if (b <= a) continue;
      const float x0 = l.x + texts_.MeasurePrefix(req, *r, l.begin, a);
      const float x1 = l.x + texts_.MeasurePrefix(req, *r, l.begin, b);
      const float y = l.y + r->ascent + std::max(1.0f, std::round(r->pixelSize / 10.0f));
      addBar(x0, y, x1, y + thickness);
    }
  }
}

}  // namespace engine
