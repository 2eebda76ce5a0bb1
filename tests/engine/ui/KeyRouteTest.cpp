// Keys through the event system: the selected input field first, then the key
// handlers on the canvases, topmost in draw order first and only where a hit
// would reach them, then those under no canvas; the first that takes a key
// ends the walk, and a handler that blocks keys below passes what it leaves
// straight to those under no canvas. The modifiers are those held as the key
// goes down, and a held key is offered once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/PointerGesture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestRig.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using ui_test::EventLog;

// Takes the keys in `takes` and writes down every key offered, with its modifiers.
class KeyProbe : public engine::Component, public engine::IKeyHandler {
 public:
  KeyProbe(EventLog* log, std::vector<KeyCode> takes, bool blocks = false)
      : log_(log), takes_(std::move(takes)), blocks_(blocks) {}
  // Logs before deciding, so the log also shows handlers that were asked and let the key pass. The
  // return value says whether the key is taken.
  bool OnKeyDown(const engine::KeyEventData& e) override {
    log_->push_back(gameObject()->name() + ":" + std::to_string(static_cast<int>(e.key)) +
                    (e.shift ? "+shift" : "") + (e.control ? "+ctrl" : ""));
    return std::find(takes_.begin(), takes_.end(), e.key) != takes_.end();
  }
  bool BlocksKeysBelow() const override { return blocks_; }

 private:
  // Points to the fixture's log, shared by the probes of a test so that entries keep the order in
  // which handlers were asked.
  EventLog* log_;
  std::vector<KeyCode> takes_;
  bool blocks_;
};

// Has to build exactly the string that OnKeyDown() logs: name, colon, key number, then "+shift"
// before "+ctrl".
std::string offered(const char* name, KeyCode key, const char* mods = "") {
  return std::string(name) + ":" + std::to_string(static_cast<int>(key)) + mods;
}

class KeyRouteTest : public ui_test::UiTest {
 protected:
  // Only queues the event. Tests that need several events within one frame call this and KeyUp()
  // directly and run Frame() themselves.
  void KeyDown(KeyCode key) {
    eng().QueueInput({.type = engine::InputEvent::Type::KeyDown, .key = key});
  }
  void KeyUp(KeyCode key) {
    eng().QueueInput({.type = engine::InputEvent::Type::KeyUp, .key = key});
  }
  // Down and up fall in separate frames, and the key is up again on return; otherwise the next
  // Press() of it would count as a repeat of a held key.
  void Press(KeyCode key) {
    KeyDown(key);
    Frame();
    KeyUp(key);
    Frame();
  }
  // Asks for the order without sending a key, so it adds nothing to the log.
  std::vector<std::string> route() {
    std::vector<std::string> names;
    for (engine::Component* c : events().KeyRoute(scene()))
      names.push_back(c->gameObject()->name());
    return names;
  }
  // Empty when nobody took the last key. It is read after Press(), so the taker has to survive the
  // frame that handles the release.
  std::string taker() {
    engine::Component* c = events().lastKeyTaker();
    return c ? c->gameObject()->name() : "";
  }

  EventLog log;
};

TEST_F(KeyRouteTest, TopmostHandlerFirstThenTheCanvasesBelowThenThoseUnderNoCanvas) {
  GameObject* over = MakeCanvas("Over", 5);  // drawn over the game's canvas though made first
  Box("Board", canvas, {0, 0}, {300, 300})->AddComponent<KeyProbe>(&log, std::vector{KeyCode::K});
  Box("Panel", canvas, {0, 0}, {300, 300})->AddComponent<KeyProbe>(&log, std::vector{KeyCode::Tab});
  Box("Dialog", over, {0, 0}, {300, 300})
      ->AddComponent<KeyProbe>(&log, std::vector{KeyCode::Return});
  scene().CreateObject("BackKey")->AddComponent<KeyProbe>(&log, std::vector{KeyCode::Escape});
  Frame();
  // Dialog leads by its canvas's sorting order, Panel precedes Board because a later sibling is
  // drawn on top, and BackKey has no canvas, so it comes last.
  EXPECT_EQ(route(), (std::vector<std::string>{"Dialog", "Panel", "Board", "BackKey"}));

  // Each handler takes a different key, so each case stops the walk one place further on. Tab, for
  // example, is refused by Dialog and taken by Panel, and Board and BackKey are never asked.
  const struct {
    KeyCode key;
    const char* taker;
    std::vector<std::string> offeredTo;
  } cases[] = {
      {KeyCode::Return, "Dialog", {"Dialog"}},
      {KeyCode::Tab, "Panel", {"Dialog", "Panel"}},
      {KeyCode::K, "Board", {"Dialog", "Panel", "Board"}},
      {KeyCode::Escape, "BackKey", {"Dialog", "Panel", "Board", "BackKey"}},
      {KeyCode::D, "", {"Dialog", "Panel", "Board", "BackKey"}},  // nobody takes it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taker);
    // The cases share one scene, so the log has to be emptied by hand.
    log.clear();
    Press(c.key);
    std::vector<std::string> want;
    for (const std::string& name : c.offeredTo) want.push_back(offered(name.c_str(), c.key));
    EXPECT_EQ(log, want) << "the walk ends at the first that takes it";
    EXPECT_EQ(taker(), c.taker);
  }
}

TEST_F(KeyRouteTest, AHandlerWhereNoHitWouldReachItIsPassedOver) {
  GameObject* panel = Box("Panel", canvas, {0, 0}, {300, 300});
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  GameObject* inner = Box("Inner", panel, {0, 0}, {100, 100});
  inner->AddComponent<KeyProbe>(&log, std::vector{KeyCode::K});
  GameObject* loose = Box("Loose", panel, {0, 0}, {100, 100});
  // Starts over from its own group's switches, which keeps it reachable when the panel's group
  // stops taking hits.
  loose->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
  loose->AddComponent<KeyProbe>(&log, std::vector{KeyCode::D});
  GameObject* off = Box("Off", canvas, {0, 0}, {100, 100});
  off->AddComponent<KeyProbe>(&log, std::vector{KeyCode::K});
  // Two ways of being out of play: here the whole object is inactive, below only the component is
  // disabled. Neither may appear in the route.
  off->SetActive(false);
  auto* disabled = Box("Disabled", canvas, {0, 0}, {100, 100})
                       ->AddComponent<KeyProbe>(&log, std::vector{KeyCode::K});
  disabled->SetEnabled(false);
  Frame();
  EXPECT_EQ(route(), (std::vector<std::string>{"Loose", "Inner"}));

  group->blocksRaycasts = false;  // a panel faded out keeps its objects but takes no hit
  // No Frame() has run since the switch, so the route must be worked out from the current state
  // and not from a stored one.
  EXPECT_EQ(route(), (std::vector<std::string>{"Loose"})) << "a group that ignores its parents";
  Press(KeyCode::K);
  EXPECT_EQ(taker(), "");
  // Loose takes only D, so it is asked about K and lets it pass. Inner would have taken K but is
  // never asked.
  EXPECT_EQ(log, std::vector<std::string>{offered("Loose", KeyCode::K)});
}

TEST_F(KeyRouteTest, ABlockingPanelPassesWhatItLeavesStraightToTheHandlersUnderNoCanvas) {
  Box("Board", canvas, {0, 0}, {300, 300})->AddComponent<KeyProbe>(&log, std::vector{KeyCode::K});
  Box("Menu", canvas, {0, 0}, {300, 300})
      ->AddComponent<KeyProbe>(&log, std::vector{KeyCode::Tab}, true);
  scene().CreateObject("BackKey")->AddComponent<KeyProbe>(&log, std::vector{KeyCode::Escape});
  Frame();
  // Board is missing although it is active and would take K: a blocking handler cuts off the
  // canvas handlers below it, not those under no canvas.
  EXPECT_EQ(route(), (std::vector<std::string>{"Menu", "BackKey"}));
  Press(KeyCode::K);
  EXPECT_EQ(log,
            (std::vector<std::string>{offered("Menu", KeyCode::K), offered("BackKey", KeyCode::K)}))
      << "the board under the menu never sees it";
  log.clear();
  // Menu does not take Escape either, so the key passes the block and reaches BackKey.
  Press(KeyCode::Escape);
  EXPECT_EQ(taker(), "BackKey");
}

TEST_F(KeyRouteTest, ModifiersAreThoseHeldAsTheKeyGoesDownAndAHeldKeyIsOfferedOnce) {
  // Takes nothing, so the log depends only on what is offered.
  scene().CreateObject("Keys")->AddComponent<KeyProbe>(&log, std::vector<KeyCode>{});
  Frame();
  // Shift down and Tab down in one frame, in that order: Shift+Tab.
  KeyDown(KeyCode::Shift);
  // Shift is already up again when this frame ends, so the modifiers have to be followed event by
  // event; reading the keyboard once per frame would lose the "+shift".
  KeyDown(KeyCode::Tab);
  KeyUp(KeyCode::Tab);
  KeyUp(KeyCode::Shift);
  KeyDown(KeyCode::Tab);  // released before: a plain Tab
  Frame();
  KeyUp(KeyCode::Tab);
  // Stays down into the next frame, so the N pressed there has to carry a modifier from an earlier
  // frame.
  KeyDown(KeyCode::Control);
  Frame();
  KeyDown(KeyCode::N);
  KeyDown(KeyCode::N);  // a repeat of the held key
  Frame();
  KeyUp(KeyCode::N);
  KeyUp(KeyCode::Control);
  // N was released first, so this is a new press and not a repeat, and with Control up it comes
  // without a modifier.
  KeyDown(KeyCode::N);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{
                     offered("Keys", KeyCode::Tab, "+shift"), offered("Keys", KeyCode::Tab),
                     offered("Keys", KeyCode::N, "+ctrl"), offered("Keys", KeyCode::N)}))
      << "Shift and Control themselves are not offered";
}

TEST_F(KeyRouteTest, ASelectedFieldTakesTheTypingKeysFirstAndLeavesEscapeTabAndShortcuts) {
  GameObject* fieldObject = Box("Field", canvas, {0, 0}, {600, 100});
  auto* field = fieldObject->AddComponent<engine::InputField>();
  field->textComponent =
      Box("Value", fieldObject, {0, 0}, {580, 80}, false)->AddComponent<engine::Text>();
  // Takes K as well and blocks the keys below it, so a K that goes to Field shows that the
  // selected field is asked before any canvas handler.
  Box("Panel", canvas, {0, 300}, {300, 100})
      ->AddComponent<KeyProbe>(
          &log, std::vector{KeyCode::K, KeyCode::Escape, KeyCode::Tab, KeyCode::N}, true);
  Frame();
  field->ActivateInputField();
  Frame();
  ASSERT_TRUE(events().WantsTextInput());
  const struct {
    KeyCode key;
    bool control;
    const char* taker;
  } cases[] = {
      {KeyCode::K, false, "Field"},  // typed as text: nothing else sees the key
      {KeyCode::Digit5, false, "Field"},
      {KeyCode::Space, false, "Field"},
      {KeyCode::Left, false, "Field"},
      {KeyCode::Escape, false, "Panel"},
      {KeyCode::Tab, false, "Panel"},
      {KeyCode::N, true, "Panel"},  // Ctrl+N is a shortcut, not typing
  };
  for (const auto& c : cases) {
    // Traced by key number because several cases share a taker.
    SCOPED_TRACE(static_cast<int>(c.key));
    // Queued ahead of the key within the same frame, so Control is already held when N goes down.
    if (c.control) KeyDown(KeyCode::Control);
    Press(c.key);
    if (c.control) {
      KeyUp(KeyCode::Control);
      Frame();
    }
    EXPECT_EQ(taker(), c.taker);
    // The cases build on each other: if a key ended the editing, the later ones would no longer
    // test a selected field. Escape too must leave it selected.
    ASSERT_TRUE(events().WantsTextInput());
  }
  Press(KeyCode::Return);
  EXPECT_EQ(taker(), "Field") << "Return ends the editing";
  EXPECT_FALSE(events().WantsTextInput());
  // The same key went to Field in the first case; only the selection has changed.
  Press(KeyCode::K);
  EXPECT_EQ(taker(), "Panel") << "with no field selected the keys go the usual way";
}

TEST_F(KeyRouteTest, OnlyPressesFromOutsideTheGameCountAsThePointerUsed) {
  Box("Target", canvas, {0, 0}, {300, 300});
  Frame();
  // The counter is compared with its starting value, so presses made before this point do not
  // matter.
  const auto before = events().outsidePresses();
  // Both gestures hit the same point and differ only in `derived`, so that flag alone has to
  // decide whether the press counts.
  engine::PointerGesture::Click(At(canvas), {.derived = true}).Run(eng(), [this] { Frame(); });
  EXPECT_EQ(events().outsidePresses(), before) << "a click the game made from a key";
  engine::PointerGesture::Click(At(canvas)).Run(eng(), [this] { Frame(); });
  EXPECT_EQ(events().outsidePresses(), before + 1);
}

}  // namespace
