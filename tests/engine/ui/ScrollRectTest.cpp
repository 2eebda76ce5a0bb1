/*
 * Drives a ScrollRect with queued pointer and wheel input and checks where its list ends up, how
 * it coasts and which rows still get clicks. The fixture nests view, viewport, content and rows
 * under one canvas; a test queues input, runs frames, then measures. Queued input takes effect in
 * the next frame, while SetNormalizedPosition() is expected to act at once. Input points are
 * screen pixels and offsets are canvas units, two to a pixel. Twenty rows are 2000 high in a 1000
 * high viewport, which leaves 1000 units of travel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestRig.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::GameObject;
using engine::ScrollRect;
using engine::Vec2;
using ui_test::EventLog;
using ui_test::PointerProbe;

constexpr float cTolerance = 1e-3f;

// A 800 x 1000 scroll view at the canvas centre over a list of rows 100 high,
// on a 540 x 960 screen (one canvas unit is half a pixel).
class ScrollRectTest : public ui_test::UiTest {
 protected:
  void SetUp() override { Build(20); }

  // SetUpScreen() replaces the engine, so objects of an earlier build are gone and every pointer
  // the fixture holds is set anew here. Callers must fetch rows and points again after it.
  void Build(int rows, float view_scale = 1.0f) {
    SetUpScreen(540, 960);
    view = Box("scroll", canvas, {0, 0}, {800, 1000});
    view->transform()->SetLocalScale(view_scale);
    scroll = view->AddComponent<ScrollRect>();
    viewport = Box("viewport", view, {0, 0}, {10, 10}, false);
    viewport->GetComponent<engine::RectTransform>()->FillParent();
    viewport->AddComponent<engine::RectMask>();
    content = Box("content", viewport, {0, 0}, {800, 100}, false);
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->controlChildWidth = true;
    layout->fitHeightToContent = true;
    scroll->viewport = viewport->GetComponent<engine::RectTransform>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->onValueChanged = [this](float v) { reported.push_back(v); };
    // The parameter hides the member of the same name, hence this->. The list must be empty before
    // AddRow(), which numbers rows by its size.
    this->rows.clear();
    log.clear();
    reported.clear();
    clicks.assign(static_cast<size_t>(rows), 0);
    for (int i = 0; i < rows; ++i) AddRow();
    // Rows are all created at (0, 0), so a frame has to lay them out before At() gives their
    // places in the list.
    Frame();
  }
  GameObject* AddRow() {
    const size_t i = rows.size();
    GameObject* row = Box("row" + std::to_string(i), content, {0, 0}, {100, 100});
    row->AddComponent<engine::Button>()->AddListener([this, i] {
      // clicks is sized by Build(), so a row added later by a test has no counter, and its clicks
      // are dropped here.
      if (i < clicks.size()) ++clicks[i];
    });
    row->AddComponent<PointerProbe>(&log);
    rows.push_back(row);
    return row;
  }

  float CanvasY(Vec2 world) const {
    return canvas->transform()->InverseTransformPoint(engine::Vec3{world}).y;
  }
  // How far the list's top lies above the viewport's top, canvas units.
  float Offset() const {
    // Local y 500 is the top edge of the 1000 high viewport, and 50 that of a 100 high row. Row 0
    // is the reference, so a test must not destroy it.
    const float viewTop = CanvasY(At(viewport, {0, 500}));
    return CanvasY(At(rows.front(), {0, 50})) - viewTop;
  }
  float PixelsPerCanvasUnit() const { return canvas->transform()->WorldMatrix().ScaleY(); }

  GameObject* view = nullptr;
  GameObject* viewport = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<GameObject*> rows;
  std::vector<int> clicks;
  std::vector<float> reported;
  EventLog log;
};

TEST_F(ScrollRectTest, StartsWithTheTopOfTheContentInView) {
  for (float placed : {0.0f, -321.0f, 777.0f}) {
    SCOPED_TRACE(placed);
    SetUpScreen(540, 960);
    Build(20);
    content->transform()->SetLocalPosition({0, placed, 0});
    Frame();
    EXPECT_NEAR(Offset(), 0, cTolerance);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 1);
  }
}

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointerInCanvasUnits) {
  struct Case {
    const char* name;
    std::vector<float> pointer;  // pixels above the point where the drag began
    float offset;                // canvas units
  };
  // Pixels count double, so 100 px up gives 200. 700 px would be 1400 but stops at 1000, and
  // coming back 100 px takes off 200 at once: 800. At the top, going from -100 to 50 is 150 px up,
  // hence 300.
  const Case cases[] = {
      {"up by 100 px", {100}, 200},
      {"in two moves", {100, 150}, 300},
      {"down at the top stays", {-50}, 0},
      {"past the bottom stops there", {700}, 1000},
      {"turning back at the bottom moves at once", {700, 600}, 800},
      {"turning back at the top moves at once", {-100, 50}, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const float contentX = content->transform()->localPosition().x;
    const Vec2 press = At(rows[2]);
    const Vec2 begin = press + Vec2{0, 20};  // past the threshold: the drag begins here
    Down(press);
    Frame();
    Move(begin);
    Frame();
    ASSERT_TRUE(scroll->isDragging());
    EXPECT_NEAR(Offset(), 0, cTolerance) << "the threshold itself moves nothing";
    // A sideways wobble of 3 px on each move gives the check of x below something to catch.
    float jitter = 3;
    for (float dy : c.pointer) {
      Move(begin + Vec2{jitter, dy});
      jitter = -jitter;
      Frame();
    }
    EXPECT_NEAR(Offset(), c.offset, cTolerance);
    EXPECT_FLOAT_EQ(content->transform()->localPosition().x, contentX) << "vertical only";
    EXPECT_NEAR(scroll->NormalizedPosition(), 1 - c.offset / 1000, cTolerance);
    EXPECT_EQ(clicks[2], 0) << "a drag is no click on the row under it";
  }
}

TEST_F(ScrollRectTest, WheelStepsSixtyCanvasUnitsAndStopsAtTheEnds) {
  struct Step {
    float wheel;   // +: turned away from the user, towards the top
    float offset;  // canvas units after the step
  };
  // The steps run on one list without a reset, each from where the last ended: 60, then 60 + 180 =
  // 240, then 240 - 60 = 180. The turns of 100 steps overshoot and stop at 1000 and 0; half a step
  // up from 1000 takes off 30.
  const Step steps[] = {
      {+1, 0}, {-1, 60}, {-3, 240}, {+1, 180}, {-100, 1000}, {+0.5f, 970}, {+100, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.wheel);
    Wheel(At(viewport), s.wheel);  // over a row: the view is its ancestor
    Frame();
    EXPECT_NEAR(Offset(), s.offset, cTolerance);
    EXPECT_NEAR(scroll->NormalizedPosition(), 1 - s.offset / 1000, cTolerance);
    ASSERT_FALSE(reported.empty());
    EXPECT_FLOAT_EQ(reported.back(), scroll->NormalizedPosition());
  }
}

TEST_F(ScrollRectTest, ScaledViewStillFollowsThePointerAndWheelInCanvasUnits) {
  Build(20, 0.5f);  // the view is half size on the canvas
  const float startRow = CanvasY(At(rows[0]));
  Wheel(At(rows[1]), -1);
  Frame();
  // At half scale 60 canvas units are 120 of the content's own units, so a step applied in local
  // units would show up as 30.
  EXPECT_NEAR(CanvasY(At(rows[0])) - startRow, 60, cTolerance);

  const Vec2 press = At(rows[1]);
  Down(press);
  Frame();
  Move(press + Vec2{0, 20});
  Frame();
  Move(press + Vec2{0, 70});  // 50 px = 100 canvas units
  Frame();
  // One canvas unit is 0.5 px, so 50 px add 100 to the wheel's 60. The first 20 px just start the
  // drag.
  EXPECT_NEAR(CanvasY(At(rows[0])) - startRow, 60 + 50 / PixelsPerCanvasUnit(), cTolerance);
}

TEST_F(ScrollRectTest, NormalizedPositionPlacesTheContentBetweenItsEnds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float normalized;
    float offset;
  };
  // Inside 0 to 1 the offset is (1 - n) * 1000, so 0.25 gives 750. 2 and -1 are held to the ends,
  // and NaN leaves the 0.5 set just before, hence 500.
  const Case cases[] = {{1, 0}, {0, 1000}, {0.25f, 750}, {2, 0}, {-1, 1000}, {nan, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.normalized);
    SetUp();
    scroll->SetNormalizedPosition(0.5f);
    scroll->SetNormalizedPosition(c.normalized);
    EXPECT_NEAR(Offset(), c.offset, cTolerance) << "at once";
    Frame(3);
    EXPECT_NEAR(Offset(), c.offset, cTolerance) << "and it stays";
  }
}

TEST_F(ScrollRectTest, ContentThatFitsTheViewDoesNotMove) {
  Build(3);
  scroll->SetNormalizedPosition(0);
  Frame();
  Wheel(At(rows[0]), -2);
  Frame();
  Drag(At(rows[0]), At(rows[0]) + Vec2{0, 200});
  Frame(30);
  EXPECT_NEAR(Offset(), 0, cTolerance);
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, ContentChangingHeightKeepsItsPlaceWithinTheEnds) {
  struct Case {
    const char* name;
    float startNormalized;
    int addRows, removeRows;
    float offset;
  };
  // At 0.7 the list is 300 down; five more rows raise the travel to 1500, yet the offset stays
  // 300. From the bottom at 1000, 15 rows leave 500 of travel, and 5 rows fit the view, which
  // leaves none.
  const Case cases[] = {
      {"grows: the rows in view stay", 0.7f, 5, 0, 300},
      {"shrinks: the bottom follows the viewport's bottom", 0, 0, 5, 500},
      {"shrinks to fit the view", 0, 0, 15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    scroll->SetNormalizedPosition(c.startNormalized);
    Frame();
    for (int i = 0; i < c.addRows; ++i) AddRow();
    // Destroyed rows stay in the vector as pointers not to be used again. At most 15 of 20 go,
    // from the end, so rows.front() still serves Offset().
    for (int i = 0; i < c.removeRows; ++i) engine::Destroy(rows[rows.size() - 1 - i]);
    Frame();
    EXPECT_NEAR(Offset(), c.offset, cTolerance);
  }
}

TEST_F(ScrollRectTest, FlingCoastsOnAndSlowsToAStop) {
  struct Case {
    const char* name;
    bool inertia;
    int restFrames;  // frames the pointer rests before the release
    bool coasts;
  };
  const Case cases[] = {
      {"fling", true, 0, true},
      {"rested before the release", true, 60, false},
      {"inertia switched off", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    scroll->inertia = c.inertia;
    scroll->SetNormalizedPosition(0.9f);  // 100 canvas units down
    const Vec2 press = At(rows[3]);
    Down(press);
    Frame();
    Vec2 p = press + Vec2{0, 20};
    // The first move starts the drag; the nine after it add 45 px, or 90 canvas units, to the 100
    // set above.
    for (int i = 0; i < 10; ++i) {
      Move(p);
      Frame();
      p += Vec2{0, 5};  // 10 canvas units a frame
    }
    Frame(c.restFrames);
    const float atRelease = Offset();
    Up(p - Vec2{0, 5});
    Frame();

    float last = Offset();
    int moving = 0;
    for (int i = 0; i < 600; ++i) {
      Frame();
      const float now = Offset();
      EXPECT_GE(now, last - cTolerance) << "coasting never turns back";
      if (now > last + cTolerance) ++moving;
      last = now;
    }
    if (c.coasts) {
      EXPECT_GT(last, atRelease + 50) << "a fling carries the content on";
      EXPECT_LT(last, 900) << "and slows down by itself well before the end";
      EXPECT_GT(moving, 10);
    } else {
      EXPECT_NEAR(last, atRelease, cTolerance);
    }
    EXPECT_FLOAT_EQ(scroll->velocity(), 0) << "it comes to rest";
    EXPECT_LE(last, 1000 + cTolerance);
  }
}

TEST_F(ScrollRectTest, MovementInTheReleaseFrameCountsTowardsTheFling) {
  // The same slow drag, released once with a last quick flick and once without.
  float coasted[2] = {};
  for (int flick = 0; flick < 2; ++flick) {
    SetUp();
    const Vec2 press = At(rows[3]);
    Down(press);
    Frame();
    Vec2 p = press + Vec2{0, 20};
    for (int i = 0; i < 10; ++i) {
      Move(p);
      Frame();
      p += Vec2{0, 2};
    }
    // p is 2 px past the last move, so the flick covers 32 px in the very frame of the release,
    // against 2 px a frame before.
    if (flick) Move(p + Vec2{0, 30});
    Up(flick ? p + Vec2{0, 30} : p - Vec2{0, 2});
    Frame();
    // Read after the release frame, so the flick's own distance is not counted as coasting.
    const float atRelease = Offset();
    Frame(600);
    coasted[flick] = Offset() - atRelease;
  }
  EXPECT_GT(coasted[1], coasted[0] + 5);
}

TEST_F(ScrollRectTest, FlingIntoTheEndStopsThere) {
  scroll->SetNormalizedPosition(0.1f);  // 900 down, 100 left
  const Vec2 press = At(rows[12]);
  Down(press);
  Frame();
  for (int i = 1; i <= 6; ++i) {
    // The first move, at 28 px, starts the drag, and five more of 8 px add 80 units: about 980 at
    // the release, so coasting has to cover the rest.
    Move(press + Vec2{0, 20.0f + 8 * i});
    Frame();
  }
  Up(press + Vec2{0, 68});
  Frame(120);
  EXPECT_NEAR(Offset(), 1000, cTolerance);
  EXPECT_FLOAT_EQ(scroll->velocity(), 0);
}

TEST_F(ScrollRectTest, TouchOnTheViewCatchesTheCoastingContent) {
  scroll->SetNormalizedPosition(0.9f);
  const Vec2 press = At(rows[3]);
  Down(press);
  Frame();
  for (int i = 1; i <= 8; ++i) {
    Move(press + Vec2{0, 20.0f + 5 * i});
    Frame();
  }
  Up(press + Vec2{0, 60});
  Frame(3);
  // Without this the test would pass on a list that had already stopped by itself.
  ASSERT_GT(scroll->velocity(), 0);
  Down(At(viewport));
  Frame();
  const float caught = Offset();
  Frame(30);
  EXPECT_NEAR(Offset(), caught, cTolerance);
  EXPECT_FLOAT_EQ(scroll->velocity(), 0);
}

TEST_F(ScrollRectTest, ViewSwitchedOffMidDragDoesNotJumpWhenItComesBack) {
  const Vec2 press = At(rows[3]);
  Down(press);
  Frame();
  Move(press + Vec2{0, 20});
  Frame();
  Move(press + Vec2{0, 60});
  Frame();
  const float before = Offset();
  view->SetActive(false);
  Move(press + Vec2{0, 200});
  Frame();
  view->SetActive(true);
  // The pointer was not released, yet the 140 px it moved while the view was off and these 10 px
  // must not scroll: the old drag has ended.
  Move(press + Vec2{0, 210});
  Frame();
  Up(press + Vec2{0, 210});
  Frame(60);
  EXPECT_NEAR(Offset(), before, cTolerance);
  EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollRectTest, RowsGetClicksUnlessThePointerMovesPastTheThreshold) {
  struct Case {
    const char* name;
    std::vector<float> moves;  // pixels up from the press
    bool clicked;
  };
  const Case cases[] = {
      {"still", {}, true},
      {"a little wobble", {4, -3, 6}, true},
      {"a drag", {40, 80}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const Vec2 press = At(rows[3]);
    Down(press);
    Frame();
    for (float dy : c.moves) {
      Move(press + Vec2{0, dy});
      Frame();
    }
    Up(press + Vec2{0, c.moves.empty() ? 0 : c.moves.back()});
    Frame();
    EXPECT_EQ(clicks[3], c.clicked ? 1 : 0);
    const auto got = EventsOf(log, "row3");
    EXPECT_EQ(std::count(got.begin(), got.end(), "Down"), 1) << "the row is pressed either way";
    EXPECT_EQ(std::count(got.begin(), got.end(), "Up"), 1);
    EXPECT_EQ(Offset() > cTolerance, !c.clicked) << "only the drag scrolls";
    EXPECT_FALSE(rows[3]->GetComponent<engine::Button>()->isPressed());
    for (size_t i = 0; i < clicks.size(); ++i) {
      if (i != 3) {
        EXPECT_EQ(clicks[i], 0) << "row " << i;
      }
    }
  }
}

TEST_F(ScrollRectTest, RowsOutsideTheViewportTakeNoClicks) {
  // Row 10 lies just below the viewport, still on screen.
  const Vec2 below = At(rows[10]);
  // Shows that the mask, not the screen's edge, keeps the click away: row 10's centre is 50 units
  // below the viewport but on the screen.
  ASSERT_GT(below.y, 0);
  Click(below);
  EXPECT_EQ(clicks[10], 0);

  scroll->SetNormalizedPosition(0.4f);  // 600 down: row 10 in view
  Frame();
  Click(At(rows[10]));
  EXPECT_EQ(clicks[10], 1);
}

}  // namespace
