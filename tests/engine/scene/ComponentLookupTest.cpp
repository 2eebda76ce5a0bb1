// Component lookups learn each (class, asked-for class) pair once and keep
// it; these cases pin that what they keep gives the same component (the same
// address, interfaces beside Component included) as a dynamic_cast does, and
// that the scene's per-class lists follow components made and destroyed after
// the first lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace {

using engine::Component;
using engine::GameObject;

// Not derived from Component, so reaching it from a Component pointer is a cast sideways that only
// the object's real class can answer, and the address may differ from the component's.
struct IFirst {
  virtual ~IFirst() = default;
  int first = 1;
};
struct ISecond {
  virtual ~ISecond() = default;
  double second = 2;
};

// Has neither interface, so it stands for the lookups that must find nothing.
class Plain : public Component {};
class WithFirst : public Component, public IFirst {
 public:
  // Widens the gap between the object's start and the ISecond part of WithBoth, so returning the
  // component's own address there would be noticed.
  char pad[24] = {};
};
// Both interfaces, the second after a data member, so neither sits at the start.
class WithBoth : public WithFirst, public ISecond {
 public:
  long more = 0;
};
class ClickableImage : public engine::Image, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData&) override {}
};

// T* turns into a plain address without being moved back to the object's start, so the comparison
// also sees a pointer to the wrong part.
template <class T>
const void* viaLookup(Component* c) {
  return c->As<T>();
}
// The reference answer: the language's own cast, which gives null when the object is not a T.
template <class T>
const void* viaCast(Component* c) {
  return dynamic_cast<T*>(c);
}

// One asked-for type with its T hidden behind two function pointers of the same signature, so that
// a loop can run over types.
struct Asked {
  const char* name;
  const void* (*lookup)(Component*);
  const void* (*cast)(Component*);
};
template <class T>
Asked ask(const char* name) {
  return {name, &viaLookup<T>, &viaCast<T>};
}

TEST(ComponentLookup, SameAnswerAsADynamicCastForEveryPairAndEveryTime) {
  engine::Scene scene;
  GameObject* o = scene.CreateObject("o");
  const std::vector<Component*> components = {
      o->AddComponent<Plain>(),          o->AddComponent<WithFirst>(),
      o->AddComponent<WithBoth>(),       o->AddComponent<ClickableImage>(),
      o->AddComponent<engine::Button>(), o->AddComponent<engine::Image>()};
  // Thirteen types against six components make 78 pairs, each asked twice. Many of the answers are
  // null, so a kept "not found" is tested as much as a kept address.
  const std::vector<Asked> asked = {ask<Component>("Component"),
                                    ask<Plain>("Plain"),
                                    ask<WithFirst>("WithFirst"),
                                    ask<WithBoth>("WithBoth"),
                                    ask<IFirst>("IFirst"),
                                    ask<ISecond>("ISecond"),
                                    ask<engine::Graphic>("Graphic"),
                                    ask<engine::Image>("Image"),
                                    ask<ClickableImage>("ClickableImage"),
                                    ask<engine::IPointerClickHandler>("IPointerClickHandler"),
                                    ask<engine::IPointerDownHandler>("IPointerDownHandler"),
                                    ask<engine::IPointerExitHandler>("IPointerExitHandler"),
                                    ask<engine::Button>("Button")};
  for (int round = 0; round < 2; ++round)  // the first learns, the second reads what was kept
    for (Component* c : components)
      for (const Asked& a : asked)
        EXPECT_EQ(a.lookup(c), a.cast(c))
            << a.name << " of component "
            << (std::find(components.begin(), components.end(), c) - components.begin())
            << ", round " << round;
  // A second object of the same classes answers from what the first taught.
  GameObject* p = scene.CreateObject("p");
  auto* both = p->AddComponent<WithBoth>();
  // A static_cast from the known class gives the right address without any lookup, which makes it
  // an independent check.
  EXPECT_EQ(both->As<ISecond>(), static_cast<ISecond*>(both));
  EXPECT_EQ(p->GetComponent<IFirst>(), static_cast<IFirst*>(both));
  // WithBoth and Plain share only their base Component, so one must not be found as the other.
  EXPECT_EQ(p->GetComponent<Plain>(), nullptr);
}

TEST(ComponentLookup, HandlersAreFoundThroughTheirInterfaces) {
  engine::Engine eng;
  GameObject* parent = eng.scene().CreateObject("parent");
  parent->AddComponent<ClickableImage>();
  GameObject* child = eng.scene().CreateObject("child", parent->transform());
  child->AddComponent<WithBoth>();
  // The child's own component handles no clicks, so the search has to climb to the parent.
  EXPECT_EQ(engine::EventSystem::HandlerFor<engine::IPointerClickHandler>(child), parent);
  EXPECT_EQ(engine::EventSystem::HandlerFor<engine::IPointerDownHandler>(child), nullptr);
  // The same question was answered with the parent a moment ago. What is kept about the class must
  // not hide that this one component is now disabled.
  parent->GetComponent<ClickableImage>()->SetEnabled(false);
  EXPECT_EQ(engine::EventSystem::HandlerFor<engine::IPointerClickHandler>(child), nullptr);
}

TEST(ComponentLookup, PerClassListsFollowComponentsMadeAndDestroyedAfterTheFirstLookup) {
  engine::Time::Reset();
  engine::Engine eng;
  engine::Scene& scene = eng.scene();
  // Runs the lookup anew at each call and keeps its order, so the comparisons below check the
  // order of the list as well as its content.
  auto names = [&scene]() {
    std::vector<std::string> out;
    for (WithFirst* c : scene.FindObjectsOfType<WithFirst>())
      out.push_back(c->gameObject()->name());
    return out;
  };
  GameObject* a = scene.CreateObject("a");
  a->AddComponent<WithFirst>();
  EXPECT_EQ(names(), (std::vector<std::string>{"a"}));  // the list is made here
  GameObject* b = scene.CreateObject("b");
  b->AddComponent<Plain>();
  b->AddComponent<WithBoth>();  // derived: joins the list
  GameObject* c = scene.CreateObject("c");
  auto* cFirst = c->AddComponent<WithFirst>();
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(scene.FindObjectOfType<WithBoth>(), b->GetComponent<WithBoth>());
  // One whole object and one single component: the object c lives on without its WithFirst and
  // gets a new one further down.
  scene.Destroy(a);
  scene.Destroy(cFirst);
  EXPECT_EQ(names(), (std::vector<std::string>{"b"})) << "being destroyed counts as gone";
  // The answer must be the same once a frame has passed since the Destroy calls.
  eng.Frame(1.0 / 60, 1.0 / 60);
  EXPECT_EQ(names(), (std::vector<std::string>{"b"}));
  c->AddComponent<WithFirst>();
  // The inactive b drops out of the plain search, but its WithBoth still exists, so the search for
  // all finds two: that one and the new component on c.
  b->SetActive(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"c"}));
  EXPECT_EQ(scene.FindObjectsOfTypeAll<WithFirst>().size(), 2u) << "inactive ones too";
}

}  // namespace
