#include "engine/ui/RaycastTargets.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RaycastTargets::refresh_(Scene& scene) {
  if (scene_ == &scene && version_ == scene.structureVersion()) return;
  scene_ = &scene;
  version_ = scene.structureVersion();
  ++builds_;
  nodes_.clear();
  moreGraphics_.clear();
  canvases_.clear();
  for (Transform* root : scene.roots()) {
    GameObject* object = root->gameObject();
    const Canvas* canvas = object->GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    const auto begin = static_cast<std::uint32_t>(nodes_.size());
    add_(object, -1);
    canvases_.push_back({canvas, begin, static_cast<std::uint32_t>(nodes_.size())});
  }
}

// Pre-order, in sibling order. An object that has no group, or no rectangle for
// a mask or a graphic, changes nothing for a hit: only its children are listed.
void RaycastTargets::add_(GameObject* object, std::int32_t parent) {
  if (!object->activeInHierarchy()) return;
  const CanvasGroup* group = object->GetComponent<CanvasGroup>();
  if (group && !group->enabled()) group = nullptr;
  const RectTransform* rect = object->GetComponent<RectTransform>();
  const RectMask* mask = rect ? object->GetComponent<RectMask>() : nullptr;
  if (mask && !mask->enabled()) mask = nullptr;
  const Graphic* graphic = nullptr;
  const auto moreBegin = static_cast<std::uint32_t>(moreGraphics_.size());
  if (rect)
    for (const auto& c : object->components())
      if (const Graphic* g = c->As<Graphic>(); g && g->enabled()) {
        if (graphic)
          moreGraphics_.push_back(g);
        else
          graphic = g;
      }
  const auto moreEnd = static_cast<std::uint32_t>(moreGraphics_.size());
  const bool listed = group || mask || graphic;
  const size_t at = nodes_.size();
  if (listed)
    nodes_.push_back({object, group, rect, mask, graphic, moreBegin, moreEnd, 0, parent, false});
  const std::int32_t under = listed ? static_cast<std::int32_t>(at) : parent;
  for (Transform* child : object->transform()->children()) add_(child->gameObject(), under);
  if (!listed) return;
  Node& node = nodes_[at];
  node.end = static_cast<std::uint32_t>(nodes_.size());
  for (size_t i = at + 1; i < node.end && !node.groupBelow; ++i)
    node.groupBelow = nodes_[i].group != nullptr || nodes_[i].groupBelow;
}

bool RaycastTargets::anyMoreTarget_(const Node& n) const {
  return std::any_of(moreGraphics_.begin() + n.moreBegin, moreGraphics_.begin() + n.moreEnd,
                     [](const Graphic* g) { return g->raycastTarget; });
}

// The canvases in ascending sorting order (scene order among equals); in each,
// a group that does not block raycasts closes its subtree to hits unless a
// group inside it starts afresh, and a mask closes its subtree outside its
// rectangle.
// An insertion sort: a handful of canvases, mostly in order already, and no allocation.
void RaycastTargets::sortCanvases_() {
  order_.clear();
  for (const CanvasSpan& span : canvases_) {
    order_.push_back(&span);
    for (size_t j = order_.size() - 1;
         j > 0 && order_[j - 1]->canvas->sortingOrder > order_[j]->canvas->sortingOrder; --j)
      std::swap(order_[j - 1], order_[j]);
  }
}

template <class F>
void RaycastTargets::walk_(Scene& scene, Vec2 screen, F&& hit) {
  refresh_(scene);
  sortCanvases_();
  if (blocking_.size() < nodes_.size()) blocking_.resize(nodes_.size());
  for (const CanvasSpan* span : order_) {
    for (std::uint32_t i = span->begin; i < span->end;) {
      const Node& n = nodes_[i];
      bool blocking = n.parent < 0 || blocking_[static_cast<size_t>(n.parent)];
      if (n.group)
        blocking = n.group->ignoreParentGroups ? n.group->blocksRaycasts
                                               : blocking && n.group->blocksRaycasts;
      if ((!blocking && !n.groupBelow) || (n.mask && !n.rect->ContainsWorldPoint(screen))) {
        i = n.end;
        continue;
      }
      blocking_[i] = blocking;
      if (blocking && isTarget_(n) && n.rect->ContainsWorldPoint(screen)) hit(n.object);
      ++i;
    }
  }
}

GameObject* RaycastTargets::Topmost(Scene& scene, Vec2 screen) {
  GameObject* top = nullptr;
  walk_(scene, screen, [&top](GameObject* o) { top = o; });
  return top;
}

std::vector<GameObject*> RaycastTargets::All(Scene& scene, Vec2 screen) {
  std::vector<GameObject*> hits;
  walk_(scene, screen, [&hits](GameObject* o) { hits.push_back(o); });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace engine
