#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/render/PictureBlit.h"
#include "engine/render/PixelFill.h"
#include "engine/render/TexturePixels.h"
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

constexpr int kMaxTextPixels = 512;        // em height cap for one text texture
constexpr int kWholeMaskPixels = 96 * 96;  // rounded rectangles up to this area draw as one mask
// Padding of a command's box in output pixels: feathered edges, filtered
// quad edges and a caret stand a little outside the shape.
constexpr int kBoundsPad = 2;
// Changed boxes above this share of the output repaint the whole output.
constexpr float kWholeRepaintShare = 0.6f;
constexpr std::size_t kMaxDamageBoxes = 8;

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect r;
  SDL_UnionRect(&a, &b, &r);
  return r;
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
         a.y < b.y + b.h && b.y < a.y + a.h;
}

// The padded whole-pixel box around mapped local points.
SDL_Rect boxAround(const Affine& m, const Vec2* local, int count) {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 0; i < count; ++i) {
    const Vec2 p = m.Apply(local[i]);
    if (i == 0 || p.x < x0) x0 = p.x;
    if (i == 0 || p.x > x1) x1 = p.x;
    if (i == 0 || p.y < y0) y0 = p.y;
    if (i == 0 || p.y > y1) y1 = p.y;
  }
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)))
    return {};
  // Far outside any output: clamped so the sums below stay in range.
  constexpr float kFar = 1 << 24;
  const int ix0 = static_cast<int>(std::floor(std::clamp(x0, -kFar, kFar))) - kBoundsPad;
  const int iy0 = static_cast<int>(std::floor(std::clamp(y0, -kFar, kFar))) - kBoundsPad;
  const int ix1 = static_cast<int>(std::ceil(std::clamp(x1, -kFar, kFar))) + kBoundsPad;
  const int iy1 = static_cast<int>(std::ceil(std::clamp(y1, -kFar, kFar))) + kBoundsPad;
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

SDL_Rect boxAround(const Affine& m, Vec2 centre, Vec2 size) {
  const Vec2 h = size * 0.5f;
  const Vec2 corners[4] = {{centre.x - h.x, centre.y + h.y},
                           {centre.x + h.x, centre.y + h.y},
                           {centre.x + h.x, centre.y - h.y},
                           {centre.x - h.x, centre.y - h.y}};
  return boxAround(m, corners, 4);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, std::size_t text_cache_bytes)
    : renderer_(renderer),
      texts_(renderer, fonts_, text_cache_bytes),
      sprites_(renderer),
      shapeTextures_(renderer) {
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
      (info.flags & SDL_RENDERER_SOFTWARE)) {
    software_ = true;
    bakeColors = true;
    shapes_.SetFeather(0.75f);
    texts_.readablePixels = true;
    sprites_.readablePixels = true;
    shapeTextures_.readablePixels = true;
  }
}

Renderer::~Renderer() = default;

int Renderer::AnimatedTextSize(int pixel_size) {
  constexpr int kSmallest = 16;  // below this every size is its own (small textures)
  if (pixel_size <= kSmallest) return pixel_size;
  // Sixth-octave steps from 16 pixels: 16, 18, 20, 23, 25, 28, 32, 36, 40...
  int n = static_cast<int>(std::ceil(6.0 * std::log2(pixel_size / static_cast<double>(kSmallest))));
  const auto step = [](int i) {
    return static_cast<int>(std::lround(kSmallest * std::exp2(i / 6.0)));
  };
  while (n > 0 && step(n - 1) >= pixel_size) --n;
  while (step(n) < pixel_size) ++n;
  return std::min(step(n), std::max(kMaxTextPixels, pixel_size));
}

void Renderer::build_(Scene& scene, DrawList& list) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  width_ = w;
  height_ = h;
  list.Build(scene, w, h);
}

bool Renderer::Changed(Scene& scene) {
  build_(scene, next_);
  return changed_();
}

// Whether next_ draws differently from drawn_.
bool Renderer::changed_() {
  if (!hasDrawn_ || invalid_ || width_ != drawnWidth_ || height_ != drawnHeight_) return true;
  if (!(next_ == drawn_)) return true;
  // A still frame: labels drawn from a step size while they moved are drawn sharp now.
  if (anyStepped_) settle_ = true;
  return anyStepped_;
}

void Renderer::Draw(Scene& scene) {
  build_(scene, next_);
  drawNext_();
}

bool Renderer::DrawIfChanged(Scene& scene) {
  build_(scene, next_);
  if (!changed_()) return false;
  drawNext_();
  return true;
}

void Renderer::drawNext_() {
  draw_(next_);
  std::swap(next_, drawn_);
  std::swap(placed_, drawnPlaced_);
  hasDrawn_ = true;
  invalid_ = false;
  drawnWidth_ = width_;
  drawnHeight_ = height_;
}

// The label's size to render at: its own, or a step size while it animates
// (its size changed in two draws since it last stood still).
int Renderer::labelSize_(const void* source, int exact) {
  if (!source) return exact;
  auto [it, added] = labels_.try_emplace(source);
  Label& label = it->second;
  if (added || label.seen + 1 < draws_) {
    label = {exact, 0, 0, draws_};  // new, or back after a gap: as still
    return exact;
  }
  if (label.seen != draws_) {
    label.seen = draws_;
    if (exact != label.size) {
      label.size = exact;
      ++label.changes;
      label.still = 0;
    } else if (++label.still >= cSettleDraws) {
      label.changes = 0;
    }
  }
  if (settle_) label.changes = 0;
  if (label.changes < 2) return exact;
  return AnimatedTextSize(exact);
}

// Each command's output box, and the text textures it draws with.
void Renderer::place_(const DrawList& list) {
  const auto& commands = list.commands();
  placed_.assign(commands.size(), Placed{});
  textPlaces_.clear();
  overflows_.clear();
  anyStepped_ = false;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& cmd = commands[i];
    Placed& p = placed_[i];
    if (cmd.kind == DrawCommand::Kind::Text) {
      TextPlace place;
      if (!placeText_(cmd, list.StringOf(cmd), place)) continue;
      const Vec2 corners[4] = {{place.left, place.top},
                               {place.left + place.width, place.top},
                               {place.left + place.width, place.top - place.height},
                               {place.left, place.top - place.height}};
      p.bounds = boxAround(ShapeMesher::ToOutput(cmd.world, height_), corners, 4);
      // The caret stands beside the last glyph, up to its width past the texture.
      const int caret = static_cast<int>(std::ceil(place.request.pixelSize / 16.0f));
      p.bounds.x -= caret;
      p.bounds.w += 2 * caret;
      p.texture = place.rendered;
      p.textSize = place.request.pixelSize;
      p.text = static_cast<int>(textPlaces_.size());
      textPlaces_.push_back(place);
    } else {
      const Affine m = ShapeMesher::ToOutput(cmd.world, height_);
      p.bounds = boxAround(m, cmd.centre, cmd.size);
      solidBoxes_(m, cmd, p);
    }
    if (cmd.clipped) {
      const SDL_Rect clip = clipPixels_(cmd);
      for (SDL_Rect* r : {&p.bounds, &p.solid[0], &p.solid[1], &p.core}) {
        SDL_Rect both{};
        if (!SDL_IntersectRect(r, &clip, &both)) both = {};
        *r = both;
      }
    }
  }
  settle_ = false;
  // Labels gone from the screen are forgotten now and then.
  if ((draws_ & 255) == 0)
    std::erase_if(labels_, [&](const auto& l) { return l.second.seen + 1 < draws_; });
}

// Whether two commands draw the same pixels (their strings compared, not
// their places in the pools).
bool Renderer::sameCommand_(const DrawList& a, std::size_t i, const DrawList& b,
                            std::size_t j) const {
  const DrawCommand& x = a.commands()[i];
  DrawCommand y = b.commands()[j];
  y.stringOffset = x.stringOffset;
  return x == y && a.StringOf(x) == b.StringOf(b.commands()[j]);
}

// Adds a box to repaint: merged into one it overlaps or nearly touches,
// else kept apart, so two small changes far apart repaint two small boxes.
void Renderer::addDamage_(SDL_Rect box) {
  if (box.w <= 0 || box.h <= 0) return;
  const auto area = [](const SDL_Rect& r) { return std::int64_t{r.w} * r.h; };
  for (;;) {
    bool merged = false;
    for (std::size_t i = 0; i < damage_.size(); ++i) {
      const SDL_Rect both = unite(damage_[i], box);
      if (area(both) <= area(damage_[i]) + area(box)) {
        box = both;
        damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
    if (!merged) break;
  }
  damage_.push_back(box);
  while (damage_.size() > kMaxDamageBoxes) {
    // The two whose union adds the least.
    std::size_t a = 0, b = 1;
    std::int64_t best = -1;
    for (std::size_t i = 0; i < damage_.size(); ++i)
      for (std::size_t j = i + 1; j < damage_.size(); ++j) {
        const std::int64_t growth =
            area(unite(damage_[i], damage_[j])) - area(damage_[i]) - area(damage_[j]);
        if (best < 0 || growth < best) {
          best = growth;
          a = i;
          b = j;
        }
      }
    const SDL_Rect both = unite(damage_[a], damage_[b]);
    damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(b));
    damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(a));
    addDamage_(both);
  }
}

// Whether two shapes fill their cores with the same pixels: a shape that
// only grows, shrinks or moves a little changes the ring around the part of
// it that both frames cover (a pulse repaints its edge, not its middle).
bool Renderer::sameFill_(const DrawCommand& a, const DrawCommand& b) {
  return a.kind == b.kind &&
         (a.kind == DrawCommand::Kind::Rect || a.kind == DrawCommand::Kind::RoundedRect) &&
         a.color == b.color && a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}

// Adds `outer` less `inner` (which lies inside it): up to four bands.
void Renderer::addRing_(const SDL_Rect& outer, SDL_Rect inner) {
  SDL_Rect in{};
  if (!SDL_IntersectRect(&inner, &outer, &in)) {
    addDamage_(outer);
    return;
  }
  addDamage_({outer.x, outer.y, outer.w, in.y - outer.y});
  addDamage_({outer.x, in.y + in.h, outer.w, outer.y + outer.h - in.y - in.h});
  addDamage_({outer.x, in.y, in.x - outer.x, in.h});
  addDamage_({in.x + in.w, in.y, outer.x + outer.w - in.x - in.w, in.h});
}

// The output boxes whose pixels differ between drawn_ (as drawn) and `list`
// (as placed): a changed command repaints where it was and where it is.
void Renderer::collectDamage_(const DrawList& list) {
  const std::size_t before = drawn_.commands().size(), now = list.commands().size();
  const auto same = [&](std::size_t i, std::size_t j) {
    const Placed& p = drawnPlaced_[i];
    const Placed& q = placed_[j];
    return p.texture == q.texture && p.textSize == q.textSize && sameCommand_(drawn_, i, list, j);
  };
  if (before == now) {
    for (std::size_t i = 0; i < now; ++i) {
      if (same(i, i)) continue;
      const SDL_Rect outer = unite(drawnPlaced_[i].bounds, placed_[i].bounds);
      SDL_Rect inner{};
      if (sameFill_(drawn_.commands()[i], list.commands()[i]) &&
          SDL_IntersectRect(&drawnPlaced_[i].core, &placed_[i].core, &inner)) {
        addRing_(outer, inner);
      } else {
        addDamage_(drawnPlaced_[i].bounds);
        addDamage_(placed_[i].bounds);
      }
    }
    return;
  }
  // Commands came or went: what lies between the common start and end changed.
  std::size_t head = 0;
  while (head < before && head < now && same(head, head)) ++head;
  std::size_t tail = 0;
  while (tail < before - head && tail < now - head && same(before - 1 - tail, now - 1 - tail))
    ++tail;
  for (std::size_t i = head; i < before - tail; ++i) addDamage_(drawnPlaced_[i].bounds);
  for (std::size_t j = head; j < now - tail; ++j) addDamage_(placed_[j].bounds);
}

void Renderer::draw_(const DrawList& list) {
  if (SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) return;
  target_ = nullptr;
  if (software_) {
    // A window's software renderer draws into the window's surface.
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : targetSurface_;
    if (PixelFill::Handles(surface) && PictureBlit::Handles(surface) && surface->w == width_ &&
        surface->h == height_)
      target_ = surface;
  }
  ++draws_;
  texts_.BeginFrame();
  shapeTextures_.BeginFrame();
  place_(list);

  const SDL_Rect output{0, 0, width_, height_};
  const bool whole =
      !partialRedraw || !hasDrawn_ || invalid_ || width_ != drawnWidth_ || height_ != drawnHeight_;
  damage_.clear();
  damageWhole_ = true;
  partial_ = false;
  if (!whole) {
    collectDamage_(list);
    float area = 0;
    for (SDL_Rect& box : damage_) {
      if (!SDL_IntersectRect(&box, &output, &box)) box = {};
      area += static_cast<float>(box.w) * static_cast<float>(box.h);
    }
    std::erase_if(damage_, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    if (area < kWholeRepaintShare * static_cast<float>(width_) * static_cast<float>(height_)) {
      damageWhole_ = false;
      partial_ = true;
    }
  }
  if (!partial_) damage_.assign(1, output);
  shapes_.Clear();
  for (const SDL_Rect& box : damage_) paint_(list, box);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
}

// The last command that paints every pixel of `box` opaquely: nothing drawn
// before it shows there.
std::size_t Renderer::firstVisible_(const SDL_Rect& box) const {
  const auto contains = [&](const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 && r.x <= box.x && r.y <= box.y && r.x + r.w >= box.x + box.w &&
           r.y + r.h >= box.y + box.h;
  };
  for (std::size_t i = placed_.size(); i-- > 0;)
    if (contains(placed_[i].solid[0]) || contains(placed_[i].solid[1])) return i;
  return 0;
}

// Paints the commands that reach into `box` (the whole output, or one of
// the boxes that changed), clipped to it.
void Renderer::paint_(const DrawList& list, const SDL_Rect& box) {
  painting_ = box;
  SDL_RenderSetClipRect(renderer_, partial_ ? &box : nullptr);
  clipOn_ = partial_;
  clipRect_ = box;
  const std::size_t first = firstVisible_(box);
  if (first == 0 && !coversOutput_(list)) {
    const Color32 bg = background.To32();
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    if (target_) {
      SDL_RenderFlush(renderer_);
      PixelFill::Fill(target_, box, box, SDL_Color{bg.r, bg.g, bg.b, bg.a});
    } else if (partial_) {
      // SDL_RenderClear ignores the clip; a fill without blending sets the same pixels.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer_, &box);
    } else {
      SDL_RenderClear(renderer_);
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  const auto& commands = list.commands();
  for (std::size_t i = first; i < commands.size(); ++i) {
    const DrawCommand& cmd = commands[i];
    const Placed& p = placed_[i];
    if (partial_ && !overlaps(p.bounds, box)) continue;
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
        if (p.text >= 0) drawText_(cmd, textPlaces_[static_cast<std::size_t>(p.text)]);
        break;
    }
  }
  flush_();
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

// The boxes an opaque upright rectangle or rounded rectangle paints with
// its own colour and nothing else: the rectangle, or the rounded one's two
// bands between its corners (a pixel short of the corners' radii).
// Its core is the box inside its corners, which it fills with its colour
// whatever that is.
void Renderer::solidBoxes_(const Affine& m, const DrawCommand& cmd, Placed& p) const {
  if (!ShapeMesher::IsUpright(m)) return;
  const SDL_Rect b = pixelBox(m, cmd.centre, cmd.size);
  if (b.w <= 0 || b.h <= 0) return;
  if (cmd.kind == DrawCommand::Kind::Rect) {
    p.core = b;
    if (opaque(cmd.color)) p.solid[0] = b;
  } else if (cmd.kind == DrawCommand::Kind::RoundedRect) {
    const int rx = static_cast<int>(std::ceil(cmd.radius * m.a)) + 1;
    const int ry = static_cast<int>(std::ceil(cmd.radius * -m.d)) + 1;
    p.core = {b.x + rx, b.y + ry, b.w - 2 * rx, b.h - 2 * ry};
    if (opaque(cmd.color)) {
      p.solid[0] = {b.x + rx, b.y, b.w - 2 * rx, b.h};
      p.solid[1] = {b.x, b.y + ry, b.w, b.h - 2 * ry};
    }
  }
}

// With baked colours a mask carries the shape's colour and is drawn
// unmodulated (a software renderer's fast blit); otherwise it is white and
// coloured per vertex, so one mask serves every colour.
Color32 Renderer::maskColor_(Color c) const { return bakeColors ? c.To32() : Color32{}; }
SDL_Color Renderer::maskTint_(Color c) const {
  return bakeColors ? SDL_Color{255, 255, 255, 255} : sdlColor(c);
}

// Boxes filled with one colour: opaque ones without blending (the same
// pixels, and on a software renderer many times cheaper than a blended
// fill), translucent ones blended. Into the target surface's pixels where
// there is one (see PixelFill), after what SDL has queued.
void Renderer::fillBoxes_(const SDL_Rect* rects, int count, Color color) {
  flush_();
  const Color32 c = color.To32();
  const bool solid = c.a == 255;
  if (target_) {
    SDL_RenderFlush(renderer_);
    const SDL_Rect clip = clipOn_ ? clipRect_ : SDL_Rect{0, 0, width_, height_};
    for (int i = 0; i < count; ++i) {
      if (solid)
        PixelFill::Fill(target_, rects[i], clip, SDL_Color{c.r, c.g, c.b, 255});
      else
        PixelFill::Blend(target_, rects[i], clip, SDL_Color{c.r, c.g, c.b, c.a});
    }
    return;
  }
  if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRects(renderer_, rects, count);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Renderer::drawRect_(const Affine& m, const DrawCommand& cmd) {
  if (ShapeMesher::IsUpright(m) && (opaque(cmd.color) || target_)) {
    const SDL_Rect box = pixelBox(m, cmd.centre, cmd.size);
    if (box.w > 0 && box.h > 0) {
      fillBoxes_(&box, 1, cmd.color);
      return;
    }
  }
  shapes_.AddRect(m, cmd.centre, cmd.size, sdlColor(cmd.color));
}

// Upright rounded rectangles: straight bands on whole pixels and the four
// corners cut from one anti-aliased ellipse mask of the corner's radii, so a
// rectangle that grows or shrinks makes no new mask while its corners stay.
// Turned ones are meshed.
void Renderer::drawRounded_(const Affine& m, const DrawCommand& cmd) {
  const SDL_Color color = sdlColor(cmd.color);
  if (!ShapeMesher::IsUpright(m)) {
    shapes_.AddRoundedRect(m, cmd.centre, cmd.size, cmd.radius, color);
    return;
  }
  const SDL_Rect b = pixelBox(m, cmd.centre, cmd.size);
  if (b.w <= 0 || b.h <= 0) return;
  // Small ones (tiles, buttons) are one mask each: one blit, and a mask that
  // small costs little to keep. Larger ones are cut from one corner mask.
  if (b.w * b.h <= kWholeMaskPixels) {
    const float rx = std::min(cmd.radius * m.a, b.w * 0.5f),
                ry = std::min(cmd.radius * -m.d, b.h * 0.5f);
    // Quarter-pixel radii keep the number of distinct masks down.
    if (SDL_Texture* whole = shapeTextures_.RoundedRect(
            b.w, b.h, std::round(rx * 4) / 4, std::round(ry * 4) / 4, maskColor_(cmd.color))) {
      if (blitWhole_(whole, b.x, b.y, maskTint_(cmd.color))) return;
      quad_.Clear();
      quad_.AddTexturedRect(static_cast<float>(b.x), static_cast<float>(b.y),
                            static_cast<float>(b.w), static_cast<float>(b.h), {0, 0}, {1, 1},
                            maskTint_(cmd.color));
      drawQuads_(whole);
      return;
    }
  }
  // Nine pieces on whole pixels, none overlapping another, so a translucent
  // shape shows no seam: the bands between the corners are plain fills.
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
  if (opaque(cmd.color) || target_) {
    SDL_Rect some[3];
    int n = 0;
    for (const SDL_Rect& r : bands)
      if (r.w > 0 && r.h > 0) some[n++] = r;
    if (n) fillBoxes_(some, n, cmd.color);
  } else {
    const Vec2 none{};
    quad_.Clear();
    for (const SDL_Rect& r : bands)
      quad_.AddTexturedRect(static_cast<float>(r.x), static_cast<float>(r.y),
                            static_cast<float>(r.w), static_cast<float>(r.h), none, none, color);
    drawQuads_(nullptr);
  }
  const SDL_Color tint = maskTint_(cmd.color);
  if (blitsDirectly_(tint)) {
    const TexturePixels corners(mask);
    if (corners.pixels()) {
      const int x1 = b.x + b.w - rx, y1 = b.y + b.h - ry;
      blit_(corners, {0, 0, rx, ry}, b.x, b.y, tint);
      blit_(corners, {rx, 0, rx, ry}, x1, b.y, tint);
      blit_(corners, {rx, ry, rx, ry}, x1, y1, tint);
      blit_(corners, {0, ry, rx, ry}, b.x, y1, tint);
      return;
    }
  }
  const float x0 = static_cast<float>(b.x), y0 = static_cast<float>(b.y);
  const float x1 = static_cast<float>(b.x + b.w - rx), y1 = static_cast<float>(b.y + b.h - ry);
  const float w = static_cast<float>(rx), h = static_cast<float>(ry);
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
      if (blitWhole_(mask, b.x, b.y, maskTint_(cmd.color))) return;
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

// Part of a readable texture blended straight into the target at (x, y),
// after what SDL has queued.
void Renderer::blit_(const TexturePixels& pixels, const SDL_Rect& from, int x, int y,
                     SDL_Color tint) {
  flush_();
  SDL_RenderFlush(renderer_);
  const PictureBlit::Picture picture{pixels.pixels(), pixels.width(), pixels.height(),
                                     pixels.pitch()};
  PictureBlit::Blend(target_, x, y, picture, from,
                     clipOn_ ? clipRect_ : SDL_Rect{0, 0, width_, height_}, tint);
}

// Whether a tinted texture goes straight into the target: SDL's own blit is
// as quick for an untinted one, and several times slower for a tinted one.
bool Renderer::blitsDirectly_(SDL_Color tint) const {
  return target_ && (tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255);
}

// A whole readable texture blended into the target; false when it is not
// (see blitsDirectly_, or a texture SDL keeps to itself).
bool Renderer::blitWhole_(SDL_Texture* texture, int x, int y, SDL_Color tint) {
  if (!blitsDirectly_(tint)) return false;
  const TexturePixels pixels(texture);
  if (!pixels.pixels()) return false;
  blit_(pixels, {0, 0, pixels.width(), pixels.height()}, x, y, tint);
  return true;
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

// The output pixels of a clipped command's clip box.
SDL_Rect Renderer::clipPixels_(const DrawCommand& cmd) const {
  const int x0 = static_cast<int>(std::lround(cmd.clip.xMin));
  const int x1 = static_cast<int>(std::lround(cmd.clip.xMax));
  const int y0 = static_cast<int>(std::lround(height_ - cmd.clip.yMax));
  const int y1 = static_cast<int>(std::lround(height_ - cmd.clip.yMin));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Sets the SDL clip for a command (its own clip, within the box being
// repainted); false when nothing of it can show.
bool Renderer::applyClip_(const DrawCommand& cmd) {
  SDL_Rect wanted = partial_ ? painting_ : SDL_Rect{0, 0, width_, height_};
  if (cmd.clipped) {
    const SDL_Rect own = clipPixels_(cmd);
    if (own.w <= 0 || own.h <= 0) return false;
    if (partial_ && !SDL_IntersectRect(&own, &painting_, &wanted)) return false;
    if (!partial_) wanted = own;
  }
  const bool on = cmd.clipped || partial_;
  if (on == clipOn_ && (!on || (wanted.x == clipRect_.x && wanted.y == clipRect_.y &&
                                wanted.w == clipRect_.w && wanted.h == clipRect_.h)))
    return true;
  flush_();
  SDL_RenderSetClipRect(renderer_, on ? &wanted : nullptr);
  clipOn_ = on;
  clipRect_ = wanted;
  return true;
}

void Renderer::drawTexture_(SDL_Texture* texture, bool readable, const Affine& m,
                            const Vec2 (&corners)[4], Color color, int texture_w, int texture_h,
                            bool own_size) {
  if (software_ && readable) {
    int tw = texture_w, th = texture_h;
    if (tw <= 0 || th <= 0) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const Vec2 p0 = m.Apply(corners[0]);
    if (own_size && ShapeMesher::IsUpright(m)) {
      // Rendered for this size: drawn pixel for pixel where the quad's
      // middle is (its size is the texture's within the rounding of a font size).
      const Vec2 mid = (p0 + m.Apply(corners[2])) * 0.5f;
      const float x = std::round(mid.x - tw * 0.5f), y = std::round(mid.y - th * 0.5f);
      if (blitWhole_(texture, static_cast<int>(x), static_cast<int>(y), sdlColor(color))) return;
      quad_.Clear();
      quad_.AddTexturedRect(x, y, static_cast<float>(tw), static_cast<float>(th), {0, 0}, {1, 1},
                            sdlColor(color));
      drawQuads_(texture);
      return;
    }
    // Turned or resized pictures are filtered here; SDL would sample them unfiltered.
    const float w = (m.Apply(corners[1]) - p0).Length(), h = (m.Apply(corners[3]) - p0).Length();
    const bool resized = std::fabs(w - tw) > std::max(1.0f, 0.02f * tw) ||
                         std::fabs(h - th) > std::max(1.0f, 0.02f * th);
    if (!ShapeMesher::IsUpright(m) || resized) {
      TexturePixels pixels(texture);
      if (pixels.surface() && drawResampled_(pixels.surface(), m, corners, color)) return;
    }
  }
  quad_.Clear();
  quad_.AddTexturedQuad(m, corners, sdlColor(color), texture_w, texture_h);
  drawQuads_(texture);
}

bool Renderer::drawResampled_(const SDL_Surface* pixels, const Affine& m, const Vec2 (&corners)[4],
                              Color color) {
  flush_();
  SDL_Rect bounds{0, 0, width_, height_};
  if (clipOn_ && !SDL_IntersectRect(&clipRect_, &bounds, &bounds)) return true;
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = m.Apply(corners[i]);
  const SDL_Rect box = TextureResampler::Resample(pixels, p, bounds, sdlColor(color), resampled_);
  if (box.w <= 0 || box.h <= 0) return true;
  if (target_) {
    SDL_RenderFlush(renderer_);
    const PictureBlit::Picture picture{resampled_.data(), box.w, box.h, box.w * 4};
    PictureBlit::Blend(target_, box.x, box.y, picture, {0, 0, box.w, box.h}, bounds,
                       SDL_Color{255, 255, 255, 255});
    constexpr std::size_t kKept = 256 * 1024;
    if (resampled_.capacity() > kKept) std::vector<std::uint32_t>().swap(resampled_);
    return true;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(resampled_.data(), box.w, box.h, 32,
                                                            box.w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  // A large picture's pixels are not kept for the next one.
  constexpr std::size_t kKeptPixels = 256 * 1024;
  if (resampled_.capacity() > kKeptPixels) std::vector<std::uint32_t>().swap(resampled_);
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
  drawTexture_(sprite->texture, sprite->readable, ShapeMesher::ToOutput(cmd.world, height_),
               corners, cmd.color);
}

// Text is rendered at the pixel size it has on screen, so it stays crisp at
// any window size (or at a step size just above while it animates); its
// texture is then mapped through the object's matrix.
bool Renderer::placeText_(const DrawCommand& cmd, std::string_view text, TextPlace& place) {
  const TextStyle& s = cmd.text;
  const float worldScale = cmd.world.ScaleY();
  const int exact =
      std::min(static_cast<int>(std::lround(s.fontSize * worldScale)), kMaxTextPixels);
  if (exact < 1) return false;
  const int pixelSize = labelSize_(cmd.source, exact);
  anyStepped_ = anyStepped_ || pixelSize != exact;
  const float k = pixelSize / s.fontSize;  // texture pixels per local unit

  TextCache::Request& req = place.request;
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
  place.vertexColor = cmd.color;
  // A plain text's own opacity is applied per vertex too, so a label that
  // fades makes no new texture. An outlined one keeps its fill's and its
  // outline's opacities in the texture (the outline shows through a
  // translucent fill), in sixteenths, so a fade makes at most sixteen.
  float ownAlpha = 1;
  const auto bake = [&](Color fill, Color edge) {
    if (req.outline > 0) {
      // The larger opacity in sixteenths, the other in proportion (the
      // proportion in 255ths, so one step gives one texture).
      const float top = std::max(fill.a, edge.a);
      if (top > 0) {
        const float level = std::max(std::round(top * 16), 1.0f) / 16;  // never none
        const auto share = [&](float a) { return level * std::round(a / top * 255) / 255; };
        fill.a = share(fill.a);
        edge.a = share(edge.a);
      }
    } else {
      ownAlpha = fill.a;
      fill.a = 1;
    }
    req.fill = fill.To32();
    req.outlineColor = edge.To32();
  };
  if (bakeColors) {
    const Color tint{s.modulate.r, s.modulate.g, s.modulate.b, 1.0f};
    bake(s.fill * tint, s.outline * tint);
    place.vertexColor = Color(1, 1, 1, s.modulate.a * ownAlpha);
  } else if (req.outline > 0 || FontChoice::MayHoldPictographs(text)) {
    // Colour emoji keep their own colours: the text's colour goes into the texture too.
    bake(s.fill, s.outline);
    place.vertexColor = s.modulate.WithAlpha(s.modulate.a * ownAlpha);
  }
  const TextCache::Rendered* r = texts_.Get(req);
  if (!r) return false;
  place.rendered = r;
  place.k = k;
  place.ownSize = pixelSize == exact;
  // One pixel of rounding either way is not an overflow. A single line is as
  // tall as its font's glyph box, which may stand a little over a snug box
  // without any ink outside it: only lines that run past the box's height
  // count. Measured at the label's own size, not a step size.
  const float toExact = static_cast<float>(exact) / pixelSize;
  const int boxWidth = static_cast<int>(std::lround(req.boxWidth * toExact));
  const int boxHeight = static_cast<int>(std::lround(req.boxHeight * toExact));
  const int width = static_cast<int>(std::lround(r->width * toExact));
  const int height = static_cast<int>(std::lround(r->height * toExact));
  const int outline = static_cast<int>(std::lround(r->outline * toExact));
  const bool tooWide = width > boxWidth + 2 * outline + 1;
  const bool tooTall = r->lines.size() > 1 && height > boxHeight + 2 * outline + 1;
  if (tooWide || tooTall)
    overflows_.push_back({std::string(text), width, height, boxWidth, boxHeight});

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
  place.left = left;
  place.top = top;
  place.width = tw;
  place.height = th;
  return true;
}

void Renderer::drawText_(const DrawCommand& cmd, const TextPlace& place) {
  const TextStyle& s = cmd.text;
  const TextCache::Request& req = place.request;
  const TextCache::Rendered* r = place.rendered;
  const float k = place.k, left = place.left, top = place.top;
  const Affine m = ShapeMesher::ToOutput(cmd.world, height_);
  if (r->texture) {
    const Vec2 corners[4] = {{left, top},
                             {left + place.width, top},
                             {left + place.width, top - place.height},
                             {left, top - place.height}};
    drawTexture_(r->texture, texts_.readablePixels, m, corners, place.vertexColor, r->width,
                 r->height, place.ownSize);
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
