/*
 * Lays out small trees of rectangles in a running engine and checks where a VerticalLayoutGroup
 * puts its children and how tall it makes itself. MakeGroup builds the shared sample and fills
 * group and children; the placement tests run a Frame, which does the layout, and then read the
 * edges through Top, Bottom and CentreX. Layout settings therefore have to be made before that
 * Frame. Positions are relative to the parent's centre with y pointing up, so a group 1000 high
 * has its top edge at 500. Tests that loop over cases call SetUp for each one, which replaces the
 * engine and everything in it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/ui/UiTestRig.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::VerticalLayoutGroup;
using A = VerticalLayoutGroup::Alignment;

class VerticalLayoutGroupTest : public ui_test::UiTest {
 protected:
  // A 400 x 1000 group at the canvas centre with three children of
  // 100 x 100, 200 x 50 and 300 x 200 (parked off to the side, so a missed
  // placement shows).
  VerticalLayoutGroup* MakeGroup(GameObject* parent = nullptr) {
    group = Box("group", parent ? parent : canvas, {0, 0}, {400, 1000}, false);
    auto* layout = group->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. That leaves 400 - 10 - 30 = 360 across and 1000 - 20
    // - 40 = 940 down, with the middle of the inner area at x = -10.
    layout->padding = {10, 30, 20, 40};
    layout->spacing = 5;
    const std::array<Vec2, 3> sizes{Vec2{100, 100}, Vec2{200, 50}, Vec2{300, 200}};
    // When a test loops over cases, the old entries still point into the engine that SetUp has
    // just dropped.
    children.clear();
    for (size_t i = 0; i < sizes.size(); ++i)
      children.push_back(Box("child" + std::to_string(i), group, {900, 900}, sizes[i]));
    return layout;
  }
  // The local position is the rectangle's centre, so half the height leads to the edge: a child
  // 100 high at y = 430 has its top at 480.
  static float Top(GameObject* o) {
    return o->transform()->localPosition().y + o->GetComponent<RectTransform>()->Size().y / 2;
  }
  static float Bottom(GameObject* o) {
    return o->transform()->localPosition().y - o->GetComponent<RectTransform>()->Size().y / 2;
  }
  static float CentreX(GameObject* o) { return o->transform()->localPosition().x; }

  // Plain pointers into the current engine's scene, good until the next SetUp or TearDown.
  GameObject* group = nullptr;
  std::vector<GameObject*> children;
};

TEST_F(VerticalLayoutGroupTest, StacksChildrenTopToBottomByAlignment) {
  // Inner area: x from -190 to 170, y from 480 down to -460 (940 high); the
  // children take 100 + 50 + 200 + 2 x 5 = 360, leaving 580.
  struct Case {
    A alignment;
    // Upper starts at 480, middle at 480 - 580 / 2 = 190, lower at 480 - 580 = -100.
    float firstTop;
    // The widths are 100, 200 and 300. Left gives -190 + 50 = -140, then -90 and -40; right gives
    // 170 - 50 = 120, then 70 and 20.
    std::array<float, 3> centreX;
  };
  const Case cases[] = {
      {A::UpperLeft, 480, {-140, -90, -40}},   {A::UpperCenter, 480, {-10, -10, -10}},
      {A::UpperRight, 480, {120, 70, 20}},     {A::MiddleLeft, 190, {-140, -90, -40}},
      {A::MiddleCenter, 190, {-10, -10, -10}}, {A::MiddleRight, 190, {120, 70, 20}},
      {A::LowerLeft, -100, {-140, -90, -40}},  {A::LowerCenter, -100, {-10, -10, -10}},
      {A::LowerRight, -100, {120, 70, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("alignment " + std::to_string(static_cast<int>(c.alignment)));
    // A new engine per case, so a child cannot pass with the position the previous alignment gave
    // it.
    SetUp();
    MakeGroup()->childAlignment = c.alignment;
    Frame();
    EXPECT_FLOAT_EQ(Top(children[0]), c.firstTop);
    EXPECT_FLOAT_EQ(Top(children[1]), Bottom(children[0]) - 5) << "spacing";
    EXPECT_FLOAT_EQ(Top(children[2]), Bottom(children[1]) - 5) << "spacing";
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(CentreX(children[i]), c.centreX[i]) << i;
  }
}

TEST_F(VerticalLayoutGroupTest, ControllingChildWidthStretchesChildrenBetweenThePadding) {
  for (A alignment : {A::UpperLeft, A::MiddleRight, A::LowerCenter}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    SetUp();
    auto* layout = MakeGroup();
    layout->childAlignment = alignment;
    layout->controlChildWidth = true;
    Frame();
    for (GameObject* child : children) {
      // With the width filled, the alignment no longer matters sideways: -190 + 360 / 2 = -10 for
      // left, centre and right alike.
      EXPECT_FLOAT_EQ(child->GetComponent<RectTransform>()->Size().x, 360);
      EXPECT_FLOAT_EQ(CentreX(child), -10);
    }
    EXPECT_FLOAT_EQ(children[1]->GetComponent<RectTransform>()->Size().y, 50) << "heights kept";
  }
}

TEST_F(VerticalLayoutGroupTest, MinimumHeightCountsActiveChildrenSpacingAndPadding) {
  struct Case {
    const char* name;
    std::vector<bool> active;  // which of the three children stay
    bool destroyMiddle;
    float height;
  };
  const Case cases[] = {
      {"all three", {true, true, true}, false, 20 + 40 + 350 + 2 * 5},
      {"middle switched off", {true, false, true}, false, 20 + 40 + 300 + 5},
      {"middle being destroyed", {true, true, true}, true, 20 + 40 + 300 + 5},
      {"one child", {false, false, true}, false, 20 + 40 + 200},
      {"none", {false, false, false}, false, 20 + 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto* layout = MakeGroup();
    for (size_t i = 0; i < 3; ++i) children[i]->SetActive(c.active[i]);
    // No frame runs between this and the reading below, so a child already marked for destruction
    // has to be left out at once.
    if (c.destroyMiddle) engine::Destroy(children[1]);
    // Read without a layout pass: the height is worked out from the children as they stand now.
    EXPECT_FLOAT_EQ(layout->MinimumHeight(), c.height);
  }
}

TEST_F(VerticalLayoutGroupTest, SwitchedOffChildLeavesNoGap) {
  MakeGroup();
  Frame();
  const float top2 = Top(children[2]);
  children[1]->SetActive(false);
  Frame();
  EXPECT_FLOAT_EQ(Top(children[2]), Bottom(children[0]) - 5);
  // The third child rises by the 50 of the missing child and one spacing of 5.
  EXPECT_FLOAT_EQ(Top(children[2]), top2 + 55);
}

TEST_F(VerticalLayoutGroupTest, FittingGroupTakesItsContentsHeight) {
  struct Case {
    const char* name;
    bool stretched;
    float expectedTop;  // the group's top edge after fitting, in its parent
  };
  const Case cases[] = {
      // A fixed-size group grows about its centre.
      {"fixed size", false, 420.0f / 2},
      // A "fill parent" group (parent 400 x 1000, top inset 50) keeps its top edge.
      {"fill parent", true, 500 - 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    GameObject* frame = Box("frame", canvas, {0, 0}, {400, 1000}, false);
    auto* layout = MakeGroup(frame);
    layout->fitHeightToContent = true;
    auto* rect = group->GetComponent<RectTransform>();
    // The first pair holds the left and bottom insets, the second the right and top ones. The
    // group starts 1000 - 50 = 950 high, and fitting brings it down to 420.
    if (c.stretched) rect->FillParent({0, 0}, {0, 50});
    Frame();
    EXPECT_FLOAT_EQ(rect->Size().y, layout->MinimumHeight());
    EXPECT_FLOAT_EQ(rect->Size().y, 420);
    // StretchCentre serves both cases: 0 for the fixed size, and 450 - 210 = 240 for the stretched
    // group.
    const float groupTop = rect->StretchCentre().y + rect->Size().y / 2;
    EXPECT_FLOAT_EQ(groupTop, c.expectedTop);
    EXPECT_FLOAT_EQ(Top(children[0]), groupTop - 20) << "first child under the top padding";
    EXPECT_FLOAT_EQ(Bottom(children[2]), groupTop - 420 + 40)
        << "last child above the bottom padding";

    // A new row next frame grows the group again, the top staying put for "fill parent".
    Box("late", group, {0, 0}, {100, 80});
    Frame();
    EXPECT_FLOAT_EQ(rect->Size().y, 420 + 80 + 5);
    // The fixed-size group also grows to 505, but about its centre, so its top edge moves and is
    // not compared.
    if (c.stretched) {
      EXPECT_FLOAT_EQ(rect->StretchCentre().y + rect->Size().y / 2, c.expectedTop);
    }
  }
}

TEST_F(VerticalLayoutGroupTest, StretchedChildIsPlacedWithTheSizeItHad) {
  MakeGroup();
  GameObject* filler = Box("filler", group, {0, 0}, {10, 10});
  filler->GetComponent<RectTransform>()->FillParent({100, 850}, {100, 50});  // 200 x 100
  Frame();
  auto* rect = filler->GetComponent<RectTransform>();
  // Placing the child turns stretching off and keeps the size it had resolved to. Left on, the
  // size would still follow the insets from the parent.
  EXPECT_FALSE(rect->stretch);
  EXPECT_FLOAT_EQ(rect->Size().x, 200);
  EXPECT_FLOAT_EQ(rect->Size().y, 100);
  EXPECT_FLOAT_EQ(Top(filler), Bottom(children[2]) - 5);
}

TEST_F(VerticalLayoutGroupTest, NestedGroupIsSizedBeforeItsParentPlacesIt) {
  GameObject* outerObject = Box("outer", canvas, {0, 0}, {600, 1600}, false);
  auto* outer = outerObject->AddComponent<VerticalLayoutGroup>();
  outer->spacing = 10;
  GameObject* head = Box("head", outerObject, {0, 0}, {600, 100});
  auto* inner = MakeGroup(outerObject);  // three children, padded: 420 high when fitted
  inner->fitHeightToContent = true;
  GameObject* tail = Box("tail", outerObject, {0, 0}, {600, 100});
  // One frame has to be enough. If the outer group still saw the inner one as 1000 high, the
  // tail's top would land at 690 - 1000 - 10 = -320 instead of 260.
  Frame();
  EXPECT_FLOAT_EQ(Top(head), 800);
  EXPECT_FLOAT_EQ(Top(group), 800 - 100 - 10);
  EXPECT_FLOAT_EQ(Top(tail), 800 - 100 - 10 - 420 - 10)
      << "the outer group must see the inner group's fitted height in the same frame";
  EXPECT_FLOAT_EQ(outer->MinimumHeight(), 100 + 420 + 100 + 2 * 10);
}

}  // namespace
