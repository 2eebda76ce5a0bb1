/*
 * Checks which objects and components a scene's lookups by name and by type return while objects
 * are switched off, moved or marked for destruction. The parameterised test builds one small tree,
 * runs a frame, lets the case change the tree, then queries both the scene and the free functions
 * in engine. No frame runs between that change and the queries, so the change has to count at
 * once. Two further tests build their own engine to cover derived component types and objects that
 * share a name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace {

using engine::GameObject;

class Marker : public engine::Component {};
class SpecialMarker : public Marker {};

struct FindCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold just letters,
  // digits and underscores.
  const char* name;
  // Prepares the object named "target" (which carries a Marker) inside the frame.
  std::function<void(engine::Scene&, GameObject* target, GameObject* holder)> prepare;
  // Also decides the type lookups: true expects target's Marker, false the one on "fallback".
  bool found;
};

class SceneFind : public ::testing::TestWithParam<FindCase> {
 protected:
  void SetUp() override {
    // Game time is static and outlives an engine, so it is set back before a new one is built.
    engine::Time::Reset();
    engine_ = std::make_unique<engine::Engine>();
  }
  void TearDown() override { engine_.reset(); }
  std::unique_ptr<engine::Engine> engine_;
};

// "holder" holds "target" (with a Marker); "fallback" is a later, plain active
// object with a Marker that the type lookups fall back to.
TEST_P(SceneFind, NameAndTypeLookupsSeeOnlyLiveActiveObjects) {
  const FindCase& c = GetParam();
  engine::Scene& scene = engine_->scene();
  GameObject* holder = scene.CreateObject("holder");
  // Created before "fallback" on purpose: the type lookups take the first match in creation order,
  // so target's Marker wins whenever target counts.
  GameObject* target = scene.CreateObject("target", holder->transform());
  Marker* targetMarker = target->AddComponent<Marker>();
  GameObject* fallback = scene.CreateObject("fallback");
  Marker* fallbackMarker = fallback->AddComponent<Marker>();
  engine_->Frame(1.0 / 60, 1.0 / 60);

  c.prepare(scene, target, holder);

  EXPECT_EQ(scene.Find("target"), c.found ? target : nullptr);
  // The free functions are given no scene and must reach the same one through the running engine.
  EXPECT_EQ(engine::Find("target"), c.found ? target : nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), c.found ? targetMarker : fallbackMarker);
  EXPECT_EQ(engine::FindObjectOfType<Marker>(), c.found ? targetMarker : fallbackMarker);
  const auto all = scene.FindObjectsOfType<Marker>();
  // Counting, rather than searching, also catches a component that is listed twice.
  EXPECT_EQ(std::count(all.begin(), all.end(), targetMarker), c.found ? 1 : 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), fallbackMarker), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFind,
    ::testing::Values(
        FindCase{"Active", [](engine::Scene&, GameObject*, GameObject*) {}, true},
        FindCase{"SwitchedOff",
                 [](engine::Scene&, GameObject* t, GameObject*) { t->SetActive(false); }, false},
        FindCase{"ParentSwitchedOff",
                 [](engine::Scene&, GameObject*, GameObject* h) { h->SetActive(false); }, false},
        FindCase{"SwitchedOffAndOnAgain",
                 [](engine::Scene&, GameObject* t, GameObject*) {
                   t->SetActive(false);
                   t->SetActive(true);
                 },
                 true},
        FindCase{"DestroyRequested",
                 [](engine::Scene& s, GameObject* t, GameObject*) { s.Destroy(t); }, false},
        FindCase{"ParentDestroyRequested",
                 [](engine::Scene& s, GameObject*, GameObject* h) { s.Destroy(h); }, false},
        FindCase{"MovedUnderADoomedObject",
                 [](engine::Scene& s, GameObject* t, GameObject*) {
                   // The destroy request comes before the move, when doomed has no children.
                   // Marking just the children present at that moment would miss target, so its
                   // present ancestors have to count.
                   GameObject* doomed = s.CreateObject("doomed");
                   s.Destroy(doomed);
                   t->transform()->SetParent(doomed->transform());
                 },
                 false},
        FindCase{"MovedOutOfADoomedParent",
                 [](engine::Scene& s, GameObject* t, GameObject* h) {
                   // The reverse order: target is inside the doomed tree when the request is made,
                   // but leaves before a frame carries it out, and so survives.
                   s.Destroy(h);
                   t->transform()->SetParent(nullptr);
                 },
                 true},
        FindCase{"MovedUnderASwitchedOffObject",
                 [](engine::Scene& s, GameObject* t, GameObject*) {
                   // As with the doomed object, the parent is switched off first and target,
                   // itself still switched on, becomes hidden by moving in.
                   GameObject* off = s.CreateObject("off");
                   off->SetActive(false);
                   t->transform()->SetParent(off->transform());
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneFindByType, DestroyedOrDisabledComponentsAndDerivedTypes) {
  engine::Time::Reset();
  engine::Engine eng;
  engine::Scene& scene = eng.scene();
  GameObject* o = scene.CreateObject("o");
  Marker* first = o->AddComponent<Marker>();
  SpecialMarker* special = o->AddComponent<SpecialMarker>();

  // The plain Marker was added earlier but is no SpecialMarker, so it must be passed over.
  EXPECT_EQ(scene.FindObjectOfType<SpecialMarker>(), special) << "by exact type";
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), first) << "first in creation order";
  scene.Destroy(first);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), special)
      << "a component being destroyed is skipped; derived types count";
  EXPECT_EQ(scene.Find("o"), o) << "destroying a component leaves its object findable";
  // The frame carries out the pending destroy. The answers must match those given while it was
  // pending, with special as the one Marker left.
  eng.Frame(1.0 / 60, 1.0 / 60);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), special);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 1u);
}

TEST(SceneFindByName, FirstActiveOfTheNameInCreationOrder) {
  engine::Time::Reset();
  engine::Engine eng;
  engine::Scene& scene = eng.scene();
  GameObject* a = scene.CreateObject("twin");
  // The middle one in creation order sits inside a, so it shares a's fate until it is moved out.
  GameObject* b = scene.CreateObject("twin", a->transform());
  GameObject* c = scene.CreateObject("twin");
  EXPECT_EQ(scene.Find("twin"), a);
  a->SetActive(false);  // takes its child b with it
  EXPECT_EQ(scene.Find("twin"), c);
  a->SetActive(true);
  // a is active again here, so the pending destroy alone must hide it and its child b.
  scene.Destroy(a);
  EXPECT_EQ(scene.Find("twin"), c);
  // b became a root after c did, yet it is found first because it was created earlier.
  b->transform()->SetParent(nullptr);
  EXPECT_EQ(scene.Find("twin"), b) << "b left the doomed tree";
  // A part of a name does not match, and an empty name finds nothing.
  EXPECT_EQ(scene.Find("twi"), nullptr);
  EXPECT_EQ(scene.Find(""), nullptr);
}

}  // namespace
