/*
 * Checks which component a singleton's static Instance returns when it is asked early, when a
 * second one is added, and when the first is inactive or destroyed. Each test builds its own
 * engine, adds Manager components and compares Instance with the one it expects. Frames are run
 * where a removal has to take effect first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "pn/scene/SingletonBehaviour.h"
#include "support/LogCapture.h"

namespace {

class Manager : public PN::Scene::SingletonBehaviour<Manager> {};

// Asks for Manager from its own Awake, before Manager's Awake may have run.
class EarlyAsker : public engine::Component {
 public:
  void Awake() override { found = Manager::Instance(); }
  Manager* found = nullptr;
};

using test_support::LogCapture;

void frame(engine::Engine& e) { e.Frame(1.0 / 60, 1.0 / 60); }

TEST(SingletonBehaviour, InstanceFoundBeforeItsOwnAwakeIsKept) {
  engine::Engine e;
  EarlyAsker* asker;
  Manager* manager;
  {
    // Awake waits until this scope ends. Otherwise the asker, created first, would look for a
    // manager that does not exist yet.
    engine::Scene::BuildScope build(e.scene());
    asker = e.scene().CreateObject("asker")->AddComponent<EarlyAsker>();
    manager = e.scene().CreateObject("manager")->AddComponent<Manager>();
  }
  EXPECT_EQ(asker->found, manager);
  frame(e);
  EXPECT_EQ(Manager::Instance(), manager);
  EXPECT_TRUE(manager->isActiveAndEnabled()) << "its own Awake must keep it";
}

TEST(SingletonBehaviour, SecondComponentRemovesItselfAndFirstIsFoundAgain) {
  engine::Engine e;
  Manager* first = e.scene().CreateObject("a")->AddComponent<Manager>();
  engine::GameObject* b = e.scene().CreateObject("b");
  // A Ref turns false when its component is destroyed, where a plain pointer would dangle.
  engine::Ref<Manager> second = b->AddComponent<Manager>();
  frame(e);
  EXPECT_FALSE(second) << "the duplicate component is destroyed";
  EXPECT_NE(e.scene().Find("b"), nullptr) << "its object stays";
  EXPECT_EQ(Manager::Instance(), first);
}

TEST(SingletonBehaviour, DestroyedOrInactiveInstanceReadsAsNothingWithLogLine) {
  LogCapture log;
  engine::Engine e;
  engine::GameObject* o = e.scene().CreateObject("m");
  // Made inactive before the component is added, so the manager is never active up to the first
  // lookup.
  o->SetActive(false);
  o->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  // The type name and the message are joined without a space.
  EXPECT_EQ(log.lines[0], "(anonymous namespace)::Manageris nothing");

  o->SetActive(true);
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  e.scene().Destroy(o);
  frame(e);
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
