// The opacity group of a UI subtree: alpha multiplies down the tree, and the
// interactable and blocks-raycasts switches apply to the whole subtree.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  // False lets pointer hits pass through the subtree to what lies below.
  bool blocksRaycasts = true;
  // Start a fresh group: ignore the groups above.
  bool ignoreParentGroups = false;

  // Effective values of the groups above and on `object`.
  static float AlphaAt(const class GameObject* object);
  static bool InteractableAt(const class GameObject* object);
  static bool BlocksRaycastsAt(const class GameObject* object);
};

}  // namespace engine
