// The pointer's view of a scene: every object on an active canvas that can
// take or stop a hit (a graphic, an opacity group, a clipping mask), as one
// flat list in draw order with each subtree's extent, rebuilt only when the
// scene's tree changes. A hit test walks this list instead of the tree, and
// reads what may change from frame to frame (positions, sizes, the groups'
// switches, the graphics' raycastTarget, the canvases' order) as it goes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class RectMask;
class RectTransform;
class Scene;

class RaycastTargets {
 public:
  // The topmost object hit at a screen point, or nullptr.
  GameObject* Topmost(Scene& scene, Vec2 screen);
  // Every object hit at a screen point, topmost first.
  std::vector<GameObject*> All(Scene& scene, Vec2 screen);

  // How many times the list has been built (for tests of when it is rebuilt).
  std::uint64_t builds() const { return builds_; }

 private:
  struct Node {
    GameObject* object;
    const CanvasGroup* group;   // its opacity group, if enabled
    const RectTransform* rect;  // its rectangle (masks and graphics need one)
    const RectMask* mask;       // its clipping mask, if enabled and it has a rectangle
    const Graphic* graphic;     // its first enabled graphic
    std::uint32_t moreBegin;    // the others, in moreGraphics_
    std::uint32_t moreEnd;
    std::uint32_t end;    // one past the last node of its subtree
    std::int32_t parent;  // the nearest listed ancestor, or -1
    bool groupBelow;      // a node of its subtree has an opacity group
  };
  struct CanvasSpan {
    const Canvas* canvas;
    std::uint32_t begin, end;
  };

  void refresh_(Scene& scene);
  void sortCanvases_();
  void add_(GameObject* object, std::int32_t parent);
  // Whether one of its graphics is a raycast target now.
  bool isTarget_(const Node& node) const {
    return node.graphic &&
           (node.graphic->raycastTarget || (node.moreEnd > node.moreBegin && anyMoreTarget_(node)));
  }
  bool anyMoreTarget_(const Node& node) const;
  // Calls hit(object) for each object hit, in draw order (the last is topmost).
  template <class F>
  void walk_(Scene& scene, Vec2 screen, F&& hit);

  const Scene* scene_ = nullptr;
  std::uint64_t version_ = 0;
  std::uint64_t builds_ = 0;
  std::vector<Node> nodes_;
  std::vector<const Graphic*> moreGraphics_;
  std::vector<CanvasSpan> canvases_;
  // Scratch for a walk: the canvases in order, and whether each node visited takes hits.
  std::vector<const CanvasSpan*> order_;
  std::vector<std::uint8_t> blocking_;
};

}  // namespace engine
