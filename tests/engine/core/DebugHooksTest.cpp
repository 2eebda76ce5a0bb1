/*
 * Exercises a registry of named points and state providers, and the mapping between canvas and
 * screen coordinates. A Registration handle keeps its entry alive, so the registry tests move,
 * reset or drop handles and then look again at what is left. Entries are shared by the whole
 * process, which is why counts are compared with the one taken at the start and not with zero. The
 * geometry tests need a running Engine with a Canvas, which build sets up afresh for a given
 * screen size.
 */
#include "engine/core/DebugHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// An unknown word and a resolver without an answer both come back as nullopt. The resolver sees a
// view of args, which lives until this function returns.
std::optional<Vec2> resolveWord(const char* word, std::vector<std::string> args = {}) {
  const auto* w = DebugHooks::FindPoint(word);
  if (!w) return std::nullopt;
  return w->resolve(args);
}

TEST(DebugHooksPoints, LatestRegistrationWinsAndEarlierOnesReturn) {
  const size_t before = DebugHooks::pointCount();
  auto first = DebugHooks::AddPoint("stock", 0, [](auto) { return Vec2{1, 1}; });
  {
    // The newer entry hides the older one without replacing it, so the end of this scope brings
    // (1, 1) back.
    auto second = DebugHooks::AddPoint("stock", 0, [](auto) { return Vec2{2, 2}; });
    EXPECT_EQ(resolveWord("stock"), (Vec2{2, 2}));
  }
  EXPECT_EQ(resolveWord("stock"), (Vec2{1, 1}));
  first.Reset();
  EXPECT_FALSE(first.active());
  EXPECT_EQ(DebugHooks::FindPoint("stock"), nullptr);
  EXPECT_EQ(DebugHooks::pointCount(), before);
}

TEST(DebugHooksPoints, MovedRegistrationsStayAliveOnce) {
  DebugHooks::Registration kept;
  {
    auto made = DebugHooks::AddPoint("keep", 0, [](auto) { return Vec2{3, 4}; });
    // The entry now belongs to kept, so the destruction of made at the closing brace must not
    // remove it.
    kept = std::move(made);
    EXPECT_FALSE(made.active());
  }
  EXPECT_EQ(resolveWord("keep"), (Vec2{3, 4}));
  DebugHooks::Registration again(std::move(kept));
  EXPECT_EQ(resolveWord("keep"), (Vec2{3, 4}));
  again = DebugHooks::Registration();  // assigning over it unregisters
  EXPECT_EQ(DebugHooks::FindPoint("keep"), nullptr);
}

TEST(DebugHooksPoints, ResolversGetTheirTokens) {
  // resolveWord passes its tokens on without comparing them with argCount, so the test has to
  // supply both strings that this indexes.
  auto cell = DebugHooks::AddPoint("cell", 2, [](std::span<const std::string> args) {
    return std::optional<Vec2>(Vec2{std::stof(args[0]), std::stof(args[1])});
  });
  const auto* word = DebugHooks::FindPoint("cell");
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->argCount, 2);
  EXPECT_EQ(resolveWord("cell", {"2", "1"}), (Vec2{2, 1}));
  // Negative counts make no sense; they are taken as none.
  auto odd = DebugHooks::AddPoint("odd", -3, [](auto) { return Vec2{}; });
  EXPECT_EQ(DebugHooks::FindPoint("odd")->argCount, 0);
}

TEST(DebugHooksState, ProvidersRunInOrderAndEndWithTheirHandles) {
  const size_t before = DebugHooks::stateProviderCount();
  auto a = DebugHooks::AddStateProvider([](nlohmann::json& s) {
    s["score"] = 10;
    s["mode"] = "normal";
  });
  // Reads what the first provider wrote, so the order matters: 10 becomes 20. Run first, it would
  // find a null score, and get<int> would throw.
  auto b = DebugHooks::AddStateProvider(
      [](nlohmann::json& s) { s["score"] = s["score"].get<int>() * 2; });
  nlohmann::json state;
  DebugHooks::WriteState(state);
  EXPECT_EQ(state["score"], 20);
  EXPECT_EQ(state["mode"], "normal");

  a.Reset();
  // With the first provider gone, the score has to be there beforehand for the second to double.
  nlohmann::json later = {{"score", 1}};
  DebugHooks::WriteState(later);
  EXPECT_EQ(later["score"], 2);
  EXPECT_FALSE(later.contains("mode"));
  b.Reset();
  EXPECT_EQ(DebugHooks::stateProviderCount(), before);
}

TEST(DebugHooksState, AProviderMayUnregisterItselfWhileRunning) {
  // Declared before the provider is added because the lambda captures it by reference and uses it
  // on a later call.
  DebugHooks::Registration self;
  self = DebugHooks::AddStateProvider([&self](nlohmann::json& s) {
    s["ran"] = true;
    // This comes last because it drops the registration of the very function that is running;
    // nothing captured is used after it.
    self.Reset();
  });
  nlohmann::json state;
  DebugHooks::WriteState(state);
  EXPECT_EQ(state["ran"], true);
  nlohmann::json again;
  DebugHooks::WriteState(again);
  // With no provider left to write to it, the value stays null, for which contains returns false.
  EXPECT_FALSE(again.contains("ran"));
}

class DebugHooksGeometry : public ::testing::Test {
 protected:
  void build(int width, int height) {
    // The old engine is destroyed before the shared time and input are reset. Assigning the new
    // one directly would construct it while the old one was still alive.
    engine_.reset();
    Time::Reset();
    Input::Reset();
    // Set before the canvas exists, so that its scale is worked out for this size.
    Screen::SetSize(width, height);
    engine_ = std::make_unique<Engine>();
    // Lasts to the end of build, so the canvas is created in the new engine's scene.
    Scene::BuildScope scope(engine_->scene());
    canvas_ = CreateGameObject("Canvas");
    canvas_->AddComponent<RectTransform>(Vec2{1080, 1920});
    canvas_->AddComponent<Canvas>();
  }
  void TearDown() override { engine_.reset(); }

  std::unique_ptr<Engine> engine_;
  // Lives in the engine's scene, so every build replaces it and it must not be used after engine_
  // is reset.
  GameObject* canvas_ = nullptr;
};

TEST_F(DebugHooksGeometry, CanvasPointsMapThroughTheCanvasScaler) {
  struct Case {
    int width, height;
  };
  // Two sizes share the canvas's 9:16 shape and two are wider, so the mapping is tried with and
  // without a mismatch.
  for (const Case& c : {Case{540, 960}, Case{1080, 1920}, Case{800, 1000}, Case{1920, 1080}}) {
    build(c.width, c.height);
    const float scale = canvas_->GetComponent<Canvas>()->scaleFactor();
    const Vec2 centre{c.width * 0.5f, c.height * 0.5f};
    for (const Vec2 p : {Vec2{0, 0}, Vec2{540, 960}, Vec2{-100, 250}}) {
      const auto screen = DebugHooks::CanvasToScreen(p);
      ASSERT_TRUE(screen.has_value());
      // The canvas origin is the screen's centre and neither axis is flipped: at 540 x 960, canvas
      // (0, 0) lands on (270, 480), and other points are offset from there by scale.
      EXPECT_NEAR(screen->x, centre.x + p.x * scale, 1e-3) << c.width << "x" << c.height;
      EXPECT_NEAR(screen->y, centre.y + p.y * scale, 1e-3) << c.width << "x" << c.height;
      const auto back = DebugHooks::ScreenToCanvas(*screen);
      EXPECT_NEAR(back->x, p.x, 1e-3);
      EXPECT_NEAR(back->y, p.y, 1e-3);
    }
  }
}

TEST_F(DebugHooksGeometry, ObjectCentresFollowStretchedRectangles) {
  build(540, 960);
  GameObject* panel = CreateGameObject("Panel", canvas_->transform());
  panel->AddComponent<RectTransform>(Vec2{400, 400});
  panel->transform()->SetLocalPosition({200, -300, 0});
  GameObject* inset = CreateGameObject("Inset", panel->transform());
  // Insets: 100 from the left, 50 from the top: the rectangle's centre moves right and down.
  inset->AddComponent<RectTransform>()->FillParent({100, 0}, {0, 50});
  // Without a RectTransform there is no rectangle to take the middle of, so the object's own
  // position counts.
  GameObject* bare = CreateGameObject("Bare", panel->transform());
  bare->transform()->SetLocalPosition({-40, 10, 0});

  // A missing point on either side counts as a mismatch, so two failed lookups cannot pass as
  // equal.
  const auto near = [](std::optional<Vec2> a, std::optional<Vec2> b) {
    return a && b && std::abs(a->x - b->x) < 1e-3 && std::abs(a->y - b->y) < 1e-3;
  };
  EXPECT_TRUE(near(DebugHooks::ScreenCentreOf("Panel"), DebugHooks::CanvasToScreen({200, -300})));
  EXPECT_TRUE(
      near(DebugHooks::ScreenCentreOf("Inset"), DebugHooks::CanvasToScreen({200 + 50, -300 - 25})));
  EXPECT_TRUE(
      near(DebugHooks::ScreenCentreOf("Bare"), DebugHooks::CanvasToScreen({200 - 40, -300 + 10})));

  panel->SetActive(false);  // only active objects are found by name
  // Inset itself was never switched off; its inactive parent is enough to hide it.
  EXPECT_FALSE(DebugHooks::ScreenCentreOf("Inset").has_value());
  EXPECT_FALSE(DebugHooks::ScreenCentreOf("Nowhere").has_value());
}

TEST_F(DebugHooksGeometry, NoCanvasNoCanvasPoints) {
  build(540, 960);
  // The canvas still exists but is inactive, and that alone leaves both directions without an
  // answer.
  canvas_->SetActive(false);
  EXPECT_FALSE(DebugHooks::CanvasToScreen({0, 0}).has_value());
  EXPECT_FALSE(DebugHooks::ScreenToCanvas({0, 0}).has_value());
}

}  // namespace
}  // namespace engine
