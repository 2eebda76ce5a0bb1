// Small building blocks the scene builders share: a UI node with its
// rectangle, a full-screen node, a fill and a picture, a text label on a node
// of its own, a button with a caption, a button bound to a component, and the
// slide-in window panel of the dialogs and the ranking.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace PN::Scene {
class SlideInSceneObjController;
}

namespace scene::kit {

// A new object under `parent` at a local position with a rectangle of `size` (canvas units).
engine::GameObject* Node(std::string name, engine::Transform* parent, engine::Vec2 position,
                         engine::Vec2 size);

// The same under an object.
engine::GameObject* Node(std::string name, engine::GameObject* parent, engine::Vec2 position,
                         engine::Vec2 size);

// A node of the whole layout's size, stretched over its parent.
engine::GameObject* FullScreen(std::string name, engine::GameObject* parent);

// A filled rectangle on `o`, its corners rounded by `radius` (local units) when above 0.
engine::Image* Fill(engine::GameObject* o, engine::Color color, float radius);

// The same as a picture: it takes no pointer hits, so what lies below it does.
engine::Image* Picture(engine::GameObject* o, engine::Color color, float radius);

enum class Weight { Regular, Bold };

// A node carrying one Text.
engine::Text* Label(std::string name, engine::Transform* parent, engine::Vec2 position,
                    engine::Vec2 size, std::string text, float font_size, engine::Color color,
                    Weight weight = Weight::Regular,
                    engine::Text::Align align = engine::Text::Align::Center);

// The same under an object.
engine::Text* Label(std::string name, engine::GameObject* parent, engine::Vec2 position,
                    engine::Vec2 size, std::string text, float font_size, engine::Color color,
                    Weight weight = Weight::Regular,
                    engine::Text::Align align = engine::Text::Align::Center);

// A rounded button of `fill` colour with a bold caption; its click runs `action`.
engine::Button* TextButton(std::string name, engine::Transform* parent, engine::Vec2 position,
                           engine::Vec2 size, std::string caption, float font_size,
                           engine::Color fill, engine::Color ink, std::function<void()> action);

// Binds a click of `b` to `call(*target)`, skipped once the target is gone.
template <class T, class F>
void OnClick(engine::Button* b, T* target, F call) {
  engine::Ref<T> ref(target);
  b->AddListener([ref, call] {
    if (ref) call(*ref);
  });
}

// A full-screen panel: a dimmed backdrop that takes the pointer, and its
// window (a card with a shadow), the content that slides. Hidden, the window
// waits a little below its place and rises as the panel fades in.
struct WindowPanel {
  engine::GameObject* root;
  engine::GameObject* window;
  PN::Scene::SlideInSceneObjController* slide;
};
WindowPanel BuildWindowPanel(const std::string& name, engine::Transform* canvas,
                             engine::Vec2 window_size);

}  // namespace scene::kit
