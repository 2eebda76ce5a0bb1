/*
 * Runs ApplyLayout on each active, enabled layout controller in the scene, deepest first, so a
 * controller has run before those on its ancestors.
 */
#include "engine/ui/LayoutController.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

void RunLayout(Scene& scene) {
  std::vector<std::pair<int, ILayoutController*>> controllers;
  for (ILayoutController* c : scene.FindObjectsOfType<ILayoutController>()) {
    auto* component = dynamic_cast<Component*>(c);
    if (!component || !component->isActiveAndEnabled()) continue;
    int depth = 0;
    for (Transform* t = component->transform()->parent(); t; t = t->parent()) ++depth;
    controllers.emplace_back(depth, c);
  }
  // Stable, so controllers at equal depth keep the order the scene listed them in.
  std::stable_sort(controllers.begin(), controllers.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [depth, c] : controllers) c->ApplyLayout();
}

}  // namespace engine
