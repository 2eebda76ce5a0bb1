/*
 * Checks that world values follow from local ones through chains of parents, and that moving a
 * transform in the tree keeps the promised values and a sound tree. Table-driven tests turn lists
 * of local poses into nested objects in a fresh scene, act on the innermost one or on a child
 * below it, and compare the result with hand-worked numbers or with values read before the change.
 * Sibling order, lookup by name and point conversion are tested on small trees in the same way.
 * Each test owns its scene, and the transforms are used through plain pointers while that scene is
 * alive.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vec3;

// One absolute tolerance for positions, scales and degrees alike. It leaves room for float
// rounding after several nested sines and products, even with coordinates near 1000.
constexpr float cTol = 1e-3f;

// Local values of one transform; rotations in degrees.
struct Pose {
  // The order of the fields matters, because the tables fill them by position: Pose{{100, 0}, {2,
  // 2, 1}, 90} is a position, a scale and a turn about z. Omitted trailing values keep the
  // defaults below, so Pose{} changes nothing.
  Vec3 position{};
  Vec3 scale{1, 1, 1};
  float rotationZ = 0;
  float rotationY = 0;
};

// Sets all four local values, defaults included, so the result doesn't depend on what the
// transform held before.
void apply(Transform* t, const Pose& p) {
  t->SetLocalPosition(p.position);
  t->SetLocalScale(p.scale);
  t->SetLocalRotationZ(p.rotationZ);
  t->SetLocalRotationY(p.rotationY);
}

// A chain of objects, outermost first; returns the innermost (nullptr when empty).
Transform* chain(Scene& scene, const std::string& prefix, const std::vector<Pose>& poses) {
  // Null for the first object makes it a scene root. With no poses it is also the return value,
  // which callers pass on as "no parent".
  Transform* parent = nullptr;
  for (size_t i = 0; i < poses.size(); ++i) {
    GameObject* o = scene.CreateObject(prefix + std::to_string(i), parent);
    apply(o->transform(), poses[i]);
    parent = o->transform();
  }
  return parent;
}

// Compares axis by axis with non-fatal checks, so one failure reports every axis that is off.
void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, cTol) << what;
  EXPECT_NEAR(actual.y, expected.y, cTol) << what;
  EXPECT_NEAR(actual.z, expected.z, cTol) << what;
}

// Where the transform's own unit axes land in the world: catches flips and
// rotations that a position and a scale length alone would hide.
struct WorldFrame {
  // The axes are stored as world end points, not as directions, so they include the origin. For an
  // unturned transform at (5, 0) with scale 2, xAxis is (7, 0).
  Vec3 origin, xAxis, yAxis;
};
WorldFrame frameOf(const Transform* t) {
  return {t->TransformPoint({0, 0, 0}), t->TransformPoint({1, 0, 0}), t->TransformPoint({0, 1, 0})};
}
// Comparing three points fixes position, turn, scale and mirroring in the plane together. The
// suffix in the message tells which of them moved.
void expectSameFrame(const WorldFrame& a, const WorldFrame& b, const std::string& what) {
  expectNear(a.origin, b.origin, what + " origin");
  expectNear(a.xAxis, b.xAxis, what + " x axis");
  expectNear(a.yAxis, b.yAxis, what + " y axis");
}

// ---- World values under nested parents ----------------------------------

struct WorldCase {
  // Becomes part of the generated test name, so it must be unique in its table and hold only
  // letters, digits and underscores, as the test library requires.
  const char* name;
  std::vector<Pose> parents;  // outermost first
  Pose child;
  Vec3 worldPosition;  // worked out by hand
  Vec3 worldScale;
};

// Empty on purpose: it only ties the case type to the TEST_P and to the table instantiated under
// the same suite name.
class TransformWorld : public ::testing::TestWithParam<WorldCase> {};

// The parents get their poses before the child exists, and nothing is read until the whole chain
// is set. This covers composition alone; updates after a read are covered by the
// TransformWorldCache tests.
TEST_P(TransformWorld, PositionAndScaleComposeThroughEveryParent) {
  const WorldCase& c = GetParam();
  Scene scene;
  Transform* parent = chain(scene, "p", c.parents);
  Transform* child = scene.CreateObject("child", parent)->transform();
  apply(child, c.child);
  expectNear(child->position(), c.worldPosition, "position");
  expectNear(child->lossyScale(), c.worldScale, "lossyScale");
}

// Work each case from the child outwards: scale, turn, then move, once per parent. ScalesMultiply
// takes (1, 1) times 3 plus (5, 0) to (8, 3), then times 2 to (16, 6), with scale 0.5 * 3 * 2 = 3.
// In VerticalAxisTurnNarrowsX the factor is cos 60 = 0.5, so x goes from 4 to 2, while the
// expected z stays 0: the turn narrows the width and adds no depth.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformWorld,
    ::testing::Values(
        WorldCase{"TranslationsAdd",
                  {Pose{{10, 20, 1}}, Pose{{1, 2, 2}}},
                  Pose{{3, 4, 3}},
                  {14, 26, 6},
                  {1, 1, 1}},
        WorldCase{"ScalesMultiply",
                  {Pose{{0, 0}, {2, 2, 1}}, Pose{{5, 0}, {3, 3, 1}}},
                  Pose{{1, 1}, {0.5f, 0.5f, 1}},
                  {16, 6, 0},
                  {3, 3, 1}},
        // (13, 6) in the grandparent, scaled by 2 and turned a quarter: (-12, 26) + (100, 0).
        WorldCase{"RotatedScaledGrandparent",
                  {Pose{{100, 0}, {2, 2, 1}, 90}, Pose{{10, 0}, {3, 3, 1}}},
                  Pose{{1, 2}},
                  {88, 26, 0},
                  {6, 6, 1}},
        WorldCase{"RotationsAdd",
                  {Pose{{}, {1, 1, 1}, 30}, Pose{{}, {1, 1, 1}, 60}},
                  Pose{{2, 0}},
                  {0, 2, 0},
                  {1, 1, 1}},
        WorldCase{"PerAxisScale", {Pose{{}, {2, 0.5f, 1}}}, Pose{{3, 4}}, {6, 2, 0}, {2, 0.5f, 1}},
        // A quarter turn after a per-axis scale: x (scaled by 2) now points up.
        WorldCase{"PerAxisScaleThenQuarterTurn",
                  {Pose{{}, {2, 1, 1}, 90}},
                  Pose{{1, 0}},
                  {0, 2, 0},
                  {2, 1, 1}},
        // Turning about the vertical axis by 60 degrees halves widths.
        WorldCase{"VerticalAxisTurnNarrowsX",
                  {Pose{{}, {1, 1, 1}, 0, 60}},
                  Pose{{4, 4}},
                  {2, 4, 0},
                  {0.5f, 1, 1}},
        WorldCase{"UniformScaleCarriesDepth",
                  {Pose{{}, {2, 2, 2}}, Pose{{}, {3, 3, 3}}},
                  Pose{},
                  {0, 0, 0},
                  {6, 6, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each step changes one ancestor and reads the child again, so a world value kept from the
// previous read would show at once. The changes add up, so the order of the steps is part of the
// expected numbers.
TEST(TransformWorldCache, ChildFollowsLaterChangesOfAnyAncestor) {
  Scene scene;
  Transform* grand = scene.CreateObject("grand")->transform();
  Transform* parent = scene.CreateObject("parent", grand)->transform();
  Transform* child = scene.CreateObject("child", parent)->transform();
  child->SetLocalPosition({1, 0, 0});
  parent->SetLocalPosition({10, 0, 0});
  // This read has to come before the changes. Without it the child's world value would be computed
  // for the first time after the turn, and a missed invalidation would go unnoticed.
  expectNear(child->position(), {11, 0, 0}, "before");  // fills the cached matrices

  // The change is two levels above the child, so it must reach it through the parent, which isn't
  // touched itself. A quarter turn takes (11, 0) to (0, 11).
  grand->SetLocalRotationZ(90);
  expectNear(child->position(), {0, 11, 0}, "after the grandparent turns");
  // The single number scales the distance from the grandparent, so 11 becomes 22. The earlier turn
  // has to survive the change of scale.
  grand->SetLocalScale(2);
  expectNear(child->position(), {0, 22, 0}, "after the grandparent grows");
  // With the parent's offset of 10 gone, only the child's own 1 is left, doubled and turned by the
  // grandparent: (0, 2).
  parent->SetLocalPosition({0, 0, 0});
  expectNear(child->position(), {0, 2, 0}, "after the parent moves");
}

// A world target has to be taken back through the parent: subtract its position, undo the turn,
// divide by the scale. For the target (0, 0) the offset (-50, 20) turned back by 30 degrees is
// about (-33.3, 42.3), and dividing by 2 and 0.5 gives a local position near (-16.7, 84.6).
TEST(TransformWorldCache, SetPositionLandsOnTheWorldPointUnderATurnedScaledParent) {
  Scene scene;
  Transform* parent = chain(scene, "p", {Pose{{50, -20}, {2, 0.5f, 1}, 30}});
  Transform* child = scene.CreateObject("child", parent)->transform();
  // The same child is moved from target to target, so the result must not depend on where it stood
  // before.
  for (Vec3 target : {Vec3{0, 0, 0}, Vec3{7, -3, 0}, Vec3{-120, 45, 0}}) {
    child->SetPosition(target);
    expectNear(child->position(), target, "SetPosition");
  }
}

// ---- Re-parenting ---------------------------------------------------------

struct ReparentCase {
  const char* name;
  std::vector<Pose> from;  // the old parent chain; empty: a root
  std::vector<Pose> to;    // the new parent chain; empty: back to the root
  // Local to the old parent, or to the world when the old chain is empty.
  Pose child;
};

// Both re-parenting suites run over this table, so a new case must make sense with world values
// kept and with local values kept. With world values kept, the result must also be expressible as
// a position, scale and turn: uneven scales appear here only with children that aren't turned,
// because such a pair would shear. RootToMovedParent, for example, turns the local position (3, 4,
// 1) into (-7, 9, -1) when the world is kept.
const ReparentCase cReparentCases[] = {
    {"RootToMovedParent", {}, {Pose{{10, -5, 2}}}, Pose{{3, 4, 1}}},
    {"RootToScaledParent", {}, {Pose{{0, 0}, {2, 2, 2}}}, Pose{{3, 4}, {1.5f, 1.5f, 1}}},
    {"RootToTurnedParent", {}, {Pose{{100, 0}, {1, 1, 1}, 90}}, Pose{{3, 4}, {1, 1, 1}, 10}},
    {"TurnedScaledToTurnedScaled",
     {Pose{{20, 30}, {2, 2, 1}, 30}},
     {Pose{{-40, 5}, {0.5f, 0.5f, 1}, -45}},
     Pose{{3, 4}, {1, 2, 1}, 0}},
    {"NestedToNested",
     {Pose{{5, 5}, {3, 3, 1}}, Pose{{1, 0}, {1, 1, 1}, 90}},
     {Pose{{0, 0}, {1, 1, 1}, 45}, Pose{{-2, 7}, {2, 2, 1}}},
     Pose{{1, 1}, {1, 1, 1}, 15}},
    {"ScaledParentToRoot", {Pose{{7, 8, 3}, {4, 4, 4}}}, {}, Pose{{1, -1, 1}, {0.5f, 0.5f, 1}}},
    {"PerAxisParentToRoot", {Pose{{0, 0}, {2, 0.5f, 1}}}, {}, Pose{{3, 4}}},
    {"TurnedPerAxisParentToRoot", {Pose{{0, 0}, {2, 1, 1}, 90}}, {}, Pose{{3, 4}}},
    {"FlippedChildToParent", {}, {Pose{{10, 10}}}, Pose{{1, 2}, {-1, 1, 1}}},
    {"FlippedChildToTurnedParent", {}, {Pose{{0, 0}, {2, 2, 1}, 30}}, Pose{{1, 2}, {-1, 1, 1}}},
    {"ChildToFlippedParent", {}, {Pose{{4, 0}, {-1, 1, 1}}}, Pose{{1, 2}, {1, 1, 1}, 20}},
    {"VerticalAxisTurnedChildToRoot",
     {Pose{{0, 0}, {2, 2, 1}}},
     {},
     Pose{{3, 0}, {1, 1, 1}, 0, 60}},
};

class TransformReparentKeepWorld : public ::testing::TestWithParam<ReparentCase> {};

// The expected values come from the transform itself before the move, not from hand-worked
// numbers. Their correctness therefore rests on the TransformWorld cases.
TEST_P(TransformReparentKeepWorld, WorldPositionScaleAndAxesStay) {
  const ReparentCase& c = GetParam();
  Scene scene;
  Transform* from = chain(scene, "from", c.from);
  Transform* to = chain(scene, "to", c.to);
  Transform* child = scene.CreateObject("child", from)->transform();
  apply(child, c.child);
  // Position, scale and frame are copied before the move; reading them afterwards would compare
  // the new state with itself.
  const Vec3 position = child->position();
  const Vec3 scale = child->lossyScale();
  const WorldFrame frame = frameOf(child);

  // True asks for new local values that keep the world pose. In TurnedPerAxisParentToRoot the
  // child at (3, 4) stands at (-4, 6) in the world, and as a root it needs that position, the
  // scale (2, 1) and a turn of 90.
  child->SetParent(to, true);

  EXPECT_EQ(child->parent(), to);
  expectNear(child->position(), position, "position");
  expectNear(child->lossyScale(), scale, "lossyScale");
  // The position alone can't show a lost mirror. In FlippedChildToParent the origin is (1, 2) and
  // the x axis ends at (0, 2); without the flip it would end at (2, 2).
  expectSameFrame(frameOf(child), frame, "world frame");
  // In VerticalAxisTurnedChildToRoot the world width is 2 * cos 60 = 1. A local scale of 1 with no
  // turn would pass every check above, so only this one shows that the turn was kept and not
  // folded into the scale.
  EXPECT_NEAR(child->localRotationY(), c.child.rotationY, cTol) << "the vertical turn is kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformReparentKeepWorld, ::testing::ValuesIn(cReparentCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TransformReparentKeepLocal : public ::testing::TestWithParam<ReparentCase> {};

// The counterpart of the suite above: the local numbers must come through untouched, and the world
// pose changes wherever the two parents differ.
TEST_P(TransformReparentKeepLocal, LocalValuesStayAndTheWorldFollowsTheNewParent) {
  const ReparentCase& c = GetParam();
  Scene scene;
  Transform* from = chain(scene, "from", c.from);
  Transform* to = chain(scene, "to", c.to);
  Transform* child = scene.CreateObject("child", from)->transform();
  apply(child, c.child);

  child->SetParent(to, false);

  EXPECT_EQ(child->parent(), to);
  expectNear(child->localPosition(), c.child.position, "localPosition");
  expectNear(child->localScale(), c.child.scale, "localScale");
  EXPECT_NEAR(child->localRotationZ(), c.child.rotationZ, cTol);
  EXPECT_NEAR(child->localRotationY(), c.child.rotationY, cTol);
  // The child's position is a point in its parent's space, so its own scale and turn play no part.
  // Without a parent local and world are the same. RootToMovedParent gives (3, 4, 1) + (10, -5, 2)
  // = (13, -1, 3).
  const Vec3 expected = to ? to->TransformPoint(c.child.position) : c.child.position;
  expectNear(child->position(), expected, "position under the new parent");
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformReparentKeepLocal, ::testing::ValuesIn(cReparentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A move has to update three things together: the child's parent, the child lists of both parents
// and the scene's list of roots. The steps build on each other, taking c from a to b and then to
// the root, and finally b under a.
TEST(TransformReparent, SceneRootsAndChildListsFollowTheMove) {
  Scene scene;
  Transform* a = scene.CreateObject("a")->transform();
  Transform* b = scene.CreateObject("b")->transform();
  Transform* c = scene.CreateObject("c", a)->transform();
  // Asks the scene for its roots on every call, so it reflects the moves made since the last one.
  const auto isRoot = [&](Transform* t) {
    const auto& r = scene.roots();
    return std::find(r.begin(), r.end(), t) != r.end();
  };

  c->SetParent(b);
  EXPECT_EQ(a->ChildCount(), 0);
  EXPECT_EQ(b->GetChild(0), c);
  EXPECT_FALSE(isRoot(c));

  // Null means "make it a root": the scene takes over the listing that b gives up.
  c->SetParent(nullptr);
  EXPECT_EQ(b->ChildCount(), 0);
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_TRUE(isRoot(c));

  b->SetParent(a);
  EXPECT_FALSE(isRoot(b));
  // The roots left are a and c. A count of 3 would mean that b is still listed, or that another
  // root is listed twice.
  EXPECT_EQ(scene.roots().size(), 2u);
}

struct CycleCase {
  const char* name;
  const char* mover;
  // Mover and target are names of objects in the chain a, b, c that the test builds, with a
  // outermost.
  const char* target;  // an ancestor-to-be that is the mover or one of its descendants
};

class TransformCycles : public ::testing::TestWithParam<CycleCase> {};

// Accepting such a move would close a ring: with a under c, no object would be without a parent,
// and a walk up the parents would never end. The refused call must leave the tree exactly as it
// was.
TEST_P(TransformCycles, MovingUnderItselfOrADescendantIsRefused) {
  const CycleCase& c = GetParam();
  Scene scene;
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b", a->transform());
  GameObject* cc = scene.CreateObject("c", b->transform());
  GameObject* objects[] = {a, b, cc};
  // Returns null for a name outside the chain. The cast gives both return statements the same
  // type, which the lambda's deduced return type requires.
  const auto named = [&](const char* n) {
    for (GameObject* o : objects)
      if (o->name() == n) return o->transform();
    return static_cast<Transform*>(nullptr);
  };

  named(c.mover)->SetParent(named(c.target));

  // All parents, child counts and roots are checked, not only the mover's, because a half-done
  // move could detach it from one list before being refused.
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(b->transform()->parent(), a->transform());
  EXPECT_EQ(cc->transform()->parent(), b->transform());
  EXPECT_EQ(a->transform()->ChildCount(), 1);
  EXPECT_EQ(b->transform()->ChildCount(), 1);
  EXPECT_EQ(cc->transform()->ChildCount(), 0);
  // Fatal, because the next line reads the first root and needs the list to hold one.
  ASSERT_EQ(scene.roots().size(), 1u);
  EXPECT_EQ(scene.roots()[0], a->transform());
}

// The targets lie zero, one and two levels below the mover, so comparing the target with the
// mover, or only with its direct children, isn't enough to pass.
INSTANTIATE_TEST_SUITE_P(Cases, TransformCycles,
                         ::testing::Values(CycleCase{"RootUnderItself", "a", "a"},
                                           CycleCase{"RootUnderChild", "a", "b"},
                                           CycleCase{"RootUnderGrandchild", "a", "c"},
                                           CycleCase{"MiddleUnderItsChild", "b", "c"},
                                           CycleCase{"LeafUnderItself", "c", "c"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Sibling order and lookup ---------------------------------------------

struct SiblingCase {
  const char* name;
  char mover;
  // The index below counts only for Index; the tables put 0 there for Last and First.
  enum Op { Index, Last, First } op;
  int index;
  const char* order;  // child names after the move
};

class TransformSiblings : public ::testing::TestWithParam<SiblingCase> {};

// The other children must keep their relative order, which is why the whole order is compared and
// not just the mover's index.
TEST_P(TransformSiblings, MoveChangesOnlyTheMoversPlace) {
  const SiblingCase& c = GetParam();
  Scene scene;
  Transform* parent = scene.CreateObject("parent")->transform();
  Transform* mover = nullptr;
  // Creation order is sibling order, so every case starts from "abcd". The mover must be one of
  // these letters, or the pointer would stay null.
  for (char n : std::string("abcd")) {
    Transform* t = scene.CreateObject(std::string(1, n), parent)->transform();
    if (n == c.mover) mover = t;
  }
  switch (c.op) {
    case SiblingCase::Index:
      mover->SetSiblingIndex(c.index);
      break;
    case SiblingCase::Last:
      mover->SetAsLastSibling();
      break;
    case SiblingCase::First:
      mover->SetAsFirstSibling();
      break;
  }
  std::string order;
  // One-letter names make the joined text a direct picture of the order. The index check ties
  // GetSiblingIndex to GetChild for every child, including those that shifted to make room.
  for (int i = 0; i < parent->ChildCount(); ++i) {
    order += parent->GetChild(i)->gameObject()->name();
    EXPECT_EQ(parent->GetChild(i)->GetSiblingIndex(), i);
  }
  EXPECT_EQ(order, c.order);
}

// The index is the place after the move, with the mover taken out first: a to 2 leaves "bcd", and
// inserting at 2 gives "bcad". Out-of-range values end at the nearest end, so 99 gives last and -3
// gives first.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformSiblings,
    ::testing::Values(SiblingCase{"FirstToThird", 'a', SiblingCase::Index, 2, "bcad"},
                      SiblingCase{"LastToFront", 'd', SiblingCase::Index, 0, "dabc"},
                      SiblingCase{"ToOwnPlace", 'b', SiblingCase::Index, 1, "abcd"},
                      SiblingCase{"PastTheEndClampsToLast", 'b', SiblingCase::Index, 99, "acdb"},
                      SiblingCase{"NegativeClampsToFirst", 'c', SiblingCase::Index, -3, "cabd"},
                      SiblingCase{"AsLast", 'a', SiblingCase::Last, 0, "bcda"},
                      SiblingCase{"LastAsLast", 'd', SiblingCase::Last, 0, "abcd"},
                      SiblingCase{"AsFirst", 'c', SiblingCase::First, 0, "cabd"}),
    [](const auto& info) { return std::string(info.param.name); });

// The moved object existed before it joined the parent, unlike the other two, so it takes the
// append path of SetParent: after a at 0 and b at 1 it gets index 2.
TEST(TransformSiblings, ReparentedChildGoesLast) {
  Scene scene;
  Transform* parent = scene.CreateObject("parent")->transform();
  scene.CreateObject("a", parent);
  scene.CreateObject("b", parent);
  Transform* moved = scene.CreateObject("moved")->transform();
  moved->SetParent(parent);
  EXPECT_EQ(moved->GetSiblingIndex(), 2);
  EXPECT_EQ(parent->GetChild(2), moved);
}

// One small tree serves every row, and the searches start at different levels. Results are
// compared as pointers, so finding a different object would fail too.
TEST(TransformFind, LooksAtDirectChildrenOnly) {
  Scene scene;
  Transform* root = scene.CreateObject("root")->transform();
  Transform* child = scene.CreateObject("child", root)->transform();
  Transform* grandchild = scene.CreateObject("grandchild", child)->transform();
  Transform* off = scene.CreateObject("off", root)->transform();
  off->gameObject()->SetActive(false);

  struct Case {
    Transform* from;
    const char* name;
    Transform* expected;
  } cases[] = {
      {root, "child", child},
      {root, "grandchild", nullptr},  // two levels down
      {child, "grandchild", grandchild},
      {root, "root", nullptr},         // not itself
      {root, "off", off},              // switched-off children are still children
      {root, "chil", nullptr},         // whole names only
      {grandchild, "child", nullptr},  // not upwards
  };
  for (const Case& c : cases) EXPECT_EQ(c.from->Find(c.name), c.expected) << c.name;
}

// The twins swap places between the two lookups. The answer has to follow the current sibling
// order, not the order of creation.
TEST(TransformFind, TwoChildrenOfOneNameGiveTheFirstInSiblingOrder) {
  Scene scene;
  Transform* root = scene.CreateObject("root")->transform();
  Transform* first = scene.CreateObject("twin", root)->transform();
  Transform* second = scene.CreateObject("twin", root)->transform();
  EXPECT_EQ(root->Find("twin"), first);
  second->SetAsFirstSibling();
  EXPECT_EQ(root->Find("twin"), second);
}

// ---- Point conversions ----------------------------------------------------

struct RoundTripCase {
  const char* name;
  std::vector<Pose> poses;  // the chain; the innermost does the converting
};

class TransformPointRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Both orders are tested because each covers a different input: first p is a local point, then the
// same numbers are taken as a world point.
TEST_P(TransformPointRoundTrip, InverseUndoesForwardBothWays) {
  Scene scene;
  const Transform* t = chain(scene, "t", GetParam().poses);
  // The origin shows a wrong offset, the unit points a wrong turn or scale, and the larger points
  // show errors that grow with distance.
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{-37.5f, 12.25f, 3},
                 Vec3{540, -960, -1}}) {
    const std::string at = "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    expectNear(t->InverseTransformPoint(t->TransformPoint(p)), p, "local " + at);
    expectNear(t->TransformPoint(t->InverseTransformPoint(p)), p, "world " + at);
  }
}

// Every scale here is non-zero and the vertical turn stays short of 90 degrees. A zero factor, or
// a width narrowed to nothing, would have no inverse to test.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformPointRoundTrip,
    ::testing::Values(
        RoundTripCase{"Identity", {Pose{}}}, RoundTripCase{"Moved", {Pose{{100, -50, 4}}}},
        RoundTripCase{"TurnedAndScaled", {Pose{{3, 4}, {2, 2, 1}, 37}}},
        RoundTripCase{"PerAxisUnderTurnedParent",
                      {Pose{{10, 0}, {1, 1, 1}, 120}, Pose{{-5, 5}, {3, 0.25f, 1}, -15}}},
        RoundTripCase{"Flipped", {Pose{{1, 1}, {-1, 1, 1}, 45}}},
        RoundTripCase{"VerticalAxisTurn", {Pose{{0, 0}, {1, 1, 1}, 0, 70}, Pose{{2, 2}}}},
        RoundTripCase{"DeepChain",
                      {Pose{{540, 960}, {0.5f, 0.5f, 1}}, Pose{{0, 100}, {1, 1, 1}, 90},
                       Pose{{20, 0}, {2, 2, 1}, -30}, Pose{{1, 1}, {1.5f, 1, 1}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
