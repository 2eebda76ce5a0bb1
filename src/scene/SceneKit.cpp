/*
 * Small helpers from which the scene builders make their objects. Node creates an object with a
 * size and a local position, Fill adds a coloured shape to an object that exists already, and
 * Label makes a node and puts a text on it, returning the text rather than the object.
 */
#include "scene/SceneKit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace scene::kit {

engine::GameObject* Node(std::string name, engine::Transform* parent, engine::Vec2 position,
                         engine::Vec2 size) {
  engine::GameObject* o = engine::CreateGameObject(std::move(name), parent);
  o->AddComponent<engine::RectTransform>(size);
  o->transform()->SetLocalPosition({position.x, position.y, 0});
  return o;
}

engine::GameObject* Node(std::string name, engine::GameObject* parent, engine::Vec2 position,
                         engine::Vec2 size) {
  // A null parent is passed on as a null transform, so callers need not test for it.
  return Node(std::move(name), parent ? parent->transform() : nullptr, position, size);
}

engine::Image* Fill(engine::GameObject* o, engine::Color color, float radius) {
  // A radius of 0 or less gives a plain rectangle, anything above it a rounded one.
  return o->AddComponent<engine::Image>(
      color, radius > 0 ? engine::Image::Shape::Rounded : engine::Image::Shape::Rect, radius);
}

engine::Text* Label(std::string name, engine::Transform* parent, engine::Vec2 position,
                    engine::Vec2 size, std::string text, float font_size, engine::Color color,
                    engine::Text::Align align) {
  engine::GameObject* o = Node(std::move(name), parent, position, size);
  return o->AddComponent<engine::Text>(std::move(text), font_size, color, align);
}

}  // namespace scene::kit
