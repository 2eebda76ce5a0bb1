// The SVG of a scene of shapes shows what its screenshot shows: at the centre
// of every shape, the colour of the topmost SVG shape there is the pixel the
// renderer drew (which catches a flipped axis, a lost transform, a wrong
// colour or a wrong order), and a scene with a text is refused.
#include "engine/render/SvgWriter.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "scene/build/GameIconBuilder.h"
#include "scene/build/GameLayoutProbe.h"

namespace {

// An SVG shape as the writer writes it: an upright box in its own units
// under matrix(a b c d e f), and its fill.
struct Shape {
  float x0, y0, x1, y1;  // box in SVG pixels
  engine::Color32 fill;
  bool Contains(float x, float y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
};

std::vector<Shape> parse(const std::string& svg) {
  std::vector<Shape> shapes;
  const std::regex rect(
      R"RE(<rect x="([-\d.e]+)" y="([-\d.e]+)" width="([-\d.e]+)" height="([-\d.e]+)"[^>]*fill="#([0-9a-f]{6})"[^>]*matrix\(([-\d.e]+) ([-\d.e]+) ([-\d.e]+) ([-\d.e]+) ([-\d.e]+) ([-\d.e]+)\))RE");
  const std::regex ellipse(
      R"RE(<ellipse cx="([-\d.e]+)" cy="([-\d.e]+)" rx="([-\d.e]+)" ry="([-\d.e]+)"[^>]*fill="#([0-9a-f]{6})"[^>]*matrix\(([-\d.e]+) ([-\d.e]+) ([-\d.e]+) ([-\d.e]+) ([-\d.e]+) ([-\d.e]+)\))RE");
  for (const std::string& line : [&] {
         std::vector<std::string> lines;
         size_t start = 0;
         for (size_t end; (end = svg.find('\n', start)) != std::string::npos; start = end + 1)
           lines.push_back(svg.substr(start, end - start));
         return lines;
       }()) {
    std::smatch m;
    const bool isRect = std::regex_search(line, m, rect);
    if (!isRect && !std::regex_search(line, m, ellipse)) continue;
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = std::stof(m[i + 1]);
    // Both forms to a box: x0, y0, x1, y1 in the shape's own units.
    const float bx0 = isRect ? v[0] : v[0] - v[2], by0 = isRect ? v[1] : v[1] - v[3];
    const float bx1 = isRect ? v[0] + v[2] : v[0] + v[2], by1 = isRect ? v[1] + v[3] : v[1] + v[3];
    float k[6];
    for (int i = 0; i < 6; ++i) k[i] = std::stof(m[i + 6]);
    // The writer's maps are scales and moves (no turns in these scenes).
    const float ax = k[0] * bx0 + k[4], ay = k[3] * by0 + k[5];
    const float bx = k[0] * bx1 + k[4], by = k[3] * by1 + k[5];
    unsigned rgb = 0;
    std::sscanf(m[5].str().c_str(), "%x", &rgb);
    shapes.push_back(
        {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
         engine::Color32{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                         static_cast<std::uint8_t>(rgb), 255}});
  }
  return shapes;
}

TEST(SvgWriter, TheIconsSvgShowsThePixelsItsScreenshotShowsAtEveryShapesCentre) {
  engine::Scene icon;
  scene::BuildGameIcon(icon);
  constexpr int cSize = 256;
  const auto svg = engine::SvgWriter::FromScene(icon, cSize, cSize);
  ASSERT_TRUE(svg);
  const std::vector<Shape> shapes = parse(*svg);
  ASSERT_GE(shapes.size(), 6u) << *svg;  // the tile, four blocks and the sign

  SDL_Surface* shot = engine::DrawScene(icon, cSize, cSize, engine::Color{0, 0, 0, 0});
  ASSERT_NE(shot, nullptr);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const float cx = (shapes[i].x0 + shapes[i].x1) / 2, cy = (shapes[i].y0 + shapes[i].y1) / 2;
    const Shape* top = nullptr;
    for (const Shape& s : shapes)
      if (s.Contains(cx, cy)) top = &s;
    ASSERT_NE(top, nullptr);
    // SVG's y runs down; the picture's helper takes y up.
    const engine::Color32 pixel =
        game_test::PixelAt(shot, static_cast<int>(cx), cSize - 1 - static_cast<int>(cy));
    EXPECT_TRUE(game_test::Near(pixel, top->fill))
        << "shape " << i << " at " << cx << "," << cy << ": picture " << int(pixel.r) << ","
        << int(pixel.g) << "," << int(pixel.b) << ", SVG " << int(top->fill.r) << ","
        << int(top->fill.g) << "," << int(top->fill.b);
  }
  SDL_FreeSurface(shot);
}

TEST(SvgWriter, ASceneWithATextHasNoSvg) {
  engine::Scene scene;
  scene::BuildGameIcon(scene);
  engine::Scene* previous = engine::Scene::Current();
  engine::Scene::SetCurrent(&scene);
  engine::GameObject* label = engine::CreateGameObject("Label", scene.roots().front());
  label->AddComponent<engine::RectTransform>(engine::Vec2{100, 40});
  label->AddComponent<engine::Text>("7", 30);
  engine::Scene::SetCurrent(previous);
  EXPECT_FALSE(engine::SvgWriter::FromScene(scene, 64, 64));
}

}  // namespace
