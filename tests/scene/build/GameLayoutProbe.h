// Where the game scene's fixed parts lie on screen, for the layout tests of
// the headless engine and of the window: the header, the sound switch, the
// board, both slots and the preview row.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/StockFieldController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace game_test {

// Objects a player must see whole, whatever the window's shape.
inline std::vector<std::string> AlwaysVisibleObjects() {
  std::vector<std::string> names = {"LevelCaption", "LevelText", "ScoreCaption", "ScoreText",
                                    "BestCaption",  "BestText",  "SoundButton",  "MainField",
                                    "SFSlot",       "KFSlot",    "KeepLabel",    "NextLabel"};
  for (int i = 0; i < StockFieldController::numPreNumbers; ++i)
    names.push_back("NextBlock" + std::to_string(i));
  return names;
}

// The screen bounds (pixels) of a named active object's rectangle; false when
// there is none.
inline bool ScreenBoundsOf(const std::string& name, engine::RectTransform::Bounds& out) {
  engine::GameObject* o = engine::Find(name);
  const auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return false;
  out = rect->WorldBounds();
  return true;
}

// The names of the objects that are missing (or inactive) or reach outside a
// width x height screen (half a pixel of rounding allowed); by default the
// always-visible ones.
inline std::vector<std::string> ObjectsOutside(
    int width, int height, const std::vector<std::string>& names = AlwaysVisibleObjects()) {
  std::vector<std::string> outside;
  for (const std::string& name : names) {
    engine::RectTransform::Bounds b;
    if (!ScreenBoundsOf(name, b) || b.min.x < -0.5f || b.min.y < -0.5f || b.max.x > width + 0.5f ||
        b.max.y > height + 0.5f)
      outside.push_back(name);
  }
  return outside;
}

// The share of the screen's height and width the visible objects span
// together: the larger of the two is near 1 when the game uses the screen.
inline float LargestSpanShare(int width, int height) {
  engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const std::string& name : AlwaysVisibleObjects()) {
    engine::RectTransform::Bounds b;
    if (!ScreenBoundsOf(name, b)) continue;
    lo = {std::min(lo.x, b.min.x), std::min(lo.y, b.min.y)};
    hi = {std::max(hi.x, b.max.x), std::max(hi.y, b.max.y)};
  }
  return std::max((hi.x - lo.x) / static_cast<float>(width),
                  (hi.y - lo.y) / static_cast<float>(height));
}

// A pixel of a picture at a screen point (origin bottom-left, y up).
inline engine::Color32 PixelAt(SDL_Surface* s, int x, int y_up) {
  const int y = s->h - 1 - y_up;
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 v = 0;
  SDL_memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  engine::Color32 c{};
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// Colours equal but for rounding and filtering.
inline bool Near(engine::Color32 a, engine::Color32 b) {
  return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}

}  // namespace game_test
