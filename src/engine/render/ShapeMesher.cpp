#include "engine/render/ShapeMesher.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float cPi = std::numbers::pi_v<float>;

SDL_Vertex vertex(Vec2 p, SDL_Color c, Vec2 uv = {}) {
  return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{uv.x, uv.y}};
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Vec2 normalized(Vec2 v) {
  const float len = v.Length();
  return len > 1e-12f ? v / len : Vec2{};
}

}  // namespace

Affine ShapeMesher::ToOutput(const Affine& world, int output_height) {
  const Affine flip{1, 0, 0, -1, 0, static_cast<float>(output_height)};
  return Affine::Compose(flip, world);
}

bool ShapeMesher::IsUpright(const Affine& m) {
  return std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0 && m.d < 0;
}

int ShapeMesher::QuarterSegments(float radius_px) {
  if (!(radius_px > 0.25f)) return 1;
  // Chord error of at most 0.1 px.
  const float step = 2.0f * std::acos(std::max(0.0f, 1.0f - 0.1f / radius_px));
  const int n = static_cast<int>(std::ceil((cPi * 0.5f) / std::max(step, 1e-3f)));
  return std::clamp(n, 1, 48);
}

void ShapeMesher::addQuad_(const Vec2 (&p)[4], SDL_Color color, const Vec2 (&uv)[4]) {
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back(vertex(p[i], color, uv[i]));
  // Two triangles on the top-left/bottom-right diagonal: SDL's software
  // renderer turns such a pair into a plain rectangle fill or copy.
  const int tri[6] = {0, 1, 2, 0, 2, 3};
  for (int t : tri) indices_.push_back(base + t);
}

void ShapeMesher::AddRect(const Affine& m, Vec2 c, Vec2 size, SDL_Color color) {
  const Vec2 h = size * 0.5f;
  const Vec2 local[4] = {{c.x - h.x, c.y + h.y},
                         {c.x + h.x, c.y + h.y},
                         {c.x + h.x, c.y - h.y},
                         {c.x - h.x, c.y - h.y}};
  if (IsUpright(m)) {
    const Vec2 tl = m.Apply(local[0]), br = m.Apply(local[2]);
    const float x0 = std::round(tl.x), y0 = std::round(tl.y);
    const float x1 = std::round(br.x), y1 = std::round(br.y);
    if (x1 <= x0 || y1 <= y0) {
      // Thinner than a pixel: keep it visible as a faint line instead of losing it.
      const float coverage = std::clamp((br.x - tl.x) * (br.y - tl.y), 0.0f, 1.0f);
      if (coverage <= 0) return;
      outline_.assign({tl, {br.x, tl.y}, br, {tl.x, br.y}});
      AddConvex(outline_, color);
      return;
    }
    const Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uv[4] = {};
    addQuad_(p, color, uv);
    return;
  }
  outline_.clear();
  for (const Vec2& p : local) outline_.push_back(m.Apply(p));
  AddConvex(outline_, color);
}

void ShapeMesher::AddRoundedRect(const Affine& m, Vec2 c, Vec2 size, float radius,
                                 SDL_Color color) {
  const Vec2 h = size * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min(h.x, h.y));
  if (r <= 0) {
    AddRect(m, c, size, color);
    return;
  }
  const float scale = std::max(m.ScaleX(), m.ScaleY());
  const int n = QuarterSegments(r * scale);
  const Vec2 centres[4] = {{c.x + h.x - r, c.y - h.y + r},
                           {c.x + h.x - r, c.y + h.y - r},
                           {c.x - h.x + r, c.y + h.y - r},
                           {c.x - h.x + r, c.y - h.y + r}};
  outline_.clear();
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -0.5f * cPi + corner * 0.5f * cPi;
    for (int i = 0; i <= n; ++i) {
      const float t = start + (0.5f * cPi) * static_cast<float>(i) / n;
      outline_.push_back(m.Apply(centres[corner] + Vec2{std::cos(t), std::sin(t)} * r));
    }
  }
  AddConvex(outline_, color);
}

void ShapeMesher::AddEllipse(const Affine& m, Vec2 c, Vec2 size, SDL_Color color) {
  const Vec2 r = size * 0.5f;
  const float scale = std::max(m.ScaleX(), m.ScaleY());
  const int n = 4 * QuarterSegments(std::max(r.x, r.y) * scale);
  outline_.clear();
  for (int i = 0; i < n; ++i) {
    const float t = 2.0f * cPi * static_cast<float>(i) / n;
    outline_.push_back(m.Apply({c.x + r.x * std::cos(t), c.y + r.y * std::sin(t)}));
  }
  AddConvex(outline_, color);
}

// Fills the outline pulled in by half a pixel, then rings it with a strip
// that fades to transparent half a pixel outside the true edge.
void ShapeMesher::AddConvex(const std::vector<Vec2>& input, SDL_Color color) {
  // Drop repeated points (touching corner arcs) so every edge has a direction.
  std::vector<Vec2>& pts = offsets_;
  pts.clear();
  for (const Vec2& p : input)
    if (pts.empty() || (p - pts.back()).SqrLength() > 1e-8f) pts.push_back(p);
  while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= 1e-8f) pts.pop_back();
  const size_t n = pts.size();
  if (n < 3) return;

  float area = 0;
  Vec2 lo = pts[0], hi = pts[0];
  for (size_t i = 0; i < n; ++i) {
    area += cross(pts[i], pts[(i + 1) % n]);
    lo = {std::min(lo.x, pts[i].x), std::min(lo.y, pts[i].y)};
    hi = {std::max(hi.x, pts[i].x), std::max(hi.y, pts[i].y)};
  }
  if (std::fabs(area) < 1e-6f) return;
  const float side = area > 0 ? 1.0f : -1.0f;
  // A shape under two pixels across pulls in less, so its fill does not turn inside out.
  const float inset = std::min(feather_, 0.25f * std::min(hi.x - lo.x, hi.y - lo.y));

  const int base = static_cast<int>(vertices_.size());
  SDL_Color clear = color;
  clear.a = 0;
  Vec2 prevNormal;
  {
    const Vec2 e = normalized(pts[0] - pts[n - 1]);
    prevNormal = Vec2{e.y, -e.x} * side;
  }
  for (size_t i = 0; i < n; ++i) {
    const Vec2 e = normalized(pts[(i + 1) % n] - pts[i]);
    const Vec2 normal = Vec2{e.y, -e.x} * side;
    // Mitred offset: moves both adjacent edges by exactly one unit.
    const float denom = std::max(1.0f + Vec2::Dot(prevNormal, normal), 0.2f);
    const Vec2 miter = (prevNormal + normal) / denom;
    vertices_.push_back(vertex(pts[i] - miter * inset, color));
    vertices_.push_back(vertex(pts[i] + miter * feather_, clear));
    prevNormal = normal;
  }
  // The fill: a strip of thin slices from the top vertex down both sides,
  // so each triangle covers little more than its own area (a software
  // rasteriser walks every triangle's bounding box). Slices are sent every
  // other one first, which keeps SDL from re-reading a pair as a rectangle
  // fill that would not meet the triangles beside it exactly.
  size_t top = 0;
  for (size_t i = 1; i < n; ++i)
    if (pts[i].y < pts[top].y) top = i;
  const auto inner = [&](size_t i) { return base + static_cast<int>(2 * i); };
  strip_.clear();
  size_t a = (top + 1) % n, b = (top + n - 1) % n;  // a walks forward, b backward
  strip_.push_back({inner(top), inner(a), inner(b)});
  while ((a + 1) % n != b && a != b) {
    const size_t na = (a + 1) % n, nb = (b + n - 1) % n;
    if (pts[na].y <= pts[nb].y) {
      strip_.push_back({inner(a), inner(b), inner(na)});
      a = na;
    } else {
      strip_.push_back({inner(a), inner(b), inner(nb)});
      b = nb;
    }
  }
  for (int pass = 0; pass < 2; ++pass)
    for (size_t t = pass; t < strip_.size(); t += 2)
      indices_.insert(indices_.end(), {strip_[t][0], strip_[t][1], strip_[t][2]});
  for (size_t i = 0; i < n; ++i) {
    const int in0 = base + static_cast<int>(2 * i), out0 = in0 + 1;
    const int in1 = base + static_cast<int>(2 * ((i + 1) % n)), out1 = in1 + 1;
    indices_.insert(indices_.end(), {in0, out0, out1, in0, out1, in1});
  }
}

void ShapeMesher::AddTexturedQuad(const Affine& m, const Vec2 (&corners)[4], SDL_Color color,
                                  int texture_w, int texture_h) {
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = m.Apply(corners[i]);
  if (IsUpright(m)) {
    float w = std::round(p[1].x - p[0].x), h = std::round(p[3].y - p[0].y);
    if (texture_w > 0 && std::fabs(w - texture_w) <= std::max(1.0f, 0.02f * texture_w))
      w = static_cast<float>(texture_w);
    if (texture_h > 0 && std::fabs(h - texture_h) <= std::max(1.0f, 0.02f * texture_h))
      h = static_cast<float>(texture_h);
    AddTexturedRect(std::round(p[0].x), std::round(p[0].y), w, h, {0, 0}, {1, 1}, color);
    return;
  }
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  addQuad_(p, color, uv);
}

void ShapeMesher::AddTexturedRect(float x, float y, float w, float h, Vec2 uv0, Vec2 uv1,
                                  SDL_Color color) {
  if (w <= 0 || h <= 0) return;
  const Vec2 p[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  const Vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  addQuad_(p, color, uv);
}

}  // namespace engine
