/*
 * Resolves a group setting by walking from the object up to the root on every query, so a changed
 * group counts at the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

float CanvasGroup::AlphaAt(const GameObject* object) {
  float alpha = 1.0f;
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
    // A disabled group is passed over whole, its ignoreParentGroups included.
    if (!g || !g->enabled()) continue;
    alpha *= g->alpha;
    // The group's own alpha is already in the product: 0.5 inside an ignored 0.2 gives 0.5, not
    // 0.1.
    if (g->ignoreParentGroups) break;
  }
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    // One switched-off group decides the answer, whatever the groups further up say.
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->blocksRaycasts) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace engine
