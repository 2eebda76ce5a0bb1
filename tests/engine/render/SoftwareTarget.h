// Test rig: a scene with one canvas, drawn by the engine renderer into an
// offscreen RGBA surface whose pixels the tests read back.
#pragma once

#include <SDL.h>

#include <cmath>
#include <memory>

#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace render_test {

using namespace engine;

// Counts of pixels in a screen box, with their bounding box.
struct Ink {
  int count = 0;
  int xMin = 1 << 30, yMin = 1 << 30, xMax = -1, yMax = -1;  // top-left origin
  int width() const { return count ? xMax - xMin + 1 : 0; }
  int height() const { return count ? yMax - yMin + 1 : 0; }
};

class SoftwareTarget {
 public:
  SoftwareTarget(int width, int height) : width_(width), height_(height) {
    savedWidth_ = Screen::width();
    savedHeight_ = Screen::height();
    Screen::SetSize(width, height);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    renderer = std::make_unique<Renderer>(sdl_);
    renderer->SetTargetSurface(surface_);
    renderer->background = Color::White();
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->FitToScreen(width, height);
  }
  ~SoftwareTarget() {
    renderer.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
    Screen::SetSize(savedWidth_, savedHeight_);
  }

  // A UI object at a canvas position (units from the centre, y up).
  GameObject* Add(GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = scene.CreateObject("node", (parent ? parent : canvas)->transform());
    o->AddComponent<RectTransform>(size);
    o->transform()->SetLocalPosition({pos.x, pos.y, 0});
    return o;
  }
  Image* AddImage(Vec2 pos, Vec2 size, Color color, GameObject* parent = nullptr) {
    return Add(parent, pos, size)->AddComponent<Image>(color);
  }

  void Draw() {
    renderer->Draw(scene);
    SDL_RenderFlush(sdl_);
  }
  float scale() const { return canvas->GetComponent<Canvas>()->scaleFactor(); }

  // Pixel at (x, y) with the origin at the top-left.
  Color32 At(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // The pixel under a canvas point.
  Color32 AtCanvas(Vec2 p) const {
    const float s = canvas->GetComponent<Canvas>()->scaleFactor();
    const int x = static_cast<int>(std::floor(width_ * 0.5f + p.x * s));
    const int y = static_cast<int>(std::floor(height_ * 0.5f - p.y * s));
    return At(x, y);
  }
  // Pixels in a canvas-unit box (centre, size) for which pred holds.
  template <class Pred>
  Ink Count(Vec2 centre, Vec2 size, Pred pred) const {
    const float s = scale();
    const int x0 =
        std::max(0, static_cast<int>(std::floor(width_ * 0.5f + (centre.x - size.x / 2) * s)));
    const int x1 =
        std::min(width_, static_cast<int>(std::ceil(width_ * 0.5f + (centre.x + size.x / 2) * s)));
    const int y0 =
        std::max(0, static_cast<int>(std::floor(height_ * 0.5f - (centre.y + size.y / 2) * s)));
    const int y1 = std::min(
        height_, static_cast<int>(std::ceil(height_ * 0.5f - (centre.y - size.y / 2) * s)));
    Ink ink;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (pred(At(x, y))) {
          ++ink.count;
          ink.xMin = std::min(ink.xMin, x);
          ink.xMax = std::max(ink.xMax, x);
          ink.yMin = std::min(ink.yMin, y);
          ink.yMax = std::max(ink.yMax, y);
        }
    return ink;
  }
  Ink Whole(auto pred) const { return Count({0, 0}, {width_ / scale(), height_ / scale()}, pred); }

  static bool Dark(Color32 c) { return c.r < 110 && c.g < 110 && c.b < 110; }
  static bool NotWhite(Color32 c) { return c.r < 250 || c.g < 250 || c.b < 250; }

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Renderer* sdl() const { return sdl_; }
  SDL_Surface* surface() const { return surface_; }

  Scene scene;
  GameObject* canvas = nullptr;
  std::unique_ptr<Renderer> renderer;

 private:
  int width_, height_;
  int savedWidth_, savedHeight_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
};

}  // namespace render_test
