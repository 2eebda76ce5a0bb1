// The benchmarks' stand-in for a busy game screen: one canvas with 500 UI
// objects (nested panels, plain and rounded images, circles, about 100
// texts, buttons, opacity groups) and a few trivial per-frame components.
#pragma once

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bench {

using namespace engine;

// Counts its frames, like the many small state machines of the game.
class Ticker : public Component {
 public:
  void Update() override { ++frames; }
  long frames = 0;
};

// Sways its object a little every frame, so each drawn frame differs.
class Sway : public Component {
 public:
  void Update() override {
    phase += Time::DeltaTime();
    transform()->SetLocalPosition({base.x + 20.0f * std::sin(phase * 3.0f), base.y, 0});
  }
  Vec2 base;
  float phase = 0;
};

inline GameObject* Node(Scene& scene, GameObject* parent, const std::string& name, Vec2 pos,
                        Vec2 size) {
  GameObject* o = scene.CreateObject(name, parent->transform());
  o->AddComponent<RectTransform>(size);
  o->transform()->SetLocalPosition({pos.x, pos.y, 0});
  return o;
}

// Builds the screen into the engine's scene; returns the number of texts.
inline int BuildUiBenchScene(Engine& engine) {
  Scene& scene = engine.scene();
  Scene::BuildScope build(scene);
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  int texts = 0;
  const auto text = [&](GameObject* parent, const std::string& s, Vec2 pos, Vec2 size, float font,
                        Color c = Color::Black()) {
    ++texts;
    return Node(scene, parent, "Text", pos, size)->AddComponent<Text>(s, font, c);
  };

  Node(scene, canvas, "Background", {}, {1080, 1920})
      ->AddComponent<Image>(Color(0.96f, 0.95f, 0.92f));
  // Top bar: 12 labels.
  for (int i = 0; i < 12; ++i)
    text(canvas, i % 2 ? std::to_string(1000 * i + 7) : "Score", {-450.0f + 82 * i, 900}, {80, 40},
         26);

  // 8 panels in a 2 x 4 grid, each: a header, 5 rows and a group of 20 tiles.
  for (int p = 0; p < 8; ++p) {
    const Vec2 centre{p % 2 ? 270.0f : -270.0f, 630.0f - 440.0f * (p / 2)};
    GameObject* panel = Node(scene, canvas, "Panel" + std::to_string(p), centre, {520, 420});
    panel->AddComponent<Image>(Color(1, 1, 1), Image::Shape::Rounded, 24);
    panel->AddComponent<CanvasGroup>()->alpha = p == 3 ? 0.8f : 1.0f;
    if (p == 0) panel->AddComponent<Sway>()->base = centre;
    text(panel, "Panel " + std::to_string(p + 1), {0, 178}, {480, 50}, 36)->bold = true;
    for (int r = 0; r < 5; ++r) {
      GameObject* row = Node(scene, panel, "Row", {-60, 130.0f - 48 * r}, {380, 42});
      row->AddComponent<Image>(Color(0.92f, 0.93f, 0.97f));
      text(row, "Row " + std::to_string(r) + " of panel " + std::to_string(p), {-20, 0}, {300, 40},
           24)
          ->alignment = Text::Align::Left;
      Node(scene, row, "Icon", {170, 0}, {32, 32})
          ->AddComponent<Image>(Color(0.3f, 0.7f, 0.4f), Image::Shape::Circle);
      GameObject* button = Node(scene, panel, "Button", {200, 130.0f - 48 * r}, {100, 40});
      button->AddComponent<Image>(Color(0.25f, 0.45f, 0.85f), Image::Shape::Rounded, 12);
      button->AddComponent<Button>();
      text(button, r % 2 ? "OK" : "Play", {}, {90, 40}, 24, Color::White());
    }
    GameObject* tiles = Node(scene, panel, "Tiles", {0, -145}, {500, 110});
    tiles->AddComponent<CanvasGroup>()->alpha = 0.9f;
    for (int t = 0; t < 20; ++t) {
      GameObject* tile =
          Node(scene, tiles, "Tile", {-225.0f + 50 * (t % 10), t < 10 ? 25.0f : -25.0f}, {44, 44});
      tile->AddComponent<Image>(Color(0.9f, 0.5f + 0.02f * t, 0.3f), Image::Shape::Rounded, 8);
      if (t % 5 == 0) tile->AddComponent<Ticker>();
    }
  }
  // The rest: a strip of circles along the bottom, up to 500 objects.
  GameObject* strip = Node(scene, canvas, "Strip", {0, -900}, {1000, 80});
  strip->AddComponent<Ticker>();
  for (int i = 0; scene.objectCount() < 500; ++i)
    Node(scene, strip, "Dot", {-480.0f + 10 * (i % 97), 0}, {8, 8})
        ->AddComponent<Image>(Color(0.2f, 0.2f, 0.3f), Image::Shape::Circle);
  return texts;
}

}  // namespace bench
