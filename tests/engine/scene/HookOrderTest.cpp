/*
 * Pins down the order in which a Scene calls component hooks, from waking through activation,
 * updates and destruction. It drives the Scene directly, without an Engine: frame() runs the
 * phases by hand, and recorders append to one global log that the fixture empties before a test. A
 * test changes the scene, compares the complete log and often clears it, so that the next
 * comparison covers a single step. Some hooks run inside the call that causes them and others wait
 * for a phase, so where a test places its frame() calls is part of what it checks.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;

// Global so that recorders need no constructor arguments and a template's build function can add
// them as well.
std::vector<std::string> gLog;

// Writes every hook it receives as "<object>.<hook>".
class Recorder : public Component {
 public:
  void Awake() override { put("Awake"); }
  void OnEnable() override { put("OnEnable"); }
  void Start() override { put("Start"); }
  void Update() override { put("Update"); }
  void OnDisable() override { put("OnDisable"); }
  void OnDestroy() override { put("OnDestroy"); }

 private:
  void put(const char* hook) { gLog.push_back(gameObject()->name() + "." + hook); }
};

// The clock moves first so that the phases see the new frame's time. Destruction comes last, which
// lets requests made during Update be carried out in the same frame.
void frame(Scene& scene) {
  engine::Time::BeginFrame(1.0 / 60, 1.0 / 60);
  scene.UpdatePhase();
  scene.RoutinePhase(false);
  scene.RoutinePhase(true);
  scene.DestroyPhase();
}

class HookOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    engine::Time::Reset();
  }
  Scene scene;
};

TEST_F(HookOrder, TreeLifecycleFollowsTheWrittenOrder) {
  GameObject* root;
  GameObject* child;
  {
    // Holds back Awake until its destructor runs at the closing brace, by which time the tree is
    // complete.
    Scene::BuildScope build(scene);
    root = scene.CreateObject("root");
    child = scene.CreateObject("child", root->transform());
    child->AddComponent<Recorder>();  // added first, but the parent's Awake runs first
    root->AddComponent<Recorder>();
    EXPECT_TRUE(gLog.empty()) << "Awake must wait for the build scope to close";
  }
  // Waking goes down the tree, whatever order the parts were added in, and an object gets both
  // Awake and OnEnable before its child gets either.
  EXPECT_EQ(gLog, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake",
                                            "child.OnEnable"}));
  gLog.clear();

  frame(scene);
  // Here the order in which the parts were added counts, so the child comes first. All Starts run
  // before the first Update.
  EXPECT_EQ(gLog,
            (std::vector<std::string>{"child.Start", "root.Start", "child.Update", "root.Update"}))
      << "Start before the first Update, Update in creation order";
  gLog.clear();

  root->SetActive(false);
  // Switching off runs its hooks within the call, child before parent; switching on again goes
  // parent first. Awake is not repeated.
  EXPECT_EQ(gLog, (std::vector<std::string>{"child.OnDisable", "root.OnDisable"}));
  gLog.clear();
  frame(scene);
  EXPECT_TRUE(gLog.empty()) << "inactive objects get no Update";

  root->SetActive(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"root.OnEnable", "child.OnEnable"}));
  gLog.clear();

  engine::Ref<GameObject> childRef(child);
  // The request takes effect in two steps: Find no longer returns the object at once, while hooks
  // and freeing wait for the destroy phase.
  scene.Destroy(root);
  EXPECT_TRUE(childRef) << "destruction waits for the end of the frame";
  EXPECT_EQ(scene.Find("root"), nullptr);
  EXPECT_TRUE(gLog.empty());
  frame(scene);
  // No Update appears although a whole frame ran, so an object doomed before the frame is no
  // longer updated. The child finishes both of its hooks before the parent's begin.
  EXPECT_EQ(gLog, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy", "root.OnDisable",
                                            "root.OnDestroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(HookOrder, ObjectCreatedInactiveAwakesOnFirstActivation) {
  GameObject* o = scene.CreateObject("late");
  // Must come before AddComponent, since a part added to an active object wakes inside that call.
  o->SetActive(false);
  o->AddComponent<Recorder>();
  EXPECT_TRUE(gLog.empty());
  frame(scene);
  EXPECT_TRUE(gLog.empty());
  o->SetActive(true);
  frame(scene);
  EXPECT_EQ(gLog,
            (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(HookOrder, DisabledComponentNeverStartsAndDestroyOfNeverAwokenSkipsHooks) {
  GameObject* o = scene.CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  // The part has already woken and been enabled by now, so this yields an OnDisable at once. Start
  // would have come with the next frame and is never called.
  r->SetEnabled(false);
  frame(scene);
  EXPECT_EQ(gLog, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.OnDisable"}));
  gLog.clear();

  GameObject* sleeper = scene.CreateObject("sleeper");
  sleeper->SetActive(false);
  sleeper->AddComponent<Recorder>();
  scene.Destroy(sleeper);
  frame(scene);
  EXPECT_TRUE(gLog.empty()) << "a component that never woke gets no OnDestroy";
}

class Spawner : public Component {
 public:
  void Update() override {
    if (!spawned_) {
      // Limits the spawner to one object, so the second frame's log holds nothing but the first
      // object's Start and Update.
      spawned_ = true;
      engine::CreateGameObject("spawned")->AddComponent<Recorder>();
    }
  }
  bool spawned_ = false;
};

TEST_F(HookOrder, ComponentCreatedDuringUpdateStartsNextFrame) {
  scene.CreateObject("spawner")->AddComponent<Spawner>();
  frame(scene);
  // The new part wakes within the running Update, but that same phase gives it neither Start nor
  // Update.
  EXPECT_EQ(gLog, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable"}));
  gLog.clear();
  frame(scene);
  EXPECT_EQ(gLog, (std::vector<std::string>{"spawned.Start", "spawned.Update"}));
}

TEST_F(HookOrder, TemplateNamesRootCloneAndAwakesWholeTree) {
  engine::Template block("Block", [](GameObject* root) {
    root->AddComponent<Recorder>();
    engine::CreateGameObject("ShadowImage", root->transform())->AddComponent<Recorder>();
  });
  GameObject* parent = scene.CreateObject("slot");
  GameObject* made = block.Instantiate(parent->transform());
  EXPECT_EQ(made->name(), "Block(Clone)");
  EXPECT_EQ(parent->transform()->Find("Block(Clone)"), made->transform());
  // The root logs its Awake under the clone's name, so the name must be in place before the first
  // hook runs.
  EXPECT_EQ(gLog, (std::vector<std::string>{"Block(Clone).Awake", "Block(Clone).OnEnable",
                                            "ShadowImage.Awake", "ShadowImage.OnEnable"}));
}

// Awake that destroys its own component, or switches its object off: the component must not be
// enabled after it, whichever of the three roads woke it.
enum class AwakeDoes { DestroyItself, SwitchItsObjectOff };
class AwakeUndoes : public Recorder {
 public:
  explicit AwakeUndoes(AwakeDoes does) : does_(does) {}
  void Awake() override {
    // Logs before undoing anything, so "o.Awake" is recorded for both variants.
    Recorder::Awake();
    if (does_ == AwakeDoes::DestroyItself)
      gameObject()->scene()->Destroy(this);
    else
      gameObject()->SetActive(false);
  }

 private:
  AwakeDoes does_;
};

enum class WokenBy { AddedToAnActiveObject, ActivationOfItsObject, EndOfABuildScope };
struct WakeCase {
  const char* name;
  WokenBy road;
  AwakeDoes does;
};
// GoogleTest finds this by name lookup and prints the case's name where it would otherwise dump
// the struct's bytes.
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class HookOrderWake : public HookOrder, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(HookOrderWake, AwakeThatUndoesItsComponentKeepsOnEnableFromRunning) {
  const WakeCase& c = GetParam();
  GameObject* o = scene.CreateObject("o");
  switch (c.road) {
    case WokenBy::AddedToAnActiveObject:
      o->AddComponent<AwakeUndoes>(c.does);
      break;
    case WokenBy::ActivationOfItsObject:
      // Switched off first so that adding the part does not wake it. Awake then runs inside
      // SetActive(true), where one variant calls SetActive(false) on the same object.
      o->SetActive(false);
      o->AddComponent<AwakeUndoes>(c.does);
      o->SetActive(true);
      break;
    case WokenBy::EndOfABuildScope: {
      // Lives until the end of this case's block, so Awake runs there, after AddComponent has
      // returned and before the frame below.
      Scene::BuildScope build(scene);
      o->AddComponent<AwakeUndoes>(c.does);
      break;
    }
  }
  frame(scene);
  // A destroyed part did wake, so it is owed an OnDestroy, but it was never enabled and gets no
  // OnDisable. A switched-off object stays alive and logs nothing further.
  const std::vector<std::string> expected = c.does == AwakeDoes::DestroyItself
                                                ? std::vector<std::string>{"o.Awake", "o.OnDestroy"}
                                                : std::vector<std::string>{"o.Awake"};
  EXPECT_EQ(gLog, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, HookOrderWake,
    ::testing::Values(
        WakeCase{"AddedDestroys", WokenBy::AddedToAnActiveObject, AwakeDoes::DestroyItself},
        WakeCase{"ActivatedDestroys", WokenBy::ActivationOfItsObject, AwakeDoes::DestroyItself},
        WakeCase{"BuiltDestroys", WokenBy::EndOfABuildScope, AwakeDoes::DestroyItself},
        WakeCase{"AddedSwitchesOff", WokenBy::AddedToAnActiveObject, AwakeDoes::SwitchItsObjectOff},
        WakeCase{"ActivatedSwitchesOff", WokenBy::ActivationOfItsObject,
                 AwakeDoes::SwitchItsObjectOff},
        WakeCase{"BuiltSwitchesOff", WokenBy::EndOfABuildScope, AwakeDoes::SwitchItsObjectOff}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
