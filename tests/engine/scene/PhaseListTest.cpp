// The frame phases call only the components that take part in them, from
// lists kept beside the scene; these cases pin that the lists keep creation
// order whatever order components wake or start routines in, and that a hook
// is called wherever the class gets it from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;

std::vector<std::string> gLog;

void put(const Component* c, const char* hook) {
  gLog.push_back(c->gameObject()->name() + "." + hook);
}

class Recorder : public Component {
 public:
  void Awake() override { put(this, "Awake"); }
  void Start() override { put(this, "Start"); }
  void Update() override { put(this, "Update"); }
};

// Switches objects on in its Start.
class Switcher : public Recorder {
 public:
  std::vector<GameObject*> targets;
  void Start() override {
    Recorder::Start();
    for (GameObject* o : targets) o->SetActive(true);
  }
};

// Update and OnGUI come from a base class, or are declared private.
class BaseWithHooks : public Component {
 public:
  void Update() override { put(this, "Update"); }
  void OnGUI() override { put(this, "OnGUI"); }
};
class InheritsHooks : public BaseWithHooks {};
class PrivateHooks : public Component {
  void Start() override { put(this, "Start"); }
  void Update() override { put(this, "Update"); }
  void OnGUI() override { put(this, "OnGUI"); }
};

engine::Routine logNextFrame(std::string name) {
  co_await engine::NextFrame{};
  gLog.push_back(name);
}

void frame(Scene& scene) {
  engine::Time::BeginFrame(1.0 / 60, 1.0 / 60);
  scene.UpdatePhase();
  scene.RoutinePhase(false);
  scene.GuiPhase();
  scene.RoutinePhase(true);
  scene.DestroyPhase();
}

class PhaseLists : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    engine::Time::Reset();
  }
  GameObject* Make(const std::string& name, bool active) {
    GameObject* o = scene.CreateObject(name);
    o->SetActive(active);
    return o;
  }
  Scene scene;
};

TEST_F(PhaseLists, StartAndUpdateFollowCreationOrderNotTheOrderOfAwakening) {
  GameObject* first = Make("First", false);
  first->AddComponent<Recorder>();
  GameObject* second = Make("Second", true);
  second->AddComponent<Recorder>();  // awakes now, before First
  first->SetActive(true);
  gLog.clear();
  frame(scene);
  EXPECT_EQ(gLog, (std::vector<std::string>{"First.Start", "Second.Start", "First.Update",
                                            "Second.Update"}));
}

// A Start that wakes components: one made later than it starts in the same
// frame, one made earlier waits for the next frame's start walk.
TEST_F(PhaseLists, ComponentWokenByAStartStartsThisFrameOnlyWhenMadeLater) {
  GameObject* earlier = Make("Earlier", false);
  earlier->AddComponent<Recorder>();
  GameObject* waker = Make("Waker", true);
  auto* s = waker->AddComponent<Switcher>();
  GameObject* later = Make("Later", false);
  later->AddComponent<Recorder>();
  s->targets = {earlier, later};
  gLog.clear();
  frame(scene);
  EXPECT_EQ(gLog, (std::vector<std::string>{"Waker.Start", "Earlier.Awake", "Later.Awake",
                                            "Later.Start", "Waker.Update", "Later.Update"}));
  gLog.clear();
  frame(scene);
  EXPECT_EQ(gLog, (std::vector<std::string>{"Earlier.Start", "Earlier.Update", "Waker.Update",
                                            "Later.Update"}));
}

TEST_F(PhaseLists, RoutinesResumeInCreationOrderWhicheverStartedFirst) {
  auto* a = Make("A", true)->AddComponent<Recorder>();
  auto* b = Make("B", true)->AddComponent<Recorder>();
  auto* c = Make("C", true)->AddComponent<Recorder>();
  frame(scene);
  c->StartCoroutine(logNextFrame("C.routine"));
  b->StartCoroutine(logNextFrame("B.routine"));
  a->StartCoroutine(logNextFrame("A.routine"));
  gLog.clear();
  frame(scene);
  EXPECT_EQ(gLog, (std::vector<std::string>{"A.Update", "B.Update", "C.Update", "A.routine",
                                            "B.routine", "C.routine"}));
  // Finished routines leave the list; a new one joins it in its place.
  b->StartCoroutine(logNextFrame("B.again"));
  a->StartCoroutine(logNextFrame("A.again"));
  gLog.clear();
  frame(scene);
  EXPECT_EQ(gLog,
            (std::vector<std::string>{"A.Update", "B.Update", "C.Update", "A.again", "B.again"}));
}

TEST_F(PhaseLists, HooksFromABaseClassOrDeclaredPrivateAreCalled) {
  Make("Inherited", true)->AddComponent<InheritsHooks>();
  Make("Private", true)->AddComponent<PrivateHooks>();
  frame(scene);
  frame(scene);
  EXPECT_EQ(gLog, (std::vector<std::string>{"Private.Start", "Inherited.Update", "Private.Update",
                                            "Inherited.OnGUI", "Private.OnGUI", "Inherited.Update",
                                            "Private.Update", "Inherited.OnGUI", "Private.OnGUI"}));
}

TEST_F(PhaseLists, ComponentThatLeavesThePhasesIsNotCalledAgain) {
  GameObject* kept = Make("Kept", true);
  kept->AddComponent<Recorder>();
  GameObject* destroyed = Make("Destroyed", true);
  auto* gone = destroyed->AddComponent<Recorder>();
  auto* disabled = Make("Disabled", true)->AddComponent<Recorder>();
  frame(scene);
  gone->StartCoroutine(logNextFrame("Destroyed.routine"));
  scene.Destroy(destroyed);
  disabled->SetEnabled(false);
  gLog.clear();
  frame(scene);
  frame(scene);
  EXPECT_EQ(gLog, (std::vector<std::string>{"Kept.Update", "Kept.Update"}));
  disabled->SetEnabled(true);
  gLog.clear();
  frame(scene);
  EXPECT_EQ(gLog, (std::vector<std::string>{"Kept.Update", "Disabled.Update"}));
}

}  // namespace
