// What the engine makes of outside input before the game sees it, so that a record of the
// game and its replay give the game the very same values: pointer positions on the canvas
// grid, a frame's moves folded into the last, moves of an idle hand left out, derived input
// (the game's own) untouched; and the tap's view of each frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/InputTap.h"
#include "engine/core/PointerGrid.h"
#include "engine/ui/UiTestRig.h"
#include "support/TestNames.h"

namespace {

using engine::InputEvent;
using engine::PointerGrid;
using engine::Vec2;

// Writes down what the engine hands it, and when.
class Tap : public engine::InputTap {
 public:
  void BeginFrame() override { log.push_back("begin"); }
  void FrameInput(const std::vector<InputEvent>& events) override {
    seen.insert(seen.end(), events.begin(), events.end());
    log.push_back("input " + std::to_string(events.size()));
  }
  void Paused(bool paused) override { log.push_back(paused ? "paused" : "back"); }
  void EndFrame() override { log.push_back("end"); }
  std::vector<InputEvent> seen;
  std::vector<std::string> log;
};

struct GridCase {
  const char* name;
  int width, height;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class PointerGridOnScreens : public ::testing::TestWithParam<GridCase> {};

TEST_P(PointerGridOnScreens, UnitsAreWholeAndTheirScreenPointsReadBackAsThemselves) {
  const GridCase& c = GetParam();
  // The game's canvas: the 1080 x 1920 layout fitted by height.
  const float scale = engine::Canvas::ScaleFactorFor({1080, 1920}, 1.0f, c.width, c.height);
  const PointerGrid grid(scale, c.width, c.height);
  for (const Vec2 p : {Vec2{0, 0}, Vec2{c.width * 0.5f, c.height * 0.5f},
                       Vec2{c.width - 0.3f, 17.77f}, Vec2{-40.2f, c.height + 9.6f}}) {
    const PointerGrid::Units u = grid.ToUnits(p);
    const Vec2 snapped = grid.ToScreen(u);
    EXPECT_EQ(grid.ToUnits(snapped), u) << p.x << "," << p.y;
    EXPECT_EQ(grid.Snap(snapped).x, snapped.x) << "snapping twice moves nothing";
    EXPECT_EQ(grid.Snap(snapped).y, snapped.y);
    // Within half a unit of where it was.
    EXPECT_LE(std::fabs(snapped.x - p.x), scale * 0.5f + 1e-3f);
    EXPECT_LE(std::fabs(snapped.y - p.y), scale * 0.5f + 1e-3f);
  }
  // The screen's centre is the canvas's origin; its top edge is y = +960 units (the layout's
  // own height on a 9:16 screen).
  EXPECT_EQ(grid.ToUnits({c.width * 0.5f, c.height * 0.5f}), (PointerGrid::Units{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Screens, PointerGridOnScreens,
                         ::testing::Values(GridCase{"Headless540x960", 540, 960},
                                           GridCase{"Full1080x1920", 1080, 1920},
                                           GridCase{"HiDpi2160x3840", 2160, 3840},
                                           GridCase{"Landscape1920x1080", 1920, 1080},
                                           GridCase{"Small360x780", 360, 780}),
                         [](const auto& info) { return std::string(info.param.name); });

class OutsideInput : public ui_test::UiTest {
 protected:
  void SetUp() override {
    SetUpScreen(540, 960);  // half a pixel a canvas unit
    canvas->GetComponent<engine::Canvas>()->matchWidthOrHeight = 1.0f;
    eng().SetTap(&tap);
  }
  void TearDown() override {
    eng().SetTap(nullptr);
    UiTest::TearDown();
  }
  void Derived(InputEvent::Type type, Vec2 p) {
    InputEvent e;
    e.type = type;
    e.position = p;
    e.derived = true;
    eng().QueueInput(e);
  }
  Tap tap;
};

TEST_F(OutsideInput, PositionsLieOnTheGridAndDerivedInputIsLeftAsItIs) {
  Box("Pad", canvas, {0, 0}, {400, 400});
  Frame();
  Down({270.3f, 480.2f});
  Derived(InputEvent::Type::PointerMove, {271.3f, 481.2f});
  Up({300.26f, 500.74f});
  Frame();
  ASSERT_EQ(tap.seen.size(), 3u);
  EXPECT_EQ(tap.seen[0].position.x, 270.5f) << "whole units: half pixels here";
  EXPECT_EQ(tap.seen[0].position.y, 480.0f);
  EXPECT_EQ(tap.seen[1].position.x, 271.3f) << "the game's own input, as it made it";
  EXPECT_EQ(tap.seen[2].position.x, 300.5f);
  EXPECT_EQ(tap.seen[2].position.y, 500.5f);
}

TEST_F(OutsideInput, AFramesMovesFoldIntoTheLastAndAnIdleHandsMovesAreLeftOut) {
  ui_test::EventLog log;
  auto* a = Box("A", canvas, {-200, 0}, {300, 300});
  auto* b = Box("B", canvas, {200, 0}, {300, 300});
  a->AddComponent<ui_test::PointerProbe>(&log);
  b->AddComponent<ui_test::PointerProbe>(&log);
  Frame();
  const Vec2 inA = At(a), inB = At(b);
  // Three moves in one frame reach the game as the last.
  Move(inA + Vec2{-20, 0});
  Move(inA + Vec2{-10, 0});
  Move(inA);
  Frame();
  ASSERT_EQ(tap.seen.size(), 1u);
  EXPECT_EQ(tap.seen[0].position.x, inA.x);
  EXPECT_EQ(log, (ui_test::EventLog{"A:Enter"}));
  // Moves that stay over A, nothing pressed, tell the game nothing: left out.
  tap.seen.clear();
  for (int i = 1; i <= 5; ++i) {
    Move(inA + Vec2{static_cast<float>(i * 3), 0});
    Frame();
  }
  EXPECT_TRUE(tap.seen.empty());
  // Crossing into B does, and so does every move while pressed.
  Move(inB);
  Frame();
  ASSERT_EQ(tap.seen.size(), 1u);
  Down(inB);
  Frame();
  for (int i = 1; i <= 3; ++i) {
    Move(inB + Vec2{static_cast<float>(i * 2), 0});
    Frame();
  }
  Up(inB);
  Frame();
  EXPECT_EQ(tap.seen.size(), 1u + 1u + 3u + 1u);
  EXPECT_EQ(log, (ui_test::EventLog{"A:Enter", "A:Exit", "B:Enter", "B:Down", "B:Up", "B:Click",
                                    "B:Exit"}));
  // After a release the pointer is over nothing: the next move over B enters it again.
  tap.seen.clear();
  Move(inB + Vec2{1, 0});
  Frame();
  EXPECT_EQ(tap.seen.size(), 1u);
  EXPECT_EQ(log.back(), "B:Enter");
}

TEST_F(OutsideInput, TheTapSeesEachFramesStartItsInputThePausesBetweenAndItsEnd) {
  Frame();
  tap.log.clear();
  Down({10, 10});
  Frame();
  eng().Pause(true);
  eng().Pause(false);
  Frame();
  EXPECT_EQ(tap.log, (std::vector<std::string>{"begin", "input 1", "end", "paused", "back", "begin",
                                               "input 0", "end"}));
}

}  // namespace
