/*
 * Collects the active layout controllers with their depth in the tree, sorts them and applies them
 * from the deepest up.
 */
#include "engine/scene/LayoutController.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

void RunLayout(Scene& scene) {
  if (scene.layoutControllers().empty()) return;
  std::vector<std::pair<int, ILayoutController*>> controllers;
  for (Component* component : scene.layoutControllers()) {
    if (!component->isActiveAndEnabled()) continue;
    auto* c = component->As<ILayoutController>();
    int depth = 0;
    // Counts ancestors: a root has 0, its grandchild 2, so the grandchild is laid out first; equal
    // depths keep list order.
    for (Transform* t = component->transform()->parent(); t; t = t->parent()) ++depth;
    controllers.emplace_back(depth, c);
  }
  std::stable_sort(controllers.begin(), controllers.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [depth, c] : controllers) c->ApplyLayout();
}

}  // namespace engine
