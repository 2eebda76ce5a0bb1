/*
 * Plays the demo scene inside a real Engine and checks it from the outside. Pointer and text
 * events go in through the engine's queue, a frame runs, and the outcome is read from the
 * DebugHooks state JSON, from on-screen centres and from the scene's components. Since those
 * lookups go through static functions, the fixture resets the shared time, input and screen state
 * before it builds a new engine for each test. Within a test the scene keeps its state, so later
 * steps build on earlier ones.
 */
#include "scene/demo/DemoSceneBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "scene/demo/DemoBlock.h"
#include "scene/demo/DemoSlot.h"

namespace scene {
namespace {

using engine::InputEvent;
using engine::Vec2;

class DemoSceneTest : public ::testing::Test {
 protected:
  // The statics are set before the engine and scene are built on them. The closing frame lets the
  // scene run once before a test asks where its objects are.
  void SetUp() override {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Screen::SetSize(540, 960);
    engine_ = std::make_unique<engine::Engine>();
    BuildDemoScene(*engine_);
    frame();
  }
  // Resetting an empty pointer does nothing, so a test may destroy the engine itself before this
  // runs.
  void TearDown() override { engine_.reset(); }

  void frame() { engine_->Frame(1.0 / 60, 1.0 / 60); }
  // Runs a frame for each event, so a press and its release never share one and the next lookup
  // sees the result.
  void pointer(InputEvent::Type type, Vec2 p) {
    InputEvent e;
    e.type = type;
    e.position = p;
    engine_->QueueInput(e);
    frame();
  }
  // Uses EXPECT because ASSERT cannot return from a function with a value; an unknown name is
  // recorded as a failure and the test goes on with a default point.
  static Vec2 centre(std::string_view name) {
    auto c = engine::DebugHooks::ScreenCentreOf(name);
    EXPECT_TRUE(c.has_value()) << name;
    return c.value_or(Vec2{});
  }
  // Presses at `from`, moves there in eight steps, releases; `during` runs before the release.
  template <class F>
  void drag(Vec2 from, Vec2 to, F&& during) {
    pointer(InputEvent::Type::PointerDown, from);
    // The float divisor matters: i / 8 in integers would stay 0 until the last step. From x = 0 to
    // x = 80 the moves land on 10, 20 and so on up to 80, so the pointer is already at `to` when
    // `during` runs.
    for (int i = 1; i <= 8; ++i)
      pointer(InputEvent::Type::PointerMove, from + (to - from) * (i / 8.0f));
    during();
    pointer(InputEvent::Type::PointerUp, to);
  }
  void drag(Vec2 from, Vec2 to) {
    drag(from, to, [] {});
  }
  // Gives "" both when there is no block and when the block has no holder.
  std::string holder() const {
    auto* block = engine::FindObjectOfType<DemoBlock>();
    return block && block->holder() ? block->holder()->name() : "";
  }
  nlohmann::json state() const {
    nlohmann::json s;
    engine::DebugHooks::WriteState(s);
    return s;
  }
  static DemoSlot* slot(std::string_view name) {
    engine::GameObject* o = engine::Find(name);
    return o ? o->GetComponent<DemoSlot>() : nullptr;
  }

  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(DemoSceneTest, TheBlockLandsWhereItIsDroppedOrGoesBack) {
  struct Case {
    const char* target;  // an object to drop on, or nullptr for an empty spot
    Vec2 canvasPoint;    // used when target is nullptr
    const char* expectedHolder;
  };
  // The order counts, because the block stays where the previous case left it. The title and
  // button cases expect Slot3 only because the drop before them put it there, and the corner case
  // expects Home for the same reason.
  const Case cases[] = {
      {"Slot1", {}, "Slot1"},       {"Slot3", {}, "Slot3"},  // from one slot to another
      {nullptr, {0, 900}, "Slot3"},  // over the title: back where it came from
      {"Button", {}, "Slot3"},       // a button takes no blocks
      {"Home", {}, "Home"},         {nullptr, {-540, -960}, "Home"},  // the canvas corner
      {"Slot2", {}, "Slot2"},
  };
  for (const Case& c : cases) {
    const Vec2 to =
        c.target ? centre(c.target) : *engine::DebugHooks::CanvasToScreen(c.canvasPoint);
    drag(centre("Block"), to);
    EXPECT_EQ(holder(), c.expectedHolder) << (c.target ? c.target : "empty spot");
    EXPECT_EQ(state()["demo"]["blockHolder"], c.expectedHolder);
    // Set down centred in its holder.
    const Vec2 b = centre("Block"), h = centre(c.expectedHolder);
    EXPECT_NEAR(b.x, h.x, 1e-3);
    EXPECT_NEAR(b.y, h.y, 1e-3);
  }
}

TEST_F(DemoSceneTest, OnlyTheSlotUnderTheDraggedBlockLightsUp) {
  // The lambda runs with the pointer still down over Slot2, the one moment when the highlight and
  // the dragging flag can be seen.
  drag(centre("Block"), centre("Slot2"), [&] {
    EXPECT_TRUE(state()["demo"]["dragging"].get<bool>());
    EXPECT_TRUE(slot("Slot2")->isHighlighted());
    EXPECT_FALSE(slot("Slot1")->isHighlighted());
    EXPECT_FALSE(slot("Slot3")->isHighlighted());
  });
  EXPECT_FALSE(slot("Slot2")->isHighlighted()) << "the light goes out on the drop";
  EXPECT_FALSE(state()["demo"]["dragging"].get<bool>());
  // The pointer alone, with no block, lights nothing.
  pointer(InputEvent::Type::PointerMove, centre("Slot3"));
  EXPECT_FALSE(slot("Slot3")->isHighlighted());
}

TEST_F(DemoSceneTest, TheButtonCountsItsClicksOnTheLabel) {
  struct Case {
    int presses;
    const char* label;
  };
  const Case cases[] = {
      {0, "Not pressed yet"}, {1, "Pressed once"}, {2, "Pressed 2 times"}, {5, "Pressed 5 times"}};
  // Carries over between cases, as the scene's own count does: totals of 0, 1, 2 and 5 take 0, 1,
  // 1 and 3 further clicks.
  int done = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(DemoButtonLabel(c.presses), c.label);
    for (; done < c.presses; ++done) {
      pointer(InputEvent::Type::PointerDown, centre("Button"));
      pointer(InputEvent::Type::PointerUp, centre("Button"));
    }
    EXPECT_EQ(state()["demo"]["buttonLabel"], c.label);
  }
}

TEST_F(DemoSceneTest, TheNameFieldTakesTypedText) {
  // The field has to be clicked first, so that it is the one asking for text input when the text
  // event arrives.
  pointer(InputEvent::Type::PointerDown, centre("NameField"));
  pointer(InputEvent::Type::PointerUp, centre("NameField"));
  EXPECT_TRUE(engine_->eventSystem().WantsTextInput());
  InputEvent e;
  e.type = InputEvent::Type::TextInput;
  // Mixes one-byte and multi-byte characters in a single event, so text cut at a byte boundary
  // would show.
  e.text = "Ada 日本";
  engine_->QueueInput(e);
  frame();
  EXPECT_EQ(state()["demo"]["name"], "Ada 日本");
}

TEST_F(DemoSceneTest, EachOfTheFiveLanguagesHasItsOwnLine) {
  const std::set<std::string> expected = {"ja", "en", "ko", "zh-Hans", "zh-Hant"};
  std::set<std::string> seen;
  for (const char* name : {"TextJa", "TextEn", "TextKo", "TextZhHans", "TextZhHant"}) {
    engine::GameObject* o = engine::Find(name);
    ASSERT_NE(o, nullptr) << name;
    const auto* text = o->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr) << name;
    EXPECT_FALSE(text->text.empty()) << name;
    seen.insert(text->language);
  }
  // Five objects against five codes: if two shared a language the set would hold only four, so
  // equality also rules out duplicates.
  EXPECT_EQ(seen, expected);
}

TEST_F(DemoSceneTest, DriverPointWordsNameTheDemoPlaces) {
  struct Case {
    const char* word;
    std::vector<std::string> args;
    const char* object;  // nullptr: names nothing
  };
  // Slots 1 and 3 are the ends of the accepted range, 0 and 4 lie just outside it, and "2x"
  // catches a parser that stops at the first non-digit.
  const Case cases[] = {{"block", {}, "Block"},   {"home", {}, "Home"},
                        {"slot", {"1"}, "Slot1"}, {"slot", {"3"}, "Slot3"},
                        {"slot", {"0"}, nullptr}, {"slot", {"4"}, nullptr},
                        {"slot", {"x"}, nullptr}, {"slot", {"2x"}, nullptr}};
  for (const Case& c : cases) {
    const auto* word = engine::DebugHooks::FindPoint(c.word);
    ASSERT_NE(word, nullptr) << c.word;
    const auto p = word->resolve(c.args);
    // The message reads args[0], so a case that names nothing must carry at least one argument.
    if (!c.object) {
      EXPECT_FALSE(p.has_value()) << c.word << " " << c.args[0];
      continue;
    }
    ASSERT_TRUE(p.has_value()) << c.word;
    EXPECT_EQ(*p, centre(c.object));
  }
  // The words and the state field end with the scene.
  engine_.reset();
  // Both checks go through static DebugHooks calls, so they still work with the engine gone.
  EXPECT_EQ(engine::DebugHooks::FindPoint("block"), nullptr);
  EXPECT_FALSE(state().contains("demo"));
}

}  // namespace
}  // namespace scene
