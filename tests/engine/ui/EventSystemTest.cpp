/*
 * Drives the UI event system with simulated pointer input and checks which objects hear which
 * events, in what order and how often. A test places boxes on a canvas, queues presses, moves and
 * releases, and runs frames in which they are handled; handler components append "object:Event"
 * entries to a shared log or count calls, and the test compares the result. Tests whose cases are
 * independent call SetUp again for each one and, where they use the log, clear it at the end of
 * the case. The pointer must be given a frame between steps whose effects are to be told apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestRig.h"

namespace {

using engine::CanvasGroup;
using engine::GameObject;
using engine::Vec2;
using ui_test::EventLog;
using ui_test::PointerProbe;

// A draggable block as the game has them: follows the pointer and, while
// dragged, lets the pointer through to what lies under it.
class DragBlock : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
 public:
  // Keeps a pointer to the test's log without owning it. With see_through false the block goes on
  // catching the pointer during the drag, which hides whatever lies below.
  DragBlock(EventLog* log, bool see_through) : log_(log), seeThrough_(see_through) {}
  void OnBeginDrag(engine::PointerEventData& e) override {
    put("BeginDrag");
    // The block follows the pointer, so unless its group stops blocking, raycasts would go on
    // hitting the block and the slot below would hear nothing. The object must carry a
    // CanvasGroup, which MakeBlock adds.
    if (seeThrough_) GetComponent<CanvasGroup>()->blocksRaycasts = false;
    follow(e);
  }
  void OnDrag(engine::PointerEventData& e) override {
    put("Drag");
    follow(e);
  }
  void OnEndDrag(engine::PointerEventData&) override {
    put("EndDrag");
    // Lets the block be hit again, so that it can be picked up a second time. For an opaque block
    // this changes nothing.
    GetComponent<CanvasGroup>()->blocksRaycasts = true;
  }

 private:
  void follow(const engine::PointerEventData& e) {
    transform()->SetPosition(engine::Vec3{e.position});
  }
  void put(const char* what) { log_->push_back(gameObject()->name() + ":" + what); }
  EventLog* log_;
  bool seeThrough_;
};

// A drop target: writes drop (with the dragged object's name), enter and exit.
class DropSlot : public engine::Component,
                 public engine::IDropHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
 public:
  explicit DropSlot(EventLog* log) : log_(log) {}
  void OnDrop(engine::PointerEventData& e) override {
    put("Drop");
    // The pointer may carry no dragged object, so it is tested before the name is read.
    droppedName = e.pointerDrag ? e.pointerDrag->name() : "";
  }
  void OnPointerEnter(engine::PointerEventData&) override { put("Enter"); }
  void OnPointerExit(engine::PointerEventData&) override { put("Exit"); }
  std::string droppedName;

 private:
  void put(const char* what) { log_->push_back(gameObject()->name() + ":" + what); }
  EventLog* log_;
};

// Click and drag handlers on one object, counting what arrives.
class ClickDragCounter : public engine::Component,
                         public engine::IPointerClickHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler {
 public:
  void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
  void OnBeginDrag(engine::PointerEventData& e) override {
    ++begins;
    // Remembers where the pointer was when the drag began, which tells the threshold test which
    // move started it.
    beginAt = e.position;
  }
  void OnDrag(engine::PointerEventData&) override { ++drags; }
  int clicks = 0, begins = 0, drags = 0;
  Vec2 beginAt{};
};

// Adds to the shared rig a log and a ready-made draggable block.
class EventSystemTest : public ui_test::UiTest {
 protected:
  GameObject* MakeBlock(bool see_through) {
    GameObject* block = Box("block", canvas, {0, 300}, {150, 150});
    // DragBlock uses the group without testing for null, so it has to be on the object before a
    // drag can begin.
    block->AddComponent<CanvasGroup>();
    block->AddComponent<DragBlock>(&log, see_through);
    return block;
  }
  // Belongs to the fixture and is not emptied by the SetUp defined outside this class, so the
  // looping tests clear it themselves.
  EventLog log;
};

TEST_F(EventSystemTest, DropReachesTheTargetBeforeTheDraggedObjectsEndDrag) {
  GameObject* slot = Box("slot", canvas, {0, -300}, {200, 200});
  auto* target = slot->AddComponent<DropSlot>(&log);
  GameObject* block = MakeBlock(true);
  Frame();

  Drag(At(block), At(slot));

  // A missing entry gives log.end(), which compares as later than everything in the log. A lost
  // EndDrag would then pass the order check, so both entries are asserted present first.
  const auto drop = std::find(log.begin(), log.end(), "slot:Drop");
  const auto end = std::find(log.begin(), log.end(), "block:EndDrag");
  ASSERT_NE(drop, log.end());
  ASSERT_NE(end, log.end());
  EXPECT_LT(drop, end) << "the drop target must hear of the drop before the block's end of drag";
  EXPECT_EQ(std::count(log.begin(), log.end(), "slot:Drop"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "block:EndDrag"), 1);
  EXPECT_EQ(target->droppedName, "block") << "the drop carries the dragged object";
}

// Regression: a second press with no release between (a release lost by the
// front end) left the first drag without its end, the block stuck in the air.
TEST_F(EventSystemTest, PressWithoutAReleaseFirstEndsThePreviousOne) {
  GameObject* slot = Box("slot", canvas, {0, -300}, {200, 200});
  slot->AddComponent<DropSlot>(&log);
  GameObject* block = MakeBlock(true);
  GameObject* button = Box("button", canvas, {300, 600}, {100, 100});
  button->AddComponent<PointerProbe>(&log);
  Frame();

  Down(At(block));
  Frame();
  // This single move passes the drag threshold, so the block hears BeginDrag and Drag together. It
  // then lets the pointer through, which brings the slot its Enter.
  Move(At(slot));
  Frame();
  Down(At(button));  // no release before it
  Frame();
  Up(At(button));
  Frame();
  EXPECT_EQ(EventsOf(log, "block"), (std::vector<std::string>{"BeginDrag", "Drag", "EndDrag"}));
  EXPECT_EQ(EventsOf(log, "slot"), (std::vector<std::string>{"Enter", "Drop", "Exit"}))
      << "the first press ends where the pointer last was";
  // The new press is a full one of its own. The final Exit comes from the release, since a lifted
  // finger is over nothing.
  EXPECT_EQ(EventsOf(log, "button"),
            (std::vector<std::string>{"Enter", "Down", "Up", "Click", "Exit"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "block:EndDrag"), 1);
}

TEST_F(EventSystemTest, SlotSeesTheDraggedBlockComeAndGoOnlyWhenTheBlockLetsThePointerThrough) {
  struct Case {
    const char* name;
    bool seeThrough;
    std::vector<std::string> slotEvents;
  };
  const Case cases[] = {
      // Over, away, back, released on it; the lifted finger leaves it.
      {"see-through block", true, {"Enter", "Exit", "Enter", "Drop", "Exit"}},
      // The block under the pointer hides the slot all along.
      {"opaque block", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the case on a newly set up scene, so that the boxes of the previous case do not take
    // part.
    SetUp();
    GameObject* slot = Box("slot", canvas, {0, -300}, {200, 200});
    slot->AddComponent<DropSlot>(&log);
    GameObject* block = MakeBlock(c.seeThrough);
    Frame();
    // The slot reaches 100 units to each side of its centre, so 400 to the right is well clear of
    // it.
    const Vec2 start = At(block), over = At(slot), away = At(slot, {400, 0});

    Down(start);
    Frame();
    // The first move of 50 is enough to begin the drag while the pointer is still far from the
    // slot, so the block has already changed its blocking when the slot is reached.
    for (Vec2 p : {start + Vec2{0, -50}, over, away, over}) {
      Move(p);
      Frame(2);  // a resting pointer must not repeat enter or exit
    }
    Up(over);
    Frame();
    // The empty list for the opaque block also says that releasing over the slot drops nothing on
    // it: the release finds the block instead.
    EXPECT_EQ(EventsOf(log, "slot"), c.slotEvents);
    log.clear();
  }
}

TEST_F(EventSystemTest, HoverFollowsObjectsMovingUnderAHeldPointer) {
  GameObject* slot = Box("slot", canvas, {0, 500}, {200, 200});
  slot->AddComponent<PointerProbe>(&log);
  Frame();
  // The slot spans 400 to 600 upwards and 100 to each side, so the finger at (300, 0) starts
  // outside it.
  const Vec2 finger = At(canvas, {300, 0});
  Down(finger);
  Frame();
  ASSERT_TRUE(EventsOf(log, "slot").empty());

  // No pointer event is queued for this frame. The Enter can come only if the event system looks
  // again at what lies under the resting pointer.
  slot->transform()->SetLocalPosition({300, 0, 0});  // slides under the finger
  Frame();
  EXPECT_EQ(EventsOf(log, "slot"), (std::vector<std::string>{"Enter"}));
  slot->transform()->SetLocalPosition({0, 500, 0});
  Frame();
  EXPECT_EQ(EventsOf(log, "slot"), (std::vector<std::string>{"Enter", "Exit"}));
}

TEST_F(EventSystemTest, GroupThatDoesNotBlockInputLetsHitsThroughToWhatLiesBelow) {
  struct Case {
    const char* name;
    // Changes the finished scene before its first frame. The cover lies over the object below and
    // is a child of the holder, so a group on the holder reaches the cover as an ancestor's.
    std::function<void(GameObject* cover, GameObject* holder)> arrange;
    const char* receiver;
  };
  const Case cases[] = {
      {"no group", [](GameObject*, GameObject*) {}, "cover"},
      {"blocking group", [](GameObject* cover, GameObject*) { cover->AddComponent<CanvasGroup>(); },
       "cover"},
      {"non-blocking group",
       [](GameObject* cover, GameObject*) {
         cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       },
       "below"},
      {"non-blocking group switched off",
       [](GameObject* cover, GameObject*) {
         auto* g = cover->AddComponent<CanvasGroup>();
         g->blocksRaycasts = false;
         // A disabled group has no say, so its blocksRaycasts = false no longer lets the pointer
         // through.
         g->SetEnabled(false);
       },
       "cover"},
      {"non-blocking group on an ancestor",
       [](GameObject*, GameObject* holder) {
         holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       },
       "below"},
      {"blocking group that starts afresh inside a non-blocking one",
       [](GameObject* cover, GameObject* holder) {
         holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         // The group on the cover stops the search upwards, so its own blocksRaycasts, left at its
         // default, decides and the holder's false is not seen.
         cover->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       "cover"},
      {"cover image not a raycast target",
       [](GameObject* cover, GameObject*) {
         cover->GetComponent<engine::Image>()->raycastTarget = false;
       },
       "below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    GameObject* below = Box("below", canvas, {0, 0}, {300, 300});
    below->AddComponent<PointerProbe>(&log);
    // Exists to carry a group above the cover. It is larger than both other boxes, so the last
    // case, which expects the object below, works only if the holder takes no hits itself.
    GameObject* holder = Box("holder", canvas, {0, 0}, {1000, 1000}, false);
    GameObject* cover = Box("cover", holder, {0, 0}, {400, 400});
    cover->AddComponent<PointerProbe>(&log);
    c.arrange(cover, holder);
    Frame();

    // Asks for the hit directly and afterwards clicks at the same point, so the raycast and the
    // delivery of events are shown to agree.
    GameObject* hit = events().Raycast(scene(), At(below));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.receiver);
    Click(At(below));
    const std::string other = std::string(c.receiver) == "below" ? "cover" : "below";
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(c.receiver) + ":Click"), 1);
    // The losing object hears nothing at all, not even an Enter, because it is neither hit nor an
    // ancestor of what is hit.
    EXPECT_TRUE(EventsOf(log, other).empty());
    log.clear();
  }
}

TEST_F(EventSystemTest, ButtonRunsItsActionOnceAndOnlyWhenItAndItsGroupsAreInteractable) {
  struct Case {
    const char* name;
    bool buttonInteractable;
    bool outerGroup;  // interactable switch of the panel's group
    bool innerGroup;  // of a group right on the button's parent
    bool innerIgnoresParents;
    // Also stands for whether the button is interactable: the checks below take 1 as yes and 0 as
    // no.
    int clicks;
  };
  // All switches up the chain must be on, and a group that ignores its parents ends the chain.
  // With the panel off and such an inner group on, the button works; with that inner group itself
  // off, it does not.
  const Case cases[] = {
      {"all interactable", true, true, true, false, 1},
      {"button switched off", false, true, true, false, 0},
      {"panel group off", true, false, true, false, 0},
      {"inner group off", true, true, false, false, 0},
      {"inner group starts afresh below an off panel", true, false, true, true, 1},
      {"fresh inner group that is itself off", true, true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    GameObject* panel = Box("panel", canvas, {0, 0}, {800, 800});
    panel->AddComponent<CanvasGroup>()->interactable = c.outerGroup;
    GameObject* row = Box("row", panel, {0, 0}, {600, 300}, false);
    auto* group = row->AddComponent<CanvasGroup>();
    group->interactable = c.innerGroup;
    group->ignoreParentGroups = c.innerIgnoresParents;
    GameObject* object = Box("button", row, {0, 0}, {300, 150});
    auto* button = object->AddComponent<engine::Button>();
    button->interactable = c.buttonInteractable;
    int runs = 0;
    button->AddListener([&runs] { ++runs; });
    Frame();

    Click(At(object));
    EXPECT_EQ(runs, c.clicks);
    EXPECT_EQ(button->IsInteractable(), c.clicks == 1);
    // The disabled tint must show exactly when the button refuses clicks, so a player can see the
    // state that blocks the action.
    EXPECT_EQ(button->CurrentTint() == button->disabledTint, c.clicks == 0);
  }
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameButton) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // press, moves..., release; canvas units from the button's centre
    int clicks;
  };
  // Half the button's width is 100, so 400 is off it. Going there and back still counts as a
  // click, unlike for ClickDragCounter below, whose object takes up the drag and loses the click.
  const Case cases[] = {
      {"press and release on it", {{0, 0}, {0, 0}}, 1},
      {"released elsewhere", {{0, 0}, {400, 0}}, 0},
      {"pressed elsewhere", {{400, 0}, {0, 0}}, 0},
      {"leaves and comes back", {{0, 0}, {400, 0}, {10, 0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    GameObject* object = Box("button", canvas, {0, 0}, {200, 100});
    auto* button = object->AddComponent<engine::Button>();
    // A second button away from the path, to show that no press or release reaches a button the
    // pointer never touched.
    GameObject* other = Box("otherButton", canvas, {0, 300}, {200, 100});
    int runs = 0, otherRuns = 0;
    button->AddListener([&runs] { ++runs; });
    other->AddComponent<engine::Button>()->AddListener([&otherRuns] { ++otherRuns; });
    Frame();

    Down(At(object, c.path.front()));
    Frame();
    // The last point is moved to as well, so the pointer has rested at the release position for a
    // frame before it is let go.
    for (size_t i = 1; i < c.path.size(); ++i) {
      Move(At(object, c.path[i]));
      Frame();
    }
    Up(At(object, c.path.back()));
    Frame();
    EXPECT_EQ(runs, c.clicks);
    EXPECT_EQ(otherRuns, 0);
    EXPECT_FALSE(button->isPressed()) << "released buttons show unpressed";
  }
}

TEST_F(EventSystemTest, NestedButtonRunsOnlyTheInnerAction) {
  GameObject* outer = Box("outer", canvas, {0, 0}, {600, 600});
  GameObject* inner = Box("inner", outer, {0, 0}, {200, 200});
  int outerRuns = 0, innerRuns = 0;
  outer->AddComponent<engine::Button>()->AddListener([&] { ++outerRuns; });
  inner->AddComponent<engine::Button>()->AddListener([&] { ++innerRuns; });
  Frame();
  // The inner button lies within the outer one, and a click must stop at the nearest handler
  // instead of climbing on to the outer action.
  Click(At(inner));
  EXPECT_EQ(innerRuns, 1);
  EXPECT_EQ(outerRuns, 0);
  // 250 units from the centre is inside the outer box, which reaches 300, and outside the inner
  // one, which reaches 100.
  Click(At(outer, {250, 250}));
  EXPECT_EQ(innerRuns, 1);
  EXPECT_EQ(outerRuns, 1);
}

TEST_F(EventSystemTest, DragBeginsOnlyOnceThePointerPassesTheThreshold) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;  // pixels from the press
    int beginAtMove;          // index of the move that starts the drag, -1 for none
  };
  // The distance is straight-line and counts from the press, and reaching 10 is enough: (-7, -7)
  // is about 9.9 and starts nothing, (6, 8) is exactly 10 and does. Creeping by 4 at a time passes
  // it at 12, the move with index 2, although no single step is long.
  const Case cases[] = {
      {"no movement", {}, -1},
      {"small wobble", {{3, 0}, {-4, 2}, {5, -5}}, -1},
      // Outside input lies on the canvas grid (one pixel a unit here), so a whole pixel short.
      {"just short", {{0, 9}}, -1},
      {"diagonal 9.9", {{-7, -7}}, -1},
      {"exactly the threshold", {{10, 0}}, 0},
      {"diagonal 10", {{6, 8}}, 0},
      {"creeping away", {{4, 0}, {8, 0}, {12, 0}, {16, 0}}, 2},
      {"out and back", {{0, 30}, {0, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const float threshold = events().dragThreshold;
    ASSERT_FLOAT_EQ(threshold, 10.0f) << "the cases assume the default threshold";
    GameObject* object = Box("thing", canvas, {0, 0}, {400, 400});
    auto* counter = object->AddComponent<ClickDragCounter>();
    Frame();
    const Vec2 press = At(object);

    Down(press);
    Frame();
    for (Vec2 m : c.moves) {
      Move(press + m);
      Frame();
    }
    // Releases where the pointer already is, so the release adds no movement that could start a
    // drag by itself.
    const Vec2 release = press + (c.moves.empty() ? Vec2{} : c.moves.back());
    Up(release);
    Frame();

    const bool dragged = c.beginAtMove >= 0;
    EXPECT_EQ(counter->begins, dragged ? 1 : 0);
    EXPECT_EQ(counter->clicks, dragged ? 0 : 1) << "a drag is not a click";
    if (dragged) {
      // The move that begins the drag also delivers a Drag. Creeping away has 4 moves and begins
      // at index 2, so 4 - 2 = 2 drags arrive, at 12 and at 16.
      EXPECT_EQ(counter->drags, static_cast<int>(c.moves.size()) - c.beginAtMove);
      // The drag begins at the position of the move that passed the threshold, not at the press.
      const Vec2 at = press + c.moves[static_cast<size_t>(c.beginAtMove)];
      EXPECT_FLOAT_EQ(counter->beginAt.x, at.x);
      EXPECT_FLOAT_EQ(counter->beginAt.y, at.y);
    }
  }
}

TEST_F(EventSystemTest, HeldMouseButtonCountsAsOneTouch) {
  using T = engine::InputEvent::Type;
  // One frame's events and the touch count after it. The steps run in order on one scene and the
  // button's state carries over, so moving or removing a step changes what later ones should
  // expect.
  struct Step {
    std::vector<T> events;
    int touches;
  };
  const Step steps[] = {
      {{}, 0},
      {{T::PointerMove}, 0},  // hovering is no touch
      {{T::PointerDown}, 1},
      {{}, 1},  // the mouse rests with the button held
      {{}, 1},
      {{T::PointerMove}, 1},
      {{T::PointerUp}, 0},
      {{T::PointerDown, T::PointerUp}, 0},  // a quick click within one frame
      {{T::PointerDown, T::PointerUp, T::PointerDown}, 1},
      {{T::PointerUp}, 0},
  };
  Box("ground", canvas, {0, 0}, {400, 400});
  Frame();
  int index = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    // All events of a step are queued before the one frame, so they are handled together and the
    // count reflects how the button stands after the last of them.
    for (T t : s.events) Queue(t, At(canvas));
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), s.touches);
    EXPECT_EQ(engine::Input::GetMouseButton(), s.touches == 1);
  }
}

TEST_F(EventSystemTest, TopmostInDrawOrderWins) {
  struct Case {
    const char* name;
    std::function<void(GameObject* first, GameObject* second, GameObject* child)> arrange;
    const char* winner;
  };
  // Draw order is first, its child, then second, and the last one drawn under the point wins.
  // Moving first to the end takes its child along, giving second, first, child, so the child wins
  // and not its parent.
  const Case cases[] = {
      {"later sibling over an earlier one and its child",
       [](GameObject*, GameObject*, GameObject*) {}, "second"},
      {"moved to the front",
       [](GameObject* first, GameObject*, GameObject*) { first->transform()->SetAsLastSibling(); },
       "child"},
      {"moved to the back",
       [](GameObject*, GameObject* second, GameObject*) {
         second->transform()->SetAsFirstSibling();
       },
       "child"},
      {"top switched off",
       [](GameObject*, GameObject* second, GameObject*) { second->SetActive(false); }, "child"},
      {"top image disabled",
       [](GameObject*, GameObject* second, GameObject*) {
         second->GetComponent<engine::Image>()->SetEnabled(false);
       },
       "child"},
      {"top and child not raycast targets",
       [](GameObject*, GameObject* second, GameObject* child) {
         second->GetComponent<engine::Image>()->raycastTarget = false;
         child->GetComponent<engine::Image>()->raycastTarget = false;
       },
       "first"},
      {"child outside the point",
       [](GameObject*, GameObject* second, GameObject* child) {
         second->SetActive(false);
         child->transform()->SetLocalPosition({500, 0, 0});
       },
       "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // All three boxes cover the canvas centre, where the click goes: second is shifted by 50 but
    // reaches 200 to each side. The child reaches only 100, so moving it to 500 takes it off the
    // point.
    GameObject* first = Box("first", canvas, {0, 0}, {400, 400});
    GameObject* child = Box("child", first, {0, 0}, {200, 200});
    GameObject* second = Box("second", canvas, {50, 0}, {400, 400});
    for (GameObject* o : {first, child, second}) o->AddComponent<PointerProbe>(&log);
    c.arrange(first, second, child);
    Frame();

    const Vec2 point = At(canvas);
    GameObject* hit = events().Raycast(scene(), point);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.winner);
    Click(point);
    EXPECT_EQ(EventsOf(log, c.winner),
              (std::vector<std::string>{"Enter", "Down", "Up", "Click", "Exit"}));
    for (const char* name : {"first", "child", "second"}) {
      if (std::string(name) == c.winner) continue;
      // Only Down and Click are ruled out for the others, since a losing object can still rightly
      // hear Enter and Exit: when the child is hit, its parent is on the chain under the pointer.
      const std::vector<std::string> got = EventsOf(log, name);
      EXPECT_EQ(std::count(got.begin(), got.end(), "Click"), 0) << name;
      EXPECT_EQ(std::count(got.begin(), got.end(), "Down"), 0) << name;
    }
    log.clear();
  }
}

TEST_F(EventSystemTest, HandlerIsFoundOnTheNearestAncestorThatHasOne) {
  struct Case {
    const char* name;
    // middleEnabled matters only when onMiddle is set, as otherwise the middle object gets no
    // probe to switch.
    bool onMiddle, middleEnabled, onLeaf;
    const char* receiver;
  };
  const Case cases[] = {
      {"only the root handles", false, false, false, "root"},
      {"the middle handles", true, true, false, "middle"},
      {"the middle's handler is switched off", true, false, false, "root"},
      {"the hit object handles", true, true, true, "leaf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Root and middle are built differently from the leaf, which is the object meant to be hit.
    // Their handlers are reached by climbing from it.
    GameObject* root = Box("root", canvas, {0, 0}, {600, 600}, false);
    GameObject* middle = Box("middle", root, {0, 0}, {400, 400}, false);
    GameObject* leaf = Box("leaf", middle, {0, 0}, {100, 100});
    root->AddComponent<PointerProbe>(&log);
    // A disabled handler is passed over and the search goes on upwards, so the root receives the
    // click although the middle has a probe.
    if (c.onMiddle) middle->AddComponent<PointerProbe>(&log)->SetEnabled(c.middleEnabled);
    if (c.onLeaf) leaf->AddComponent<PointerProbe>(&log);
    Frame();

    Click(At(leaf));
    const std::string r = c.receiver;
    // Enter and exit go to the whole chain under the pointer; down, up and
    // click to the nearest handler only.
    for (const char* name : {"root", "middle", "leaf"}) {
      const std::vector<std::string> got = EventsOf(log, name);
      const bool pressed = r == name;
      EXPECT_EQ(std::count(got.begin(), got.end(), "Click"), pressed ? 1 : 0) << name;
      EXPECT_EQ(std::count(got.begin(), got.end(), "Down"), pressed ? 1 : 0) << name;
      EXPECT_EQ(std::count(got.begin(), got.end(), "Up"), pressed ? 1 : 0) << name;
    }
    // The root has a probe in each case and hears one Enter even when a nearer object takes the
    // press.
    EXPECT_EQ(std::count(log.begin(), log.end(), "root:Enter"), 1);
    log.clear();
  }
}

TEST_F(EventSystemTest, CanvasWithTheHigherSortingOrderTakesTheHit) {
  struct Case {
    int backOrder, frontOrder;
    bool frontActive;
    const char* winner;
  };
  // Order numbers are compared as signed values: -5 lies above -10, so the back canvas wins there
  // although the front one was made later.
  const Case cases[] = {
      {0, 0, true, "frontImage"},  // equal: the later root is on top
      {0, 1, true, "frontImage"},   {1, 0, true, "backImage"},
      {-5, -10, true, "backImage"}, {0, 9, false, "backImage"},  // an inactive canvas takes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.backOrder) + " vs " + std::to_string(c.frontOrder));
    SetUp();
    GameObject* back = MakeCanvas("back", c.backOrder);
    GameObject* front = MakeCanvas("front", c.frontOrder);
    Box("backImage", back, {0, 0}, {300, 300})->AddComponent<PointerProbe>(&log);
    Box("frontImage", front, {0, 0}, {300, 300})->AddComponent<PointerProbe>(&log);
    front->SetActive(c.frontActive);
    Frame();

    // Both images sit at the centre of their canvas, so this one point lies over both and the
    // sorting order alone has to decide.
    GameObject* hit = events().Raycast(scene(), At(back));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.winner);
    Click(At(back));
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(c.winner) + ":Click"), 1);
    // Counts clicks on whatever object. Together with the check before it, this shows that the
    // winner's click was the only one delivered.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& s) { return s.find(":Click") != s.npos; }),
              1);
    log.clear();
  }
}

}  // namespace
