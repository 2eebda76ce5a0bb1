#include "scene/build/GameIconBuilder.h"

#include <string>

#include "board/BlockController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scene/kit/BuilderKit.h"
#include "scene/kit/Theme.h"

namespace scene {

void BuildGameIcon(engine::Scene& scene) {
  using engine::GameObject;
  using engine::Vec2;
  namespace th = theme;
  engine::Scene* previous = engine::Scene::Current();
  engine::Scene::SetCurrent(&scene);
  {
    engine::Scene::BuildScope build(scene);
    GameObject* canvas = engine::CreateGameObject("IconCanvas");
    auto* scaler = canvas->AddComponent<engine::Canvas>();
    scaler->referenceResolution = {cIconCanvasSize, cIconCanvasSize};
    // The tile: rounded like the board, in the numbers' ink.
    kit::Fill(kit::Node("Tile", canvas, {0, 0}, {248, 248}), th::cInk, 56);
    // Two by two blocks, the way they look resting, dragged and divisible.
    const engine::Color faces[] = {BlockController::colorDrop(), BlockController::colorDrag(),
                                   BlockController::colorDividable(), BlockController::colorDrop()};
    constexpr float cPitch = 100, cBlock = 88;
    for (int i = 0; i < 4; ++i) {
      const Vec2 at{(i % 2 - 0.5f) * cPitch, (0.5f - i / 2) * cPitch};
      kit::Fill(kit::Node("Block" + std::to_string(i), canvas, at, {cBlock, cBlock}), faces[i], 20);
    }
    // A division sign on the first block: a bar between two dots.
    const Vec2 first{-0.5f * cPitch, 0.5f * cPitch};
    kit::Fill(kit::Node("Bar", canvas, first, {52, 12}), th::cInk, 6);
    for (const float dy : {-20.0f, 20.0f})
      kit::Node("Dot", canvas, {first.x, first.y + dy}, {15, 15})
          ->AddComponent<engine::Image>(th::cInk, engine::Image::Shape::Circle);
  }
  engine::Scene::SetCurrent(previous);
}

}  // namespace scene
