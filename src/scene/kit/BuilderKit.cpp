/*
 * Builds a scene's objects, labels, buttons and windows from code. Node makes the bare object with
 * its size and place, and the larger builders start from it and add their components or children.
 * The overloads that take a parent object pass on its transform, or nullptr when there is no
 * parent. BuildWindowPanel joins these pieces into a window that starts out of place and a slide
 * that brings it in.
 */
#include "scene/kit/BuilderKit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "scene/kit/Theme.h"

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
  return Node(std::move(name), parent ? parent->transform() : nullptr, position, size);
}

engine::GameObject* FullScreen(std::string name, engine::GameObject* parent) {
  // The canvas size is only what it starts with; FillParent then fits it to its parent.
  engine::GameObject* o = Node(std::move(name), parent, {0, 0}, theme::cCanvasSize);
  o->GetComponent<engine::RectTransform>()->FillParent();
  return o;
}

engine::Image* Fill(engine::GameObject* o, engine::Color color, float radius) {
  // A radius of 0 or less gives a plain rectangle.
  return o->AddComponent<engine::Image>(
      color, radius > 0 ? engine::Image::Shape::Rounded : engine::Image::Shape::Rect, radius);
}

engine::Image* Picture(engine::GameObject* o, engine::Color color, float radius) {
  engine::Image* image = Fill(o, color, radius);
  // For decoration: presses pass through it to whatever lies beneath, which a plain Fill would
  // catch.
  image->raycastTarget = false;
  return image;
}

engine::Text* Label(std::string name, engine::Transform* parent, engine::Vec2 position,
                    engine::Vec2 size, std::string text, float font_size, engine::Color color,
                    Weight weight, engine::Text::Align align) {
  engine::GameObject* o = Node(std::move(name), parent, position, size);
  auto* label = o->AddComponent<engine::Text>(std::move(text), font_size, color, align);
  label->bold = weight == Weight::Bold;
  return label;
}

engine::Text* Label(std::string name, engine::GameObject* parent, engine::Vec2 position,
                    engine::Vec2 size, std::string text, float font_size, engine::Color color,
                    Weight weight, engine::Text::Align align) {
  return Label(std::move(name), parent ? parent->transform() : nullptr, position, size,
               std::move(text), font_size, color, weight, align);
}

engine::Button* TextButton(std::string name, engine::Transform* parent, engine::Vec2 position,
                           engine::Vec2 size, std::string caption, float font_size,
                           engine::Color fill, engine::Color ink, std::function<void()> action) {
  engine::GameObject* o = Node(std::move(name), parent, position, size);
  // The corners follow the height: a button 100 high gets a radius of 30.
  o->AddComponent<engine::Image>(fill, engine::Image::Shape::Rounded, size.y * 0.3f);
  // The caption's box is 40 narrower and 16 lower than the button, so 400 by 100 leaves 360 by 84.
  // The button has to be larger than 40 by 16 for any room to remain.
  Label("Caption", o, {0, 0}, {size.x - 40, size.y - 16}, std::move(caption), font_size, ink,
        Weight::Bold);
  auto* button = o->AddComponent<engine::Button>();
  button->AddListener(std::move(action));
  return button;
}

WindowPanel BuildWindowPanel(const std::string& name, engine::Transform* canvas,
                             engine::Vec2 window_size) {
  constexpr float cSlideDrop = 160;  // how far below its place the hidden window waits
  constexpr float cCorner = 56;
  engine::GameObject* root = Node(name, canvas, {0, 0}, theme::cCanvasSize);
  root->GetComponent<engine::RectTransform>()->FillParent();
  // It has to be on the root itself: a KeyPanel added there looks for the group on its own object.
  root->AddComponent<engine::CanvasGroup>();
  // Made before the window so that it lies behind it, and it catches presses around the window.
  Fill(FullScreen("Backdrop", root), theme::cScrim, 0);
  engine::GameObject* window = Node("Window", root->transform(), {0, -cSlideDrop}, window_size);
  // Set 14 lower than the face, so a strip shows along the bottom edge. It takes no presses; one
  // on that strip reaches the backdrop.
  Fill(Node("Shadow", window->transform(), {0, -14}, window_size), theme::cShadow, cCorner)
      ->raycastTarget = false;
  // Still a raycast target, so a press on an empty part of the window stops here and not at the
  // backdrop.
  Fill(Node("Face", window->transform(), {0, 0}, window_size), theme::cBackground, cCorner);
  auto* slide = root->AddComponent<PN::Scene::SlideInSceneObjController>();
  slide->slideInObj = window;
  slide->slideInPos = {0, 0, 0};
  // The same place the window was created at. If the two differed, the window would jump when its
  // slide began.
  slide->slideOutPos = {0, -cSlideDrop, 0};
  return {root, window, slide};
}

}  // namespace scene::kit
