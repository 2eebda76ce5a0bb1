/*
 * Builds small scenes in memory and checks the flat list of draw commands that DrawList makes from
 * them: order, what is left out, colour, clip, shape, text style and GUI items. A test makes
 * objects through the fixture's helpers, calls build(), then reads the commands back by index or
 * by the red channel that tags their object. Expected positions are worked out for a 540 x 960
 * screen with y up. The GUI items and Text::defaultLanguage are static and outlast a test, so
 * SetUp resets both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Gui.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using Kind = DrawCommand::Kind;

// A graphic that only takes pointer hits.
class HitArea : public Image {
 public:
  // Everything else about it is an ordinary visible image, so this answer alone must keep it out
  // of the list.
  bool Draws() const override { return false; }
};

// GoogleTest makes a new fixture for each test, so the scene and the list start empty. The static
// GUI and language state does not, which is why SetUp has to reset it.
class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gui::BeginFrame();
    Text::defaultLanguage = "en";
  }
  void TearDown() override { Gui::BeginFrame(); }

  // Makes a root canvas already fitted to the test screen. Without FitToScreen the pixel positions
  // the tests expect, at half a pixel to the unit, would not hold.
  GameObject* canvas(const char* name, int sorting_order = 0) {
    GameObject* o = scene.CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = sorting_order;
    o->GetComponent<Canvas>()->FitToScreen(cWidth, cHeight);
    return o;
  }
  // Position and size are in canvas units, relative to the parent, with the default at the
  // parent's centre. A node has no graphic, so it adds no command until a test gives it one.
  GameObject* node(const char* name, GameObject* parent, Vec2 pos = {}, Vec2 size = {100, 100}) {
    GameObject* o = scene.CreateObject(name, parent->transform());
    o->AddComponent<RectTransform>(size);
    o->transform()->SetLocalPosition({pos.x, pos.y, 0});
    return o;
  }
  Image* image(const char* name, GameObject* parent, Color c = Color::White(), Vec2 pos = {},
               Vec2 size = {100, 100}) {
    return node(name, parent, pos, size)->AddComponent<Image>(c);
  }
  // Rebuilds the one shared list, so a test can change the scene and call this again; what the
  // last build left is replaced, not added to.
  const DrawList& build() {
    list.Build(scene, cWidth, cHeight);
    return list;
  }
  // Which object each command came from, told by its colour's red channel.
  std::vector<int> redBytes() const {
    std::vector<int> out;
    for (const DrawCommand& c : list.commands()) out.push_back(Color::ToByte(c.color.r));
    return out;
  }
  // Small numbers in the red channel serve as object tags. They come back whole through
  // Color::ToByte as long as no tint is applied, and must stay within 0 to 255.
  static Color red(int byte) { return Color::FromBytes(static_cast<std::uint8_t>(byte), 0, 0); }

  static constexpr int cWidth = 540, cHeight = 960;  // canvas scale 0.5
  Scene scene;
  DrawList list;
};

TEST_F(DrawListTest, DrawOrderFollowsCanvasSortingThenTreeOrder) {
  GameObject* top = canvas("Top", 5);
  GameObject* bottom = canvas("Bottom", 0);
  GameObject* alsoBottom = canvas("AlsoBottom", 0);  // same order: scene order decides
  // Top is the first canvas made, yet its sorting order of 5 puts 50 at the end of the list.
  image("t", top, red(50));
  GameObject* parent = image("p", bottom, red(10))->gameObject();
  image("c1", parent, red(11));
  GameObject* c2 = image("c2", parent, red(12))->gameObject();
  image("c2a", c2, red(13));
  image("sibling", bottom, red(20));
  image("b2", alsoBottom, red(30));

  build();
  // Depth first, parent before children: 10, then its child 11, then 12 with its own child 13, and
  // only then the sibling 20. Canvas order 0 gives 10 to 30, order 5 gives 50.
  EXPECT_EQ(redBytes(), (std::vector<int>{10, 11, 12, 13, 20, 30, 50}));

  // Sibling order is draw order.
  c2->transform()->SetAsFirstSibling();
  build();
  // The whole subtree moves with c2: 12 and 13 now come before 11, while the parent's 10 still
  // leads.
  EXPECT_EQ(redBytes(), (std::vector<int>{10, 12, 13, 11, 20, 30, 50}));
}

// Each object here is hidden for a different reason and has its own red value, so a wrong entry in
// the list names the rule that failed.
TEST_F(DrawListTest, SkipsWhatCannotShow) {
  GameObject* root = canvas("Canvas");
  image("shown", root, red(1));
  GameObject* off = image("off", root, red(2))->gameObject();
  // This one is active itself; it must go because its parent is switched off.
  image("childOfOff", off, red(3));
  off->SetActive(false);
  image("disabled", root, red(4))->SetEnabled(false);
  // Fully transparent. Its red channel is 1, so it would turn up as 255 if it were drawn.
  image("clear", root, Color(1, 0, 0, 0));
  // One side of zero is enough to leave nothing to draw, even with the other at 100.
  image("zeroSize", root, red(5), {}, {0, 100});
  node("hit", root)->AddComponent<HitArea>()->color = red(6);
  GameObject* faded = node("faded", root);
  faded->AddComponent<CanvasGroup>()->alpha = 0;
  image("inFaded", faded, red(7));
  // A group that ignores its parents shows again inside an invisible one.
  GameObject* fresh = node("fresh", faded);
  auto* freshGroup = fresh->AddComponent<CanvasGroup>();
  freshGroup->ignoreParentGroups = true;
  image("inFresh", fresh, red(8));
  auto* emptyText = node("emptyText", root)->AddComponent<Text>("", 40);
  emptyText->color = red(9);
  GameObject* offCanvas = canvas("OffCanvas");
  image("inOffCanvas", offCanvas, red(10));
  offCanvas->SetActive(false);
  GameObject* disabledCanvas = canvas("DisabledCanvas");
  image("inDisabledCanvas", disabledCanvas, red(11));
  // Only the component is disabled here; the object stays active, unlike OffCanvas above.
  disabledCanvas->GetComponent<Canvas>()->SetEnabled(false);

  build();
  EXPECT_EQ(redBytes(), (std::vector<int>{1, 8}));

  // An empty text with a caret still draws (an input field being typed in).
  emptyText->caretIndex = 0;
  build();
  // The text comes after 8 because its node was added to the canvas after the faded group.
  EXPECT_EQ(redBytes(), (std::vector<int>{1, 8, 9}));
}

TEST_F(DrawListTest, AlphaMultipliesThroughNestedGroups) {
  struct Case {
    float outer, inner;
    bool innerIgnoresParents, innerEnabled;
    float imageAlpha;
  };
  // The rows cover both groups opaque, both multiplying, an inner group cutting itself off from
  // the outer one, and a disabled inner group, whose alpha and ignoreParentGroups flag are set all
  // the same. No row reaches alpha zero, since that would leave no command to check.
  const Case cases[] = {
      {1.0f, 1.0f, false, true, 1.0f},  {0.5f, 0.5f, false, true, 1.0f},
      {0.5f, 0.8f, false, true, 0.5f},  {0.5f, 0.8f, true, true, 1.0f},
      {0.5f, 0.2f, false, false, 1.0f}, {0.25f, 1.0f, true, false, 0.6f},
  };
  for (const Case& c : cases) {
    // A scene for each row keeps the groups of one case from reaching the next.
    Scene local;
    GameObject* root = local.CreateObject("Canvas");
    root->AddComponent<Canvas>()->FitToScreen(cWidth, cHeight);
    GameObject* outer = local.CreateObject("outer", root->transform());
    outer->AddComponent<RectTransform>();
    outer->AddComponent<CanvasGroup>()->alpha = c.outer;
    GameObject* mid = local.CreateObject("mid", outer->transform());
    mid->AddComponent<RectTransform>();
    auto* inner = mid->AddComponent<CanvasGroup>();
    inner->alpha = c.inner;
    inner->ignoreParentGroups = c.innerIgnoresParents;
    inner->SetEnabled(c.innerEnabled);
    GameObject* leaf = local.CreateObject("leaf", mid->transform());
    leaf->AddComponent<RectTransform>();
    leaf->AddComponent<Image>(Color(0.2f, 0.4f, 0.6f, c.imageAlpha));

    DrawList l;
    l.Build(local, cWidth, cHeight);
    // Only the leaf has a graphic, so its command must be the only one; the assertion also guards
    // the index below.
    ASSERT_EQ(l.commands().size(), 1u);
    const Color got = l.commands()[0].color;
    // The group rules are those of the opacity group itself.
    EXPECT_FLOAT_EQ(got.a, c.imageAlpha * CanvasGroup::AlphaAt(leaf))
        << c.outer << " " << c.inner << " " << c.innerIgnoresParents << " " << c.innerEnabled;
    EXPECT_FLOAT_EQ(got.r, 0.2f) << "alpha leaves the colour alone";
  }
}

TEST_F(DrawListTest, ButtonsTintTheirTargetGraphic) {
  GameObject* root = canvas("Canvas");
  const Color base(0.8f, 0.6f, 0.4f, 1.0f);
  Image* own = image("own", root, base);
  Button* ownButton = own->gameObject()->AddComponent<Button>();  // targets its own image
  Image* frame = image("frame", root, base);
  Button* childButton = frame->gameObject()->AddComponent<Button>();
  Image* icon = image("icon", frame->gameObject(), base);
  childButton->targetGraphic = icon;  // tints the child, not its own image
  Image* bystander = image("bystander", frame->gameObject(), base);

  struct Case {
    const char* state;
    std::function<void()> apply;
  };
  PointerEventData e;
  // The cases run in order on the same buttons and build on each other: when "disabled" is
  // applied, the buttons are still pressed from the case before.
  const Case cases[] = {
      {"idle", [] {}},
      {"pressed",
       [&] {
         ownButton->OnPointerDown(e);
         childButton->OnPointerDown(e);
       }},
      {"disabled",
       [&] {
         ownButton->interactable = false;
         childButton->interactable = false;
       }},
  };
  for (const Case& c : cases) {
    c.apply();
    build();
    ASSERT_EQ(list.commands().size(), 4u);
    // Indexes follow tree order: 0 is own, 1 is frame, 2 is icon and 3 is bystander.
    const auto colorOf = [&](int i) { return list.commands()[static_cast<size_t>(i)].color; };
    EXPECT_EQ(colorOf(0), base * ownButton->CurrentTint()) << c.state;
    EXPECT_EQ(colorOf(1), base) << c.state << ": the child button's own image stays";
    EXPECT_EQ(colorOf(2), base * childButton->CurrentTint()) << c.state;
    EXPECT_EQ(colorOf(3), base) << c.state << ": a sibling of the target stays";
  }
  // With a white tint every check above would hold even if DrawList ignored buttons, so at least
  // this state must give another colour.
  EXPECT_NE(ownButton->CurrentTint(), Color::White()) << "the last case must tint";
  (void)bystander;
}

TEST_F(DrawListTest, MasksClipTheirDescendantsToTheIntersection) {
  GameObject* root = canvas("Canvas");  // scale 0.5, centre (270, 480)
  Image* viewport = image("viewport", root, red(1), {0, 0}, {400, 400});
  viewport->gameObject()->AddComponent<RectMask>();
  Image* inside = image("inside", viewport->gameObject(), red(2), {0, 0}, {800, 100});
  // In pixels from the screen's centre it spans x 50 to 150, while the viewport ends at 100, so
  // the two masks overlap only in part.
  Image* inner = image("inner", viewport->gameObject(), red(3), {200, 0}, {200, 200});
  inner->gameObject()->AddComponent<RectMask>();
  image("deep", inner->gameObject(), red(4), {0, 0}, {50, 50});
  image("away", inner->gameObject(), red(5), {0, 0}, {50, 50});
  GameObject* far = image("far", root, red(6), {0, 0}, {10, 10})->gameObject();
  auto* farMask = far->AddComponent<RectMask>();
  // 1000 units are 500 pixels, which puts the mask's centre at x 770, beyond the 540 pixel screen.
  // Its graphics are still expected in the list: being off screen does not drop a command.
  far->transform()->SetLocalPosition({1000, 0, 0});
  image("outsideBoth", far, red(7));
  // A child of `far` moved under the viewport's clip: disjoint masks draw nothing.
  Image* lost = image("lost", viewport->gameObject(), red(8));
  lost->gameObject()->AddComponent<RectMask>();
  lost->transform()->SetLocalPosition({5000, 0, 0});
  image("lostChild", lost->gameObject(), red(9));

  build();
  std::vector<int> kinds = redBytes();
  // 8 is listed although it lies wholly outside the viewport's clip; only its child 9, whose clip
  // would be empty, is dropped. 8 comes before 6 because it belongs to the viewport's subtree,
  // which precedes far.
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 4, 5, 8, 6, 7}))
      << "a mask's own graphic draws; a child of two disjoint masks does not";
  const auto& cmds = list.commands();
  const ClipRect outer{270 - 100, 480 - 100, 270 + 100, 480 + 100};  // 400 units at 0.5
  EXPECT_FALSE(cmds[0].clipped) << "a mask does not clip its own graphic";
  EXPECT_TRUE(cmds[1].clipped);
  EXPECT_EQ(cmds[1].clip, outer);
  EXPECT_EQ(cmds[2].clip, outer);
  // inner covers x 100..300 units right of centre, y -100..100: its intersection with outer.
  const ClipRect both{270 + 50, 480 - 50, 270 + 100, 480 + 50};
  EXPECT_EQ(cmds[3].clip, both);
  EXPECT_EQ(cmds[4].clip, both);
  EXPECT_EQ(cmds[5].clip, outer) << "a mask's own graphic is clipped by the masks above it";
  EXPECT_FALSE(cmds[6].clipped);
  EXPECT_TRUE(cmds[7].clipped);
  // The mask is 10 units wide, so 5 pixels: 2.5 to each side of a centre 500 pixels to the right.
  EXPECT_EQ(cmds[7].clip, (ClipRect{270 + 497.5f, 480 - 2.5f, 270 + 502.5f, 480 + 2.5f}));
  (void)inside;
  (void)farMask;
}

TEST_F(DrawListTest, ShapesAndWorldPlacement) {
  GameObject* root = canvas("Canvas");
  image("rect", root, red(1), {100, -200}, {300, 100});
  Image* rounded = image("rounded", root, red(2), {}, {300, 100});
  rounded->shape = Image::Shape::Rounded;
  rounded->cornerRadius = 500;  // more than half the short side
  Image* flat = image("flat", root, red(3));
  flat->shape = Image::Shape::Rounded;  // no radius: a plain rectangle
  Image* circle = image("circle", root, red(4));
  circle->shape = Image::Shape::Circle;
  Image* sprite = image("sprite", root, red(5));
  sprite->shape = Image::Shape::Sprite;
  sprite->sprite = "Images/logo.png";
  Image* blankSprite = image("blankSprite", root, red(6));
  blankSprite->shape = Image::Shape::Sprite;  // no file: a plain rectangle
  GameObject* stretched = node("stretched", blankSprite->gameObject());
  // The first pair insets the left and bottom edges, the second the right and top. In a parent
  // running from -50 to 50, x goes from -40 to 20 and y from -30 to 50: a size of 60 x 80 centred
  // on (-10, 10).
  stretched->GetComponent<RectTransform>()->FillParent({10, 20}, {30, 0});
  stretched->AddComponent<Image>(red(7));

  build();
  const auto& c = list.commands();
  ASSERT_EQ(c.size(), 7u);
  const Kind kinds[] = {Kind::Rect,   Kind::RoundedRect, Kind::Rect, Kind::Circle,
                        Kind::Sprite, Kind::Rect,        Kind::Rect};
  for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].kind, kinds[i]) << i;
  // The short side is 100 units, so 500 becomes 50. The radius stays in local units and is not
  // halved by the canvas scale.
  EXPECT_FLOAT_EQ(c[1].radius, 50.0f) << "radius is capped at half the short side";
  EXPECT_EQ(list.StringOf(c[4]), "Images/logo.png");
  // The world matrix maps the local centre to screen pixels.
  const Vec2 centre = c[0].world.Apply(c[0].centre);
  // 100 units right and 200 down become 50 and 100 pixels at scale 0.5, giving (320, 380).
  EXPECT_FLOAT_EQ(centre.x, 270 + 50);
  EXPECT_FLOAT_EQ(centre.y, 480 - 100);
  // The size is in local units, before scaling; the world matrix carries the 0.5.
  EXPECT_EQ(c[0].size, (Vec2{300, 100}));
  // Uneven insets shift the stretched rectangle's centre (the parent is 100 x 100).
  EXPECT_EQ(c[6].size, (Vec2{100 - 40, 100 - 20}));
  EXPECT_EQ(c[6].centre, (Vec2{-10, 10}));
}

TEST_F(DrawListTest, TextCommandsCarryTheirStyleAndFace) {
  GameObject* root = canvas("Canvas");
  struct Case {
    const char* language;
    const char* text;
    const char* defaultLanguage;
    FontFace face;
  };
  // The rows set the text's own language, its characters and the default against each other.
  // Korean letters win over an "en" default, Han characters take the Chinese face when "zh-Hans"
  // is the default, and with "en" on the text and "ko" as default they fall to the Japanese one.
  const Case cases[] = {
      {"ja", "日本語", "en", FontFace::Japanese},
      {"", "English", "en", FontFace::Latin},
      {"", "한국어", "en", FontFace::Korean},
      {"", "简体中文", "zh-Hans", FontFace::SimplifiedChinese},
      {"zh-Hant", "繁體中文", "en", FontFace::TraditionalChinese},
      {"en", "Best 日本", "ko", FontFace::Japanese},
  };
  for (const Case& c : cases) {
    Text::defaultLanguage = c.defaultLanguage;
    Text* t = node("t", root)->AddComponent<Text>(c.text, 40, Color(0.1f, 0.2f, 0.3f, 0.5f));
    t->language = c.language;
    t->bold = true;
    t->outlineWidth = 2;
    t->caretIndex = 100;  // past the end: clamped
    t->underlineBegin = 3;
    t->underlineEnd = 1;  // reversed: no underline
    build();
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& cmd = list.commands()[0];
    EXPECT_EQ(cmd.kind, Kind::Text);
    EXPECT_EQ(list.StringOf(cmd), c.text);
    EXPECT_EQ(cmd.text.face, c.face) << c.text;
    EXPECT_TRUE(cmd.text.bold);
    // The caret counts bytes, not characters: for the three characters of the first row, 100 is
    // clamped to 9 in UTF-8.
    EXPECT_EQ(cmd.text.caretIndex, static_cast<int>(std::string(c.text).size()));
    // An underline whose end equals its beginning covers nothing; the check leaves open which
    // position the two share.
    EXPECT_EQ(cmd.text.underlineEnd, cmd.text.underlineBegin);
    EXPECT_EQ(cmd.text.fill, t->color);
    EXPECT_EQ(cmd.color, t->color);
    scene.Destroy(t->gameObject());
    // The text has to be gone before the next row builds, or the list would hold two commands and
    // the size check would fail.
    scene.DestroyPhase();
  }
}

TEST_F(DrawListTest, GuiItemsDrawLastInTopLeftPixels) {
  GameObject* root = canvas("Canvas");
  image("under", root, red(1));
  Gui::Box({10, 20, 240, 44});
  Gui::Label({15, 20, 240, 44}, "Quality Level : 3");
  build();
  const auto& c = list.commands();
  // The image comes first and the GUI items follow in the order of their calls, so 1 is the box
  // and 2 the label.
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[1].kind, Kind::RoundedRect);
  EXPECT_EQ(c[2].kind, Kind::Text);
  EXPECT_EQ(list.StringOf(c[2]), "Quality Level : 3");
  EXPECT_EQ(c[2].text.alignment, Text::Align::TopLeft);
  // Top-left origin, y down, becomes world pixels with y up.
  const Vec2 boxCentre = c[1].world.Apply(c[1].centre);
  EXPECT_FLOAT_EQ(boxCentre.x, 10 + 120);
  // The box's middle lies 20 + 22 = 42 pixels below the top edge, which is 918 from the bottom of
  // a 960 pixel screen.
  EXPECT_FLOAT_EQ(boxCentre.y, cHeight - (20 + 22));
  EXPECT_EQ(c[1].size, (Vec2{240, 44}));

  // The items last until this call, not just for one build.
  Gui::BeginFrame();
  build();
  EXPECT_EQ(list.commands().size(), 1u) << "a new frame forgets the GUI items";
}

TEST_F(DrawListTest, EqualityTellsAChangedFrame) {
  GameObject* root = canvas("Canvas");
  Image* img = image("img", root, red(1));
  Text* txt = node("txt", root)->AddComponent<Text>("42", 40);
  // A second list keeps the untouched frame, since build() overwrites the fixture's own.
  DrawList before;
  before.Build(scene, cWidth, cHeight);
  build();
  EXPECT_TRUE(list == before) << "an unchanged scene builds the same list";

  // Each undo must restore exactly what its apply changed, because the next case starts from that
  // state and is compared with the same first list.
  struct Case {
    const char* change;
    std::function<void()> apply, undo;
  };
  const Case cases[] = {
      {"move",
       [&] {
         img->transform()->SetLocalPosition({1, 0, 0});
       },
       [&] {
         img->transform()->SetLocalPosition({0, 0, 0});
       }},
      {"colour", [&] { img->color = red(2); }, [&] { img->color = red(1); }},
      {"text", [&] { txt->text = "43"; }, [&] { txt->text = "42"; }},
      {"hide", [&] { img->gameObject()->SetActive(false); },
       [&] { img->gameObject()->SetActive(true); }},
      {"gui",
       [&] {
         Gui::Label({0, 0, 10, 10}, "x");
       },
       [&] { Gui::BeginFrame(); }},
  };
  for (const Case& c : cases) {
    c.apply();
    build();
    // One differing field is enough: a move by a single unit, another colour, a text of the same
    // length, or a command missing or added.
    EXPECT_FALSE(list == before) << c.change;
    c.undo();
    build();
    EXPECT_TRUE(list == before) << c.change << " undone";
  }
}

}  // namespace
