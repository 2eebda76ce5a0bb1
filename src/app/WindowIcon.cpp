/*
 * Renders the game's icon scene into surfaces and gives them to a window: one picture through SDL,
 * then the full list of sizes as an X11 property.
 */
#include "app/WindowIcon.h"

#include <SDL.h>

#include <cstdint>

#include "engine/log/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "scene/build/GameIconBuilder.h"

namespace app::WindowIcon {

namespace {

constexpr engine::Color cTransparent{0, 0, 0, 0};

}  // namespace

SDL_Surface* Draw(int size) {
  engine::Scene icon;
  scene::BuildGameIcon(icon);
  return engine::DrawScene(icon, size, size, cTransparent);
}

std::vector<unsigned long> NetWmIconData(std::span<const int> sizes) {
  std::vector<unsigned long> data;
  engine::Scene icon;
  scene::BuildGameIcon(icon);
  for (const int size : sizes) {
    SDL_Surface* s = engine::DrawScene(icon, size, size, cTransparent);
    // A size that fails to draw is left out whole, so the list stays readable; a 16 x 16 icon adds
    // 2 + 256 = 258 entries.
    if (!s) continue;
    data.push_back(static_cast<unsigned long>(s->w));
    data.push_back(static_cast<unsigned long>(s->h));
    for (int y = 0; y < s->h; ++y) {
      // Rows are stepped by pitch, in bytes, as they may be padded past their pixels.
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) data.push_back(row[x]);  // ARGB8888: 0xAARRGGBB
    }
    SDL_FreeSurface(s);
  }
  return data;
}

void Apply(SDL_Window* window) {
  if (!window) return;
  if (SDL_Surface* single = Draw(cSingleSize)) {
    SDL_SetWindowIcon(window, single);
    // SDL keeps its own copy of the icon, so the surface can go now.
    SDL_FreeSurface(single);
  }
  // Every size for window managers that choose (X11); SDL has set one already.
  SetNetWmIcon(window, NetWmIconData(cSizes));
}

}  // namespace app::WindowIcon
