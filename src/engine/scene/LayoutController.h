// Implemented by components that place or size their children (layout
// groups, scroll views). The engine's layout phase runs them deepest first,
// so a group sees its children's sizes already settled.
#pragma once

namespace engine {

class Scene;

struct ILayoutController {
  virtual ~ILayoutController() = default;
  virtual void ApplyLayout() = 0;
};

// Runs every active layout controller of the scene, deepest object first.
void RunLayout(Scene& scene);

}  // namespace engine
