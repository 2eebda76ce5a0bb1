/*
 * Follows combo labels from birth to destruction on a simulated frame clock and checks their text,
 * colours, placement, fading and spring. Most tests build a ComboRig, call Birth on its manager
 * and read the returned controller together with the Text on the same object. Birth leaves a label
 * invisible; the frames run through the rig then fade and scale it, so the expected counts and
 * scales hold only for the frame length chosen. Tests that see a label destroyed watch it through
 * an engine::Ref, because the raw controller pointer cannot be used after that.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <string>
#include <vector>

#include "effects/ComboEffectManager.h"
#include "effects/ComboParticleController.h"
#include "effects/EffectTemplates.h"
#include "engine/display/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "support/FrameRig.h"
#include "support/TestNames.h"

namespace {

using engine::Vec3;
using frame_rig::Rig;

constexpr double cFrame60 = 1.0 / 60.0;  // seconds

struct ComboRig {
  explicit ComboRig(double frame = cFrame60) : rig(frame) {
    manager = rig.Create("ComboEffect")->AddComponent<ComboEffectManager>();
    // Birth returns null while no template is set, so this has to happen before a test asks for a
    // label.
    manager->particlePrehab = EffectTemplates::ComboLabel();
  }
  // Relies on the template keeping the Text and the controller on one object.
  engine::Text* textOf(ComboParticleController* c) {
    return c->gameObject()->GetComponent<engine::Text>();
  }
  Rig rig;
  // Belongs to the ComboEffect object created through rig, so it is used only while rig lives.
  ComboEffectManager* manager;
};

// The colour is given in bytes without alpha, since a newborn label's alpha is 0 and is checked
// separately.
struct LookCase {
  int combo;
  const char* text;
  int fontSize;
  std::uint8_t r, g, b;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LookCase.
void PrintTo(const LookCase& c, std::ostream* os) { *os << "combo " << c.combo; }

class ComboLabelLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(ComboLabelLook, TextSizeAndColourComeFromTheTables) {
  const LookCase& c = GetParam();
  ComboRig cr;
  ComboParticleController* label = cr.manager->Birth(Vec3{0, 350, 0}, c.combo);
  ASSERT_NE(label, nullptr);
  engine::Text* text = cr.textOf(label);
  EXPECT_EQ(text->text, c.text);
  EXPECT_FLOAT_EQ(text->fontSize, static_cast<float>(c.fontSize));
  // Alpha is forced to 1 before the conversion so that the comparison with 255 tests the colour
  // alone; the real alpha of 0 is checked next.
  const engine::Color32 shown = text->color.WithAlpha(1.0f).To32();
  EXPECT_EQ(shown, (engine::Color32{c.r, c.g, c.b, 255}));
  EXPECT_EQ(text->color.a, 0.0f) << "starts invisible";
  EXPECT_EQ(text->outlineColor.a, 0.0f) << "the outline fades with it";
}

// Counts outside 1..9 take the nearest entry of the tables but keep their own number.
INSTANTIATE_TEST_SUITE_P(Combos, ComboLabelLook,
                         ::testing::Values(LookCase{1, "1 Combo!", 100, 0xE6, 0xE5, 0x73},
                                           LookCase{2, "2 Combo!", 120, 0xFF, 0x8B, 0x32},
                                           LookCase{3, "3 Combo!", 140, 0xFF, 0x33, 0xF9},
                                           LookCase{5, "5 Combo!", 180, 0x33, 0x56, 0xFF},
                                           LookCase{8, "8 Combo!", 200, 0xE2, 0xFF, 0x33},
                                           LookCase{9, "9 Combo!", 200, 0xFF, 0x33, 0x94},
                                           LookCase{12, "12 Combo!", 200, 0xFF, 0x33, 0x94},
                                           LookCase{0, "0 Combo!", 100, 0xE6, 0xE5, 0x73},
                                           LookCase{-3, "-3 Combo!", 100, 0xE6, 0xE5, 0x73}),
                         test_support::PrintedName());

struct CellCase {
  int x, y;
  Vec3 pos;
};
void PrintTo(const CellCase& c, std::ostream* os) { *os << "cell " << c.x << " " << c.y; }

class ComboCellPosition : public ::testing::TestWithParam<CellCase> {};

// The first argument is the row and the second the column. A cell lies at x = 300 * (column - 1),
// y = 750 - 400 * row, so row 2, column 0 gives (-300, -50). Indices are clamped first: (-1, 5)
// becomes (0, 2) and gives (300, 750).
TEST_P(ComboCellPosition, GridRowsRunDownAndColumnsAcross) {
  ComboRig cr;
  EXPECT_EQ(cr.manager->GetComboEffectPos(GetParam().x, GetParam().y), GetParam().pos);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ComboCellPosition,
    ::testing::Values(CellCase{0, 0, {-300, 750, 0}}, CellCase{0, 2, {300, 750, 0}},
                      CellCase{1, 1, {0, 350, 0}}, CellCase{2, 0, {-300, -50, 0}},
                      CellCase{2, 2, {300, -50, 0}},
                      // outside the board: the nearest cell
                      CellCase{-1, 5, {300, 750, 0}}, CellCase{3, -2, {-300, -50, 0}}),
    test_support::PrintedName());

TEST(ComboEffectManager, AverageOfTwoCellsOfTheTopRowIsItsMiddle) {
  ComboRig cr;
  const Vec3 avg =
      (cr.manager->GetComboEffectPos(0, 0) + cr.manager->GetComboEffectPos(0, 2)) / 2.0f;
  EXPECT_EQ(avg, (Vec3{0, 750, 0}));
  ComboParticleController* label = cr.manager->Birth(avg, 2);
  // The label is a child of the manager, so the position passed to Birth is read back as a local
  // one.
  EXPECT_EQ(label->transform()->parent(), cr.manager->transform());
  EXPECT_EQ(label->transform()->localPosition(), avg);
}

struct ReadableCase {
  const char* name;
  Vec3 pos;
  std::vector<Vec3> changed;  // world points
  // 1e6 puts this limit far beyond the screen, leaving the screen's edge to decide; only the last
  // case uses a limit that bites.
  float areaRight;            // labelAreaMax.x
  Vec3 expected;
};

class ComboLabelKeptReadable : public ::testing::TestWithParam<ReadableCase> {};

// "1 Combo!" at 100 with a 10-unit outline: about 530 x 106 units at the
// spring's largest. The manager sits at the screen's corner, one unit a pixel.
TEST_P(ComboLabelKeptReadable, MovesOnlyAsFarAsTheScreenTheAreaAndTheChangedNumbersAsk) {
  const ReadableCase& c = GetParam();
  engine::Screen::SetSize(1080, 1920);
  ComboRig cr;
  cr.manager->keepOnScreen = true;
  cr.manager->labelAreaMax.x = c.areaRight;
  // Half of this height, 45, plus about 53 for half the label gives the 98 units that must
  // separate the two centres. A number at 980 therefore pushes the label down to 882, and one at
  // 100 pushes it up to 198.
  cr.manager->changedNumberSize = {200, 90};
  ComboParticleController* label = cr.manager->Birth(c.pos, 1, c.changed);
  const Vec3 at = label->transform()->localPosition();
  // The label's size is only roughly known here, so a unit of slack is allowed.
  EXPECT_NEAR(at.x, c.expected.x, 1.0f);
  EXPECT_NEAR(at.y, c.expected.y, 1.0f);
}

// Sideways, 799 leaves 281 units to the right edge: about 265 for half the label and a gap of 16.
// With the area ending at 400 the label cannot fit, so it goes midway between 16 and 400, at 208.
// Between two stacked numbers, stepping 98 down from 960 would land on the one at 860, while 98 up
// is free, hence 1058.
INSTANTIATE_TEST_SUITE_P(
    Places, ComboLabelKeptReadable,
    ::testing::Values(
        ReadableCase{"ClearOfEverythingStays", {540, 960, 0}, {{540, 600, 0}}, 1e6f, {540, 960, 0}},
        ReadableCase{"PastTheRightEdgeComesIn", {1000, 960, 0}, {}, 1e6f, {799, 960, 0}},
        // Below the number is nearer than above it.
        ReadableCase{
            "OverANumberStepsToTheNearerSide", {540, 960, 0}, {{540, 980, 0}}, 1e6f, {540, 882, 0}},
        // Below would leave the screen.
        ReadableCase{"NoRoomBelowStepsUp", {540, 100, 0}, {{540, 100, 0}}, 1e6f, {540, 198, 0}},
        // Two numbers stacked: the first free place.
        ReadableCase{"BetweenTwoNumbersGoesPastBoth",
                     {540, 960, 0},
                     {{540, 960, 0}, {540, 860, 0}},
                     1e6f,
                     {540, 1058, 0}},
        // Wider than what the area leaves: its middle.
        ReadableCase{"WiderThanTheAreaIsCentred", {300, 960, 0}, {}, 400, {208, 960, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComboEffectManager, NoTemplateBirthsNothing) {
  Rig rig(cFrame60);
  auto* manager = rig.Create("ComboEffect")->AddComponent<ComboEffectManager>();
  EXPECT_EQ(manager->Birth(Vec3{}, 2), nullptr);
  // A failed birth must leave no half-made child behind either.
  EXPECT_EQ(manager->transform()->ChildCount(), 0);
}

TEST(ComboParticleController, FadesInOverAboutNinetyFramesWaitsThenFadesAndGoes) {
  ComboRig cr;
  ComboParticleController* label = cr.manager->Birth(Vec3{}, 3);
  engine::Ref<engine::GameObject> ref = label->gameObject();
  // 5 % of the remaining distance a frame: (0.95)^n below 0.01 takes about 90 frames.
  const int fadeIn = cr.rig.FramesUntil([&] { return label->Alpha() == 1.0f; }, 400);
  // The 5 % is the fade factor 3 times 1/60 s. 0.95^89 is about 0.0104 and 0.95^90 about 0.0099,
  // so the remainder drops below 0.01 at about frame 90, where alpha jumps to exactly 1.
  EXPECT_GE(fadeIn, 88);
  EXPECT_LE(fadeIn, 92);
  EXPECT_EQ(cr.textOf(label)->color.a, 1.0f);
  EXPECT_NEAR(label->SpringScale().x, 1.0f, 0.02f) << "the spring has settled near full size";
  cr.rig.Frame();
  // The state changes before the opacity does: the label is already in the fade-out state while it
  // waits. 0.3 s at 60 frames a second is 18 frames, and the range below leaves two more for the
  // frames at either end.
  EXPECT_EQ(label->State(), ComboParticleController::cStateFadeOut);
  // 0.3 s of waiting at full opacity.
  const int wait = cr.rig.FramesUntil([&] { return label->Alpha() < 1.0f; }, 400);
  EXPECT_GE(wait, 18);
  EXPECT_LE(wait, 20);
  const int fadeOut = cr.rig.FramesUntil([&] { return !ref; }, 400);
  EXPECT_GE(fadeOut, 88);
  EXPECT_LE(fadeOut, 92);
}

TEST(ComboParticleController, LongFrameFadesAtMostThreeTenthsButSpringsOnTheFullFrame) {
  ComboRig cr(0.5);  // the engine caps a frame at 1/3 s
  ComboParticleController* label = cr.manager->Birth(Vec3{}, 2);
  cr.rig.Frame();
  // Read after the frame, so it is the capped length that the label was updated with. The
  // assertion below makes sure it exceeds the fade's own 0.1 s limit, without which the test would
  // prove nothing.
  const float dt = engine::Time::DeltaTime();
  ASSERT_GT(dt, 0.1f);
  EXPECT_FLOAT_EQ(label->Alpha(), 0.3f) << "0.1 s times the fade factor 3";
  // Spring from 0.9 with no velocity: v = 0.1 * 300 * dt, scale = 0.9 + v * dt.
  EXPECT_FLOAT_EQ(label->SpringScale().x, 0.9f + 0.1f * 300.0f * dt * dt);
  EXPECT_FLOAT_EQ(label->transform()->localScale().x, label->SpringScale().x);
}

TEST(ComboParticleController, LabelsAreIndependent) {
  ComboRig cr;
  ComboParticleController* first = cr.manager->Birth(Vec3{-300, 750, 0}, 1);
  cr.rig.Frames(30);
  ComboParticleController* second = cr.manager->Birth(Vec3{300, -50, 0}, 2);
  engine::Ref<engine::GameObject> firstRef = first->gameObject();
  cr.rig.Frames(10);
  // After 40 frames the first label is at about 1 - 0.95^40 = 0.87, the second after 10 at about
  // 0.40.
  EXPECT_GT(first->Alpha(), second->Alpha());
  engine::Destroy(first->gameObject());
  // Frames are run before looking at the reference, so the check does not depend on Destroy taking
  // effect at once.
  cr.rig.Frames(10);
  EXPECT_FALSE(firstRef);
  EXPECT_GT(second->Alpha(), 0.0f);
  EXPECT_EQ(cr.textOf(second)->text, "2 Combo!");
}

TEST(ComboLabelTemplate, BoldOutlinedTextWithItsController) {
  Rig rig(cFrame60);
  engine::GameObject* o = EffectTemplates::ComboLabel().Instantiate();
  auto* text = o->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->bold);
  EXPECT_GT(text->outlineWidth, 0.0f);
  // Both components must be on the instantiated object itself, because the other tests reach the
  // Text through the controller's object.
  EXPECT_NE(o->GetComponent<ComboParticleController>(), nullptr);
}

}  // namespace
