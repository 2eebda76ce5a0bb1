// The flat hit list must answer exactly as a walk of the scene tree does:
// random trees of rectangles, images, opacity groups and masks on two
// canvases, hit at random points, then changed between hits the way game code
// changes them (switches flipped, objects moved, resized, reordered, moved to
// another parent, switched off, made, destroyed), with or without anything
// that tells the list to rebuild.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "UiTestRig.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RaycastTargets.h"
#include "engine/ui/RectMask.h"

namespace {

using engine::CanvasGroup;
using engine::GameObject;
using engine::Graphic;
using engine::RectMask;
using engine::RectTransform;
using engine::Vec2;

// The tree walk the list stands in for, kept as plain as it can be.
bool freshGroupBelow(const GameObject* o) {
  // A group that ignores its parents can take hits again inside a branch that takes none, so such
  // a branch may be skipped only when this finds no such group. The answer is a mere "look
  // further": the group's own blocksRaycasts is judged later, in treeHits().
  for (const engine::Transform* child : o->transform()->children()) {
    const GameObject* c = child->gameObject();
    if (!c->activeInHierarchy()) continue;
    if (const auto* g = c->GetComponent<CanvasGroup>(); g && g->enabled() && g->ignoreParentGroups)
      return true;
    if (freshGroupBelow(c)) return true;
  }
  return false;
}

// Collects hits in draw order, parents before children and earlier siblings before later ones; the
// caller reverses them. `blocking` is passed by value, so what a group changes holds for its own
// branch and not for its siblings.
void treeHits(GameObject* o, Vec2 p, std::vector<GameObject*>& hits, bool blocking) {
  if (!o->activeInHierarchy()) return;
  if (const auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled())
    blocking = g->ignoreParentGroups ? g->blocksRaycasts : blocking && g->blocksRaycasts;
  if (!blocking && !freshGroupBelow(o)) return;
  const auto* rect = o->GetComponent<RectTransform>();
  // A mask that misses the point cuts off its whole branch, including groups that ignore their
  // parents. A disabled mask, or one without a rectangle, cuts nothing.
  if (const auto* m = o->GetComponent<RectMask>();
      m && m->enabled() && rect && !rect->ContainsWorldPoint(p))
    return;
  if (blocking && rect && rect->ContainsWorldPoint(p))
    for (const auto& c : o->components())
      if (const auto* g = dynamic_cast<const Graphic*>(c.get());
          g && g->enabled() && g->raycastTarget) {
        // An object is listed once even when it carries two images; one enabled image with
        // raycastTarget set is enough.
        hits.push_back(o);
        break;
      }
  for (engine::Transform* child : o->transform()->children())
    treeHits(child->gameObject(), p, hits, blocking);
}

std::vector<GameObject*> treeRaycast(engine::Scene& scene, Vec2 p) {
  std::vector<engine::Canvas*> canvases;
  for (engine::Transform* root : scene.roots())
    if (auto* c = root->gameObject()->GetComponent<engine::Canvas>(); c && c->isActiveAndEnabled())
      canvases.push_back(c);
  // Stable, so canvases with equal sortingOrder keep the order of the scene's roots. The later one
  // counts as drawn on top and, after the reversal below, comes first.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<GameObject*> hits;
  for (engine::Canvas* c : canvases) treeHits(c->gameObject(), p, hits, true);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

// Hits are compared by name so that a failure can be read; Grow() numbers its objects, which keeps
// the names apart.
std::vector<std::string> names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (const GameObject* o : objects) out.push_back(o ? o->name() : "(none)");
  return out;
}

class RaycastTargetsTest : public ui_test::UiTest {
 protected:
  // A fixed seed repeats the same draws on each run, so a failure can be reproduced from its
  // scene, round and point.
  std::mt19937 rng{20270102};
  // The first two entries are the canvases and the random objects follow. Change() relies on this
  // order.
  std::vector<GameObject*> objects;
  int made = 0;

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
  template <class V>
  auto& pick(V& v) {
    // `v` must not be empty: size() - 1 would wrap round to a huge index.
    return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
  }

  GameObject* Grow(GameObject* parent) {
    GameObject* o =
        Box("o" + std::to_string(made++), parent, {uniform(-400, 400), uniform(-700, 700)},
            {uniform(40, 700), uniform(40, 900)}, chance(0.7));
    if (auto* image = o->GetComponent<engine::Image>()) image->raycastTarget = chance(0.8);
    // Often a second image on the same object, with a switch of its own, to check that an object
    // is hit once and that either image is enough.
    if (chance(0.1)) o->AddComponent<engine::Image>()->raycastTarget = chance(0.5);
    if (chance(0.3)) {
      auto* g = o->AddComponent<CanvasGroup>();
      g->blocksRaycasts = chance(0.6);
      g->ignoreParentGroups = chance(0.3);
      if (chance(0.15)) g->SetEnabled(false);
    }
    if (chance(0.1)) o->AddComponent<RectMask>();
    // Inactive objects stay in `objects`, so Change() can switch them on later and new objects can
    // be grown under them.
    if (chance(0.08)) o->SetActive(false);
    objects.push_back(o);
    return o;
  }

  void BuildRandomScene() {
    objects = {canvas, MakeCanvas("Overlay", 1)};
    // The first two objects go one to each canvas, so neither starts empty; the rest hang under
    // any earlier entry, which gives trees of uneven depth.
    for (int i = 0; i < 120; ++i) Grow(i < 2 ? objects[static_cast<size_t>(i)] : pick(objects));
  }

  // One change, of the kinds the game makes between two hit tests.
  void Change() {
    // Skips the two canvases: with 122 entries the draw is 0 to 119 and the index 2 to 121. At
    // least three entries are needed.
    GameObject* o = objects[2 + std::uniform_int_distribution<size_t>(0, objects.size() - 3)(rng)];
    switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
      case 0:
        // Does nothing when the object has no group; such a round just repeats the comparison on
        // an unchanged scene.
        if (auto* g = o->GetComponent<CanvasGroup>()) g->blocksRaycasts = !g->blocksRaycasts;
        break;
      case 1:
        if (auto* g = o->GetComponent<CanvasGroup>())
          g->ignoreParentGroups = !g->ignoreParentGroups;
        break;
      case 2:
        if (auto* g = o->GetComponent<CanvasGroup>()) g->SetEnabled(!g->enabled());
        break;
      case 3:
        if (auto* image = o->GetComponent<engine::Image>())
          image->raycastTarget = !image->raycastTarget;
        break;
      case 4:
        if (auto* image = o->GetComponent<engine::Image>()) image->SetEnabled(!image->enabled());
        break;
      case 5:
        o->transform()->SetLocalPosition({uniform(-400, 400), uniform(-700, 700), 0});
        break;
      case 6:
        o->GetComponent<RectTransform>()->sizeDelta = {uniform(40, 700), uniform(40, 900)};
        break;
      case 7:
        o->SetActive(!o->activeSelf());
        break;
      case 8:
        o->transform()->SetSiblingIndex(0);
        break;
      case 9: {
        // The pick can be a canvas, a descendant of `o` or `o` itself; whatever tree results, both
        // walks are asked about that same tree.
        GameObject* parent = pick(objects);
        o->transform()->SetParent(parent->transform(), chance(0.5));
        break;
      }
      case 10:
        Grow(o);
        break;
      case 11:
        // The overlay starts at 1, so this flips it between 1 and -1, which changes the canvas
        // order without touching any object.
        if (auto* c = objects[1]->GetComponent<engine::Canvas>())
          c->sortingOrder = -c->sortingOrder;
        break;
    }
  }

  void ExpectSameHits(int round) {
    for (int i = 0; i < 25; ++i) {
      const Vec2 p{uniform(0, 1080), uniform(0, 1920)};
      const auto expected = treeRaycast(scene(), p);
      ASSERT_EQ(names(events().RaycastAll(scene(), p)), names(expected))
          << "round " << round << " at " << p.x << "," << p.y;
      // The single-hit query has to agree with the first entry of the full list, or be null when
      // that list is empty.
      ASSERT_EQ(events().Raycast(scene(), p), expected.empty() ? nullptr : expected.front());
    }
  }
};

TEST_F(RaycastTargetsTest, AnswersAsTheTreeWalkThroughRandomChanges) {
  for (int scene_number = 0; scene_number < 6; ++scene_number) {
    SCOPED_TRACE("scene " + std::to_string(scene_number));
    // Gives a new scene but does not reseed `rng`, so the six scenes differ from each other.
    SetUp();
    BuildRandomScene();
    Frame();
    ExpectSameHits(0);
    for (int round = 1; round <= 60; ++round) {
      // No Frame() separates a change from the hits after it, so the list has to notice changes by
      // itself.
      Change();
      ExpectSameHits(round);
    }
    // Destroyed objects are gone once the frame ends; until then they still take hits.
    for (int i = 0; i < 10; ++i) scene().Destroy(objects[2 + static_cast<size_t>(i) * 5]);
    ExpectSameHits(61);
    Frame();
    // The old entries include pointers to destroyed objects, so the list is refilled from the
    // canvases down. The loop goes by index because `objects` grows while it runs, which would
    // invalidate iterators.
    objects = {canvas, objects[1]};
    for (size_t i = 0; i < objects.size(); ++i)
      for (engine::Transform* child : objects[i]->transform()->children())
        objects.push_back(child->gameObject());
    ExpectSameHits(62);
  }
}

// What can change without the tree changing is read at each hit; the list is
// built again only after the tree changed.
TEST_F(RaycastTargetsTest, RebuiltOnlyWhenTheTreeChanges) {
  GameObject* below = Box("below", canvas, {0, 0}, {600, 600});
  GameObject* cover = Box("cover", canvas, {0, 0}, {400, 400});
  auto* group = cover->AddComponent<CanvasGroup>();
  const Vec2 centre = At(below);
  // A list of its own, apart from the event system's, so builds() counts only the calls made
  // through `hit`.
  engine::RaycastTargets targets;
  auto hit = [&] {
    GameObject* o = targets.Topmost(scene(), centre);
    return o ? o->name() : std::string("(none)");
  };

  EXPECT_EQ(hit(), "cover");
  EXPECT_EQ(hit(), "cover");
  EXPECT_EQ(targets.builds(), 1u);
  // Each switch is tried while the other one is on, so the group and the image are each shown to
  // hide `cover` alone.
  group->blocksRaycasts = false;
  EXPECT_EQ(hit(), "below");
  cover->GetComponent<engine::Image>()->raycastTarget = false;
  group->blocksRaycasts = true;
  EXPECT_EQ(hit(), "below");
  cover->GetComponent<engine::Image>()->raycastTarget = true;
  // `cover` is 400 wide, so after a move by 500 its left edge is 300 to the right of the point.
  cover->transform()->SetLocalPosition({500, 0, 0});
  EXPECT_EQ(hit(), "below");
  EXPECT_EQ(targets.builds(), 1u) << "switches and positions are read live";

  cover->transform()->SetLocalPosition({0, 0, 0});
  // Moved back over the point first, so `below` wins here only because of the new sibling order.
  cover->transform()->SetAsFirstSibling();
  EXPECT_EQ(hit(), "below");
  EXPECT_EQ(targets.builds(), 2u);
  below->SetActive(false);
  EXPECT_EQ(hit(), "cover");
  // A disabled group no longer counts, so the hit stays on `cover`, yet the list is rebuilt:
  // switching a component on or off counts as a tree change, unlike flipping blocksRaycasts.
  group->SetEnabled(false);
  EXPECT_EQ(hit(), "cover");
  Box("late", canvas, {0, 0}, {100, 100});
  EXPECT_EQ(hit(), "late");
  // Two so far, plus one each for the deactivated object, the disabled group and the new box.
  EXPECT_EQ(targets.builds(), 5u);

  // A new scene in the same place is never taken for the old one.
  SetUp();
  // `targets` outlives the first scene, while `hit` asks for scene() on each call. `below`,
  // `cover` and `group` belong to the old scene and must not be used here; `centre` is only a
  // point and still fits the new box.
  Box("other", canvas, {0, 0}, {100, 100});
  EXPECT_EQ(hit(), "other");
}

}  // namespace
