/*
 * Checks what happens between a request to destroy something and the end of the frame that carries
 * it out. A test builds a small tree with Make, lets it wake with Settle, requests destruction
 * from outside or from within a hook, runs a Frame and compares the whole log, so a missing, extra
 * or misplaced hook fails it. Recorders write into the fixture's log and can run a test's lambda
 * in the middle of Update or OnDestroy. Liveness is read through Ref, since raw pointers dangle
 * once their target is freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using Log = std::vector<std::string>;

// Logs its hooks as "<object>.<hook>"; Update only when asked, so a test can
// leave out objects whose Update in the frame of their destruction it does
// not care about. Runs a test's action in Update or OnDestroy.
class Recorder : public Component {
 public:
  // The log is borrowed and must outlive the component.
  Recorder(Log* log, bool log_update) : log_(log), logUpdate_(log_update) {}
  void Awake() override { put("Awake"); }
  void OnEnable() override { put("OnEnable"); }
  void Start() override { put("Start"); }
  void Update() override {
    if (logUpdate_) put("Update");
    // Runs after the entry is written, so anything the action logs follows this object's own
    // Update.
    if (onUpdate) onUpdate(this);
  }
  void OnDisable() override { put("OnDisable"); }
  void OnDestroy() override {
    put("OnDestroy");
    // The entry comes before the action here too: an object created by the action logs its Awake
    // after this OnDestroy.
    if (onDestroy) onDestroy(this);
  }
  std::function<void(Recorder*)> onUpdate, onDestroy;

 private:
  // Reads the name through the owning object at the moment of the call, so the object must still
  // be intact while its hooks run.
  void put(const char* hook) { log_->push_back(gameObject()->name() + "." + hook); }
  Log* log_;
  bool logUpdate_;
};

class DestroyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is static, so time left by an earlier test would carry over without this.
    engine::Time::Reset();
    engine_ = std::make_unique<engine::Engine>();
  }
  // The engine goes while log still exists, because a hook run during its teardown would write
  // through the recorders' pointer to it.
  void TearDown() override { engine_.reset(); }

  engine::Scene& scene() { return engine_->scene(); }
  // A null parent makes a root object. The returned pointer is good until the frame that destroys
  // the part ends; tests that ask about it later hold a Ref.
  Recorder* Make(const std::string& name, bool log_update, GameObject* parent = nullptr) {
    GameObject* o = scene().CreateObject(name, parent ? parent->transform() : nullptr);
    return o->AddComponent<Recorder>(&log, log_update);
  }
  void Frame() { engine_->Frame(1.0 / 60, 1.0 / 60); }
  // Settles creation (Awake, Start, a first Update) and forgets its log.
  void Settle() {
    Frame();
    log.clear();
  }

  Log log;
  std::unique_ptr<engine::Engine> engine_;
};

// ---- Destroying while Update runs -----------------------------------------

struct UpdateKillCase {
  const char* name;
  bool victimFirst;  // the victim was created before the killer
  bool killSelf;     // the killer also destroys itself
  Log endOfFrame;    // hooks run when the frame ends (children first, in request order)
};

class DestroyInUpdate : public DestroyTest, public ::testing::WithParamInterface<UpdateKillCase> {};

TEST_P(DestroyInUpdate, OthersKeepTheirUpdateAndHooksWaitForTheFrameEnd) {
  const UpdateKillCase& c = GetParam();
  Make("before", true);
  // Creation order sets Update order, so this choice decides whether the victim's Update has
  // already run when the killer asks for its destruction. The victim's own Update is not logged,
  // which lets both variants share one expected log.
  Recorder* victim = c.victimFirst ? Make("victim", false) : nullptr;
  Recorder* killer = Make("killer", false);
  if (!victim) victim = Make("victim", false);
  Make("victimChild", false, victim->gameObject());
  Make("after", true);
  Ref<GameObject> victimRef = victim->gameObject(), killerRef = killer->gameObject();
  Settle();

  // Only requests are made here. The hooks must not appear next to "kill": "after" still gets its
  // Update and the frame is still drawn before the first OnDisable.
  killer->onUpdate = [&](Recorder* self) {
    engine::Destroy(victim->gameObject());
    if (c.killSelf) engine::Destroy(self->gameObject());
    log.push_back("kill");
  };
  // Marks the point of drawing in the log, which shows that the doomed objects are still present
  // when the frame is drawn.
  engine_->onDraw = [&] { log.push_back("draw"); };
  Frame();

  Log expected{"before.Update", "kill", "after.Update", "draw"};
  expected.insert(expected.end(), c.endOfFrame.begin(), c.endOfFrame.end());
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(victimRef);
  EXPECT_EQ(static_cast<bool>(killerRef), !c.killSelf);

  log.clear();
  engine_->onDraw = nullptr;
  // The lambda uses victim, which has been freed by now, so it must not run again. The killer
  // itself may be gone too, hence the test of its Ref before touching it.
  if (killerRef) killer->onUpdate = nullptr;
  Frame();
  EXPECT_EQ(log, (Log{"before.Update", "after.Update"}));
}

// In the rows where the killer dies as well, its hooks follow the victim's because it was
// requested second. LaterObjectAndItself separates this from creation order: there the killer was
// created first and still goes last.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyInUpdate,
    ::testing::Values(
        UpdateKillCase{"LaterObject",
                       false,
                       false,
                       {"victimChild.OnDisable", "victimChild.OnDestroy", "victim.OnDisable",
                        "victim.OnDestroy"}},
        UpdateKillCase{"EarlierObject",
                       true,
                       false,
                       {"victimChild.OnDisable", "victimChild.OnDestroy", "victim.OnDisable",
                        "victim.OnDestroy"}},
        UpdateKillCase{"LaterObjectAndItself",
                       false,
                       true,
                       {"victimChild.OnDisable", "victimChild.OnDestroy", "victim.OnDisable",
                        "victim.OnDestroy", "killer.OnDisable", "killer.OnDestroy"}},
        UpdateKillCase{"EarlierObjectAndItself",
                       true,
                       true,
                       {"victimChild.OnDisable", "victimChild.OnDestroy", "victim.OnDisable",
                        "victim.OnDestroy", "killer.OnDisable", "killer.OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyTest, DestroyingAComponentRemovesOnlyThatComponent) {
  GameObject* o = scene().CreateObject("o");
  auto* doomed = o->AddComponent<Recorder>(&log, true);
  auto* kept = o->AddComponent<Recorder>(&log, true);
  GameObject* child = scene().CreateObject("child", o->transform());
  child->AddComponent<Recorder>(&log, true);
  Settle();
  // Taken while the doomed part still counts, so the check below can ask for a drop of exactly one
  // without knowing what else is counted.
  const size_t components = scene().componentCount();

  engine::Destroy(doomed);
  Frame();
  // Both parts of "o" log under the same name. A second "o.Update" would mean that the doomed part
  // was still updated after the request.
  EXPECT_EQ(log, (Log{"o.Update", "child.Update", "o.OnDisable", "o.OnDestroy"}))
      << "one Update from the kept part, then only the doomed part's hooks";
  EXPECT_EQ(scene().componentCount(), components - 1);
  ASSERT_EQ(o->components().size(), 1u);
  EXPECT_EQ(o->GetComponent<Recorder>(), kept);
  EXPECT_EQ(scene().Find("o"), o);
  EXPECT_EQ(o->transform()->GetChild(0), child->transform());

  log.clear();
  Frame();
  EXPECT_EQ(log, (Log{"o.Update", "child.Update"}));
}

// ---- Objects made in OnDestroy ---------------------------------------------

TEST_F(DestroyTest, RootObjectMadeInOnDestroyLivesOn) {
  Recorder* dying = Make("dying", false);
  Settle();
  dying->onDestroy = [&](Recorder*) { Make("heir", true); };
  engine::Destroy(dying->gameObject());
  Frame();
  // The heir wakes at once, inside the destroy phase, but its Start and first Update wait for the
  // next frame. It is a root object, so the end of its maker does not touch it.
  EXPECT_EQ(log, (Log{"dying.OnDisable", "dying.OnDestroy", "heir.Awake", "heir.OnEnable"}));
  GameObject* heir = scene().Find("heir");
  ASSERT_NE(heir, nullptr);
  log.clear();
  Frame();
  EXPECT_EQ(log, (Log{"heir.Start", "heir.Update"}));
}

TEST_F(DestroyTest, ObjectMadeInOnDestroyUnderTheDyingObjectGoesWithIt) {
  Recorder* dying = Make("dying", false);
  Settle();
  Ref<GameObject> late;
  // The new object hangs under a parent whose own hooks are already running, so it cannot outlive
  // this phase.
  dying->onDestroy = [&](Recorder* self) {
    late = Make("late", true, self->gameObject())->gameObject();
  };
  engine::Destroy(dying->gameObject());
  Frame();
  EXPECT_FALSE(late) << "freed with its parent";
  const auto count = [&](const char* entry) { return std::count(log.begin(), log.end(), entry); };
  // Comparing the two counts leaves open whether the late part wakes at all: none of each passes,
  // and so does one of each. An Awake without its OnDestroy fails.
  EXPECT_EQ(count("late.Awake"), count("late.OnDestroy"))
      << "a part that woke is told it is destroyed";
  // One more frame shows that nothing of the freed tree is still being visited.
  Frame();
  EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(DestroyTest, DestroyRequestedInOnDestroyIsCarriedOutInTheSameFrame) {
  Recorder* first = Make("first", false);
  Recorder* second = Make("second", false);
  Ref<GameObject> secondRef = second->gameObject();
  Settle();
  // This request arrives while the destroy phase is already at work, so the phase has to pick up
  // entries added during its run. Otherwise "second" would last until the next frame.
  first->onDestroy = [&](Recorder*) { engine::Destroy(second->gameObject()); };
  engine::Destroy(first->gameObject());
  Frame();
  EXPECT_EQ(log,
            (Log{"first.OnDisable", "first.OnDestroy", "second.OnDisable", "second.OnDestroy"}));
  EXPECT_FALSE(secondRef);
}

// ---- Parents and children both queued ----------------------------------------

struct QueueCase {
  const char* name;
  std::vector<const char*> requests;  // objects to destroy, in this order
};

class DestroyQueuedTree : public DestroyTest, public ::testing::WithParamInterface<QueueCase> {};

// The expected log is the same for all request orders: three objects with two hooks apiece, from
// the leaf up. A child queued both by itself and through its parent must not get its hooks twice.
TEST_P(DestroyQueuedTree, EveryHookRunsOnceChildrenFirst) {
  Recorder* parent = Make("parent", false);
  Recorder* child = Make("child", false, parent->gameObject());
  Make("grandchild", false, child->gameObject());
  // Taken before any request, because Find stops returning an object once its destruction has been
  // asked for.
  Ref<GameObject> refs[] = {parent->gameObject(), child->gameObject(), scene().Find("grandchild")};
  Settle();
  for (const char* name : GetParam().requests) engine::Destroy(scene().Find(name));
  for (const char* name : GetParam().requests) {
    // Asking again after the first request changes nothing.
    for (Ref<GameObject>& r : refs)
      if (r->name() == name) engine::Destroy(r.Get());
  }
  Frame();
  EXPECT_EQ(log, (Log{"grandchild.OnDisable", "grandchild.OnDestroy", "child.OnDisable",
                      "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));
  for (Ref<GameObject>& r : refs) EXPECT_FALSE(r);
  EXPECT_EQ(scene().objectCount(), 0u);
}

// GrandchildThenParent leaves out the object in between, which must still go with its parent and
// in its place between the two.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyQueuedTree,
    ::testing::Values(QueueCase{"ParentOnly", {"parent"}},
                      QueueCase{"ChildThenParent", {"child", "parent"}},
                      QueueCase{"GrandchildThenParent", {"grandchild", "parent"}},
                      QueueCase{"ParentThenChild", {"parent", "child"}},
                      QueueCase{"LeafUpwards", {"grandchild", "child", "parent"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Moving in and out of a tree that is about to go ------------------------

TEST_F(DestroyTest, ChildMovedOutOfADoomedParentSurvivesAndKeepsUpdating) {
  Recorder* parent = Make("parent", false);
  Recorder* child = Make("child", true, parent->gameObject());
  Recorder* grandchild = Make("grandchild", true, child->gameObject());
  Settle();
  engine::Destroy(parent->gameObject());
  // The request named the parent alone, and the child was doomed only by hanging below it. Moving
  // it out before the frame ends therefore takes it and its grandchild out of danger, and Find
  // returns them again.
  child->transform()->SetParent(nullptr);
  EXPECT_FALSE(child->gameObject()->isPendingDestroy());
  EXPECT_FALSE(grandchild->gameObject()->isPendingDestroy());
  EXPECT_EQ(scene().Find("grandchild"), grandchild->gameObject());
  Frame();
  EXPECT_EQ(log,
            (Log{"child.Update", "grandchild.Update", "parent.OnDisable", "parent.OnDestroy"}));
  log.clear();
  Frame();
  EXPECT_EQ(log, (Log{"child.Update", "grandchild.Update"}));
}

TEST_F(DestroyTest, ChildMovedIntoADoomedParentGoesWithIt) {
  Recorder* parent = Make("parent", false);
  Recorder* stray = Make("stray", false);
  Ref<GameObject> strayRef = stray->gameObject();
  Settle();
  engine::Destroy(parent->gameObject());
  // The reverse case: no request ever names "stray", yet it is pending as soon as it has a doomed
  // parent, and its hooks then run before the parent's as for any child.
  stray->transform()->SetParent(parent->transform());
  EXPECT_TRUE(stray->gameObject()->isPendingDestroy());
  Frame();
  EXPECT_EQ(log,
            (Log{"stray.OnDisable", "stray.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));
  EXPECT_FALSE(strayRef);
}

TEST_F(DestroyTest, PartAddedToADoomedObjectNeverWakes) {
  Recorder* parent = Make("parent", false);
  Settle();
  engine::Destroy(parent->gameObject());
  // Both additions come after the request, one below the doomed object and one on it. They would
  // log Awake or Update if they woke, and a second "parent.OnDestroy" would betray the added part.
  Make("newChild", true, parent->gameObject());
  parent->gameObject()->AddComponent<Recorder>(&log, true);
  Frame();
  EXPECT_EQ(log, (Log{"parent.OnDisable", "parent.OnDestroy"}));
  EXPECT_EQ(scene().objectCount(), 0u);
}

// ---- Hooks that reach into a tree whose hooks have already run ---------------

TEST_F(DestroyTest, ParentsOnDestroyCannotRescueAChildThatIsAlreadyGone) {
  Recorder* parent = Make("parent", false);
  Recorder* child = Make("child", false, parent->gameObject());
  GameObject* keeper = scene().CreateObject("keeper");
  Settle();
  // Children go first, so the child has already had its OnDestroy when this runs. The move must
  // have no effect, or the keeper would be left with a pointer to freed memory.
  parent->onDestroy = [&](Recorder*) { child->transform()->SetParent(keeper->transform()); };
  engine::Destroy(parent->gameObject());
  Frame();
  EXPECT_EQ(keeper->transform()->ChildCount(), 0) << "the keeper would hold a freed child";
  EXPECT_EQ(scene().objectCount(), 1u);
  // A stale child link in the keeper would be followed in this frame.
  Frame();
}

TEST_F(DestroyTest, ObjectMadeUnderATreeDestroyedEarlierInThePhaseIsFreedWithIt) {
  Recorder* first = Make("first", false);
  Recorder* second = Make("second", false);
  Settle();
  Ref<GameObject> firstRef = first->gameObject(), orphan;
  second->onDestroy = [&](Recorder*) {
    // "first" has had its hooks; it is still in memory until the phase ends.
    if (firstRef) orphan = scene().CreateObject("orphan", firstRef->transform());
  };
  // Request order matters here: the hooks of "first" must be over before the OnDestroy of "second"
  // creates something below it.
  engine::Destroy(first->gameObject());
  engine::Destroy(second->gameObject());
  Frame();
  // The orphan was never requested and came after its parent's hooks had run, so it has to be
  // freed along with the parent's memory.
  EXPECT_FALSE(orphan);
  EXPECT_EQ(scene().objectCount(), 0u);
  EXPECT_EQ(scene().Find("orphan"), nullptr);
}

}  // namespace
