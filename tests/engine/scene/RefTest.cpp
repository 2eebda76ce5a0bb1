/*
 * Checks that a Ref follows the life of its target: it stays valid after a request to destroy and
 * turns empty once the frame that frees the target has ended. World builds a small tree, a RefCase
 * requests some destruction and lists what should be gone, and one parameterised test compares
 * refs to all objects and parts against that list before and after the frame. A separate test
 * covers refs as values: empty, null, copied, converted and compared.
 */
#include "engine/scene/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

// No hooks are overridden, since these tests ask only whether a part still exists.
class Part : public Component {};
class OtherPart : public Component {};

// parent (parts "A", "B") with child (part "C"), and a separate object "other" (part "D").
struct World {
  // The scene owns what is made here. These raw pointers are for requesting destruction and must
  // not be followed after the frame that carries it out.
  explicit World(engine::Scene& scene) {
    parent = scene.CreateObject("parent");
    child = scene.CreateObject("child", parent->transform());
    other = scene.CreateObject("other");
    parts["A"] = parent->AddComponent<Part>();
    parts["B"] = parent->AddComponent<OtherPart>();
    parts["C"] = child->AddComponent<Part>();
    parts["D"] = other->AddComponent<Part>();
  }
  GameObject* parent;
  GameObject* child;
  GameObject* other;
  // Held as the base type so that both kinds of part fit in one map.
  std::map<std::string, Component*> parts;
};

struct RefCase {
  const char* name;
  std::function<void(World&)> destroy;
  // Must name the parts as well as the objects, because an object takes its parts along:
  // destroying "child" gives {"child", "C"}.
  std::set<std::string> dead;  // objects and parts gone after the frame
};

class RefLiveness : public ::testing::TestWithParam<RefCase> {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine_ = std::make_unique<engine::Engine>();
  }
  void TearDown() override { engine_.reset(); }
  std::unique_ptr<engine::Engine> engine_;
};

TEST_P(RefLiveness, RefsTurnEmptyAtTheEndOfTheFrameExactlyForWhatWasDestroyed) {
  const RefCase& c = GetParam();
  World w(engine_->scene());
  std::map<std::string, Ref<GameObject>> objects{
      {"parent", w.parent}, {"child", w.child}, {"other", w.other}};
  // The range constructor turns each raw pointer into a Ref while its target is alive.
  std::map<std::string, Ref<Component>> parts(w.parts.begin(), w.parts.end());
  // Addresses from before the destruction, kept for comparison and never followed. void* lets
  // objects and parts share the map.
  std::map<std::string, void*> raw;
  for (auto& [name, ref] : objects) raw[name] = ref.Get();
  for (auto& [name, ref] : parts) raw[name] = ref.Get();
  // Lets the new objects go through an ordinary frame first, so the next one differs by the
  // requested destruction.
  engine_->Frame(1.0 / 60, 1.0 / 60);

  c.destroy(w);
  // A request alone must not empty a ref, even for a target that is about to go.
  for (auto& [name, ref] : objects) EXPECT_TRUE(ref) << name << " is gone before the frame ends";
  for (auto& [name, ref] : parts) EXPECT_TRUE(ref) << name << " is gone before the frame ends";

  engine_->Frame(1.0 / 60, 1.0 / 60);
  // Tests both ways of asking, the conversion to bool and Get(), which have to agree. With "A"
  // destroyed, its ref must give nullptr, while "B" must still give the address noted at the
  // start, not just some non-null pointer.
  const auto check = [&](const std::string& name, bool alive, void* got) {
    const bool shouldLive = !c.dead.count(name);
    EXPECT_EQ(alive, shouldLive) << name;
    EXPECT_EQ(got, shouldLive ? raw[name] : nullptr) << name;
  };
  for (auto& [name, ref] : objects) check(name, static_cast<bool>(ref), ref.Get());
  for (auto& [name, ref] : parts) check(name, static_cast<bool>(ref), ref.Get());
}

// "Nothing" is the control: a plain frame empties no ref. Several rows queue the same target
// twice, directly or through its owner, and the outcome must match a single request whichever came
// first.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefLiveness,
    ::testing::Values(RefCase{"Nothing", [](World&) {}, {}},
                      RefCase{"Child", [](World& w) { engine::Destroy(w.child); }, {"child", "C"}},
                      RefCase{"ParentTakesChildAndAllParts",
                              [](World& w) { engine::Destroy(w.parent); },
                              {"parent", "child", "A", "B", "C"}},
                      RefCase{"OnePartLeavesTheObjectAndTheOtherPart",
                              [](World& w) { engine::Destroy(w.parts["A"]); },
                              {"A"}},
                      RefCase{
                          "PartOfTheChild", [](World& w) { engine::Destroy(w.parts["C"]); }, {"C"}},
                      RefCase{"PartAndThenItsObject",
                              [](World& w) {
                                // The part is queued by itself and again through its object, so it
                                // must be released once.
                                engine::Destroy(w.parts["D"]);
                                engine::Destroy(w.other);
                              },
                              {"other", "D"}},
                      RefCase{"ObjectAndThenOneOfItsParts",
                              [](World& w) {
                                // The same overlap the other way round: the part's owner is
                                // already doomed when the part is named. "child" and "C" go too,
                                // through the parent.
                                engine::Destroy(w.parent);
                                engine::Destroy(w.parts["B"]);
                              },
                              {"parent", "child", "A", "B", "C"}},
                      RefCase{"TwiceIsOnce",
                              [](World& w) {
                                engine::Destroy(w.child);
                                engine::Destroy(w.child);
                              },
                              {"child", "C"}},
                      RefCase{"ChildThenParent",
                              [](World& w) {
                                engine::Destroy(w.child);
                                engine::Destroy(w.parent);
                              },
                              {"parent", "child", "A", "B", "C"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefValue, EmptyNullAndConvertedRefs) {
  engine::Time::Reset();
  // Declared before the refs below, so it is destroyed after them.
  engine::Engine eng;
  GameObject* o = eng.scene().CreateObject("o");
  Part* part = o->AddComponent<Part>();

  EXPECT_FALSE(Ref<Part>());
  EXPECT_FALSE(Ref<Part>(nullptr));
  EXPECT_EQ(Ref<Part>().Get(), nullptr);

  Ref<Part> typed(part);
  Ref<Component> widened = typed;  // shares the target's liveness
  // Compares a ref with a raw pointer; the cast brings the part to the ref's own target type.
  EXPECT_TRUE(widened == static_cast<Component*>(part));
  Ref<Part> copy = typed;
  copy.Reset();
  EXPECT_FALSE(copy);
  EXPECT_TRUE(typed) << "resetting a copy leaves the original";

  engine::Destroy(part);
  // Destruction is carried out when this frame ends, so the checks of dead refs have to follow it.
  eng.Frame(1.0 / 60, 1.0 / 60);
  EXPECT_FALSE(typed);
  EXPECT_FALSE(widened);
  // A dead ref compares equal to null although it once had a target, so callers need not tell
  // "never set" from "gone".
  EXPECT_TRUE(widened == nullptr);
  EXPECT_TRUE(typed == Ref<Part>()) << "every dead ref equals the empty one";
}

}  // namespace
