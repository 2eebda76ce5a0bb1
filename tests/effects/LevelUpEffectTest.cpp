/*
 * Steps the level-up effects frame by frame and checks when each part appears and ends. The small
 * effect changes the label, queues the sound and sends a number up beside it at once; the large
 * one shows a banner and confetti first and lets label and sound follow after a delay. Most tests
 * start from LevelUpRig, run one frame so that the banner is hidden, and then start an effect with
 * a zero-based level index. LateWired covers a controller that gets its banner only after it was
 * created. Log lines mark the end of each large effect's five seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "effects/ConfettiController.h"
#include "effects/EffectTemplates.h"
#include "effects/LevelUpEffectController.h"
#include "effects/LevelUpParticleController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pn/animation/CurveAnimator.h"
#include "pn/audio/SoundManager.h"
#include "support/FrameRig.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec3;
using frame_rig::Rig;

// Sums of this step carry no rounding error, so 160 frames are exactly 5 s and the tests can name
// the very frame in which something must happen.
constexpr double cFrame = 1.0 / 32.0;  // seconds, exact in binary

// The level label, the level-up effect built under a screen object, and the sound manager with
// the game's own effect clips.
struct LevelUpRig {
  // The order matters: the label has to exist before the builder is given it, and the banner and
  // confetti can be read only from the controller that the builder returns.
  LevelUpRig() : rig(cFrame) {
    sound = rig.Create("SoundManager")->AddComponent<PN::Audio::SoundManager>();
    screen = rig.Create("Game");
    engine::GameObject* label = rig.Create("LevelText", screen->transform());
    label->AddComponent<engine::RectTransform>();
    levelText = label->AddComponent<engine::Text>("1", 64);
    controller = EffectTemplates::BuildLevelUpEffect(screen->transform(), levelText, 200.0f);
    banner = controller->levelUpEffect.Get();
    confetti = controller->confetti.Get();
    // The tests listen for the game's own clip.
    EXPECT_GE(sound->GetSeIndex("levelup"), 0);
  }
  // Tells whether the clip is waiting in the request queue. The index check comes first so that a
  // clip that was not found, with a negative index, counts as not queued.
  bool levelUpQueued() const {
    const int index = sound->GetSeIndex("levelup");
    const auto& q = sound->SeRequestQueue();
    return index >= 0 && std::find(q.begin(), q.end(), index) != q.end();
  }
  // The numbers are created as children of the label. Child order puts the older one first, which
  // the test with two numbers relies on.
  std::vector<LevelUpParticleController*> risingNumbers() const {
    std::vector<LevelUpParticleController*> out;
    for (engine::Transform* c : levelText->transform()->children())
      if (auto* p = c->gameObject()->GetComponent<LevelUpParticleController>()) out.push_back(p);
    return out;
  }

  // Declared first, so it is built before the constructor body fills the pointers below and
  // destroyed after them. They point into its scene and own nothing.
  Rig rig;
  PN::Audio::SoundManager* sound;
  engine::GameObject* screen;
  engine::Text* levelText;
  LevelUpEffectController* controller;
  engine::GameObject* banner;
  engine::GameObject* confetti;
};

struct SmallCase {
  // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
  // digits or underscores.
  const char* name;
  std::function<void(LevelUpEffectController&)> start;
  // Expected on both the label and the rising number; index 3 must show "4".
  const char* shown;
};

class LevelUpSmallEffect : public ::testing::TestWithParam<SmallCase> {};

TEST_P(LevelUpSmallEffect, LabelShowsIndexPlusOneAndANumberRisesBesideIt) {
  LevelUpRig r;
  r.rig.Frame();
  GetParam().start(*r.controller);
  EXPECT_EQ(r.levelText->text, GetParam().shown);
  EXPECT_TRUE(r.levelUpQueued());
  const auto numbers = r.risingNumbers();
  ASSERT_EQ(numbers.size(), 1u);
  LevelUpParticleController* n = numbers[0];
  // Positions are relative to the label: the number starts 100 to its side, is to climb 100, and
  // is still fully transparent because no frame has run since.
  EXPECT_EQ(n->transform()->localPosition(), (Vec3{100, 0, 0}));
  EXPECT_EQ(n->TargetPos(), (Vec3{100, 100, 0}));
  EXPECT_EQ(n->Alpha(), 0.0f);
  auto* text = n->gameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(text->text, GetParam().shown);
  EXPECT_FALSE(r.banner->activeSelf()) << "the small effect has no banner";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelUpSmallEffect,
    ::testing::Values(
        SmallCase{"first", [](LevelUpEffectController& c) { c.StartSmallEffect(0); }, "1"},
        SmallCase{"fourth", [](LevelUpEffectController& c) { c.StartSmallEffect(3); }, "4"},
        SmallCase{"tenth", [](LevelUpEffectController& c) { c.StartSmallEffect(9); }, "10"},
        SmallCase{"tryOut", [](LevelUpEffectController& c) { c.StartSmallEffectTest(); }, "3"}),
    [](const auto& info) { return info.param.name; });

TEST(LevelUpSmallEffect, TwoInQuickSuccessionRiseIndependently) {
  LevelUpRig r;
  r.rig.Frame();
  r.controller->StartSmallEffect(1);
  r.rig.Frames(3);
  r.controller->StartSmallEffect(2);
  auto numbers = r.risingNumbers();
  ASSERT_EQ(numbers.size(), 2u);
  // Taken before the destruction below, after which numbers[0] must no longer be used. The
  // references can still be asked whether their objects live.
  engine::Ref<engine::GameObject> first = numbers[0]->gameObject();
  engine::Ref<engine::GameObject> second = numbers[1]->gameObject();
  EXPECT_GT(numbers[0]->transform()->localPosition().y, 0.0f);
  // The second number was made after the last frame, so it has not moved yet, while the first has
  // had three frames to climb.
  EXPECT_EQ(numbers[1]->transform()->localPosition().y, 0.0f);
  r.rig.Frame();
  EXPECT_GT(numbers[0]->transform()->localPosition().y, numbers[1]->transform()->localPosition().y);
  EXPECT_GT(numbers[0]->Alpha(), numbers[1]->Alpha());
  engine::Destroy(first.Get());
  r.rig.Frames(5);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second) << "removing one leaves the other";
  EXPECT_GT(numbers[1]->Alpha(), 0.0f);
}

TEST(LevelUpParticleController, RisesToItsTargetWaitsTwoSecondsThenFadesAndGoes) {
  Rig rig(cFrame);
  engine::GameObject* o = EffectTemplates::LevelNumber().Instantiate();
  auto* n = o->GetComponent<LevelUpParticleController>();
  ASSERT_NE(n, nullptr);
  n->speed = 6.0f;
  n->Init(40, -20, 0);
  engine::Ref<engine::GameObject> ref = o;
  // FramesUntil gives up after 2000 frames, so the state is asserted afterwards to tell arrival
  // from running out of frames.
  rig.FramesUntil([&] { return n->State() == LevelUpParticleController::cStateFadeOut; }, 2000);
  ASSERT_EQ(n->State(), LevelUpParticleController::cStateFadeOut);
  const Vec3 top = o->transform()->localPosition();
  // Init put the number at y = -20 and the target is 100 above it, hence 80.
  EXPECT_EQ(top, (Vec3{40, 80, 0})) << "snaps onto the target when close";
  // The alpha on arrival need not be 1, so the start of the fade is measured against this value.
  const float arrived = n->Alpha();
  EXPECT_GT(arrived, 0.5f) << "faded in on the way up";
  // Shown for more than 2 s at the top: 64 frames of 1/32 s, the fade starting on the 65th.
  const int shown = rig.FramesUntil([&] { return n->Alpha() < arrived; }, 2000);
  EXPECT_EQ(shown, 65);
  EXPECT_EQ(o->transform()->localPosition(), top);
  rig.FramesUntil([&] { return !ref; }, 2000);
  EXPECT_FALSE(ref);
}

TEST(LevelUpLargeEffect, BannerThenLabelAndSoundAfterAFifthOfASecond) {
  LevelUpRig r;
  r.rig.Frame();
  ASSERT_FALSE(r.banner->activeSelf()) << "hidden until a level rises";
  r.controller->StartLargeEffect(3);
  EXPECT_TRUE(r.banner->activeInHierarchy());
  EXPECT_EQ(r.controller->levelUpEffectText->text, "Level 4");
  EXPECT_EQ(r.levelText->text, "1") << "the label waits for the banner";
  EXPECT_TRUE(r.confetti->activeInHierarchy());
  int frames = 0;
  // The limit of 20 frames ends the loop if the label never changes; the exact count is checked
  // after it.
  while (frames < 20 && r.levelText->text == "1") {
    r.rig.Frame();
    ++frames;
    // Both sides are false in each waiting frame and true in the last, so a sound that comes early
    // fails as surely as one that comes late.
    EXPECT_EQ(r.levelUpQueued(), r.levelText->text == "4")
        << "label and sound together, frame " << frames;
  }
  // 0.2 s is 6.4 frames of 1/32 s: the change comes in the 7th.
  EXPECT_EQ(frames, 7);
  EXPECT_EQ(r.levelText->text, "4");
}

TEST(LevelUpLargeEffect, BannerHidesAgainWhenItsAnimationEnds) {
  LevelUpRig r;
  r.rig.Frame();
  r.controller->StartLargeEffect(0);
  auto* group = r.banner->GetComponent<engine::CanvasGroup>();
  r.rig.Frames(16);  // 0.5 s in: popped in and fully shown
  EXPECT_NEAR(group->alpha, 1.0f, 1e-3f);
  EXPECT_NEAR(r.banner->transform()->localScale().x, 1.0f, 0.02f);
  // A result below the limit of 200 means that the banner really was hidden and the search did not
  // just run out.
  const int more = r.rig.FramesUntil([&] { return !r.banner->activeSelf(); }, 200);
  EXPECT_LT(more, 200);
  EXPECT_TRUE(r.confetti->activeSelf()) << "the confetti goes on after the banner";
  r.controller->StartLargeEffect(1);
  EXPECT_TRUE(r.banner->activeSelf()) << "shown again for the next level";
}

TEST(LevelUpLargeEffect, ConfettiFallsForFiveSecondsThenStopsWithTheLogLine) {
  // Created before the rig, so it is already capturing while the scene is built and is released
  // after the scene.
  test_support::LogCapture log;
  LevelUpRig r;
  r.rig.Frame();
  r.controller->StartLargeEffect(5);
  auto* confetti = r.confetti->GetComponent<ConfettiController>();
  // Asserted, not just expected, because the loops below index all 40 pieces.
  ASSERT_EQ(confetti->PieceCount(), 40);
  std::vector<float> y0, angle0;
  for (int i = 0; i < 40; ++i) {
    y0.push_back(confetti->PieceObject(i)->transform()->localPosition().y);
    angle0.push_back(confetti->PieceObject(i)->transform()->localRotationZ());
  }
  r.rig.Frames(8);  // 0.25 s: too short for any piece to fall out and start again
  int fell = 0, turned = 0;
  for (int i = 0; i < 40; ++i) {
    // Each comparison adds 1 or 0, so the sums count the pieces that sank and turned.
    fell += confetti->PieceObject(i)->transform()->localPosition().y < y0[i];
    turned += confetti->PieceObject(i)->transform()->localRotationZ() != angle0[i];
  }
  EXPECT_EQ(fell, 40);
  // Up to two pieces may read the same angle as at the start.
  EXPECT_GE(turned, 38);
  // 8 + 151 = 159 frames; one more makes 160 * 1/32 = 5 s.
  r.rig.Frames(151);  // 159 frames: just under 5 s
  EXPECT_TRUE(r.confetti->activeSelf());
  EXPECT_EQ(log.Count("confetti, level up"), 0);
  r.rig.Frame();  // 5 s
  EXPECT_FALSE(r.confetti->activeSelf());
  EXPECT_EQ(log.Count("confetti, level up"), 1);
  // Over a second more shows that the line is not written again.
  r.rig.Frames(40);
  EXPECT_EQ(log.Count("confetti, level up"), 1);
}

// A controller wired by code after it woke, as a builder without a build scope would do.
struct LateWired {
  explicit LateWired(Rig& rig) {
    banner = rig.Create("banner");
    auto* animator = banner->AddComponent<PN::CurveAnimator>();
    animator->playOnAwake = true;
    // Eight frames of 1/32 s, the count the test below expects for each show.
    animator->duration = 0.25f;
    controller = rig.Create("controller")->AddComponent<LevelUpEffectController>();
    // Only the banner is wired. The label, the sound manager and the confetti are left out, so the
    // large effect has to run without them.
    controller->levelUpEffect = banner;
  }
  engine::GameObject* banner;
  LevelUpEffectController* controller;
};

TEST(LevelUpEffectController, WiredLateItHidesTheBannerByItsFirstFrameAndAfterEachShow) {
  Rig rig(cFrame);
  LateWired w(rig);
  EXPECT_TRUE(w.banner->activeSelf());
  rig.Frame();
  EXPECT_FALSE(w.banner->activeSelf());
  // The second round shows that the banner is hidden after each show and not just after the first.
  for (int level = 0; level < 2; ++level) {
    w.controller->StartLargeEffect(level);
    EXPECT_TRUE(w.banner->activeSelf());
    const int frames = rig.FramesUntil([&] { return !w.banner->activeSelf(); }, 100);
    // First pose at once, the end pose 7 frames later, the completion in the frame after.
    EXPECT_EQ(frames, 8);
  }
}

TEST(LevelUpEffectController, LevelRiseBeforeItsFirstFrameKeepsTheBanner) {
  Rig rig(cFrame);
  LateWired w(rig);
  // Started before any frame has run: the hiding done in the first frame must not take away a
  // banner that is already in use.
  w.controller->StartLargeEffect(1);
  rig.Frame();
  EXPECT_TRUE(w.banner->activeSelf());
}

// The first rise ends at frame 64 + 95 + 1 = 160. The second began at frame 64 and so ends at 224,
// which is 63 + 1 frames later. The confetti goes off with the first timer, yet the second still
// writes its line.
TEST(LevelUpLargeEffect, ASecondRiseWithinFiveSecondsKeepsEachRisesOwnTimer) {
  test_support::LogCapture log;
  LevelUpRig r;
  r.rig.Frame();
  r.controller->StartLargeEffect(1);
  r.rig.Frames(64);  // 2 s
  r.controller->StartLargeEffect(2);
  r.rig.Frames(95);  // just under 5 s after the first rise
  EXPECT_TRUE(r.confetti->activeSelf());
  r.rig.Frame();  // 5 s after the first rise
  EXPECT_FALSE(r.confetti->activeSelf()) << "the second rise does not lengthen the confetti";
  EXPECT_EQ(log.Count("confetti, level up"), 1);
  r.rig.Frames(63);  // just under 5 s after the second rise
  EXPECT_EQ(log.Count("confetti, level up"), 1);
  r.rig.Frame();
  EXPECT_EQ(log.Count("confetti, level up"), 2) << "one line for each rise";
  EXPECT_FALSE(r.confetti->activeSelf());
  EXPECT_EQ(r.levelText->text, "3");
}

TEST(LevelUpEffect, WithoutSceneReferencesItOnlyKeepsItsTimetable) {
  test_support::LogCapture log;
  Rig rig(cFrame);
  auto* bare = rig.Create("bare")->AddComponent<LevelUpEffectController>();
  // Counted after the controller's own object exists, so an equal count later means that neither
  // effect created anything.
  const size_t objects = rig.scene().objectCount();
  bare->StartSmallEffect(2);
  bare->StartLargeEffect(2);
  // One frame past the 160 that make 5 s. Only the large effect writes the line, so one is
  // expected from the two calls.
  rig.Frames(161);
  EXPECT_EQ(rig.scene().objectCount(), objects);
  EXPECT_EQ(log.Count("confetti, level up"), 1);
}

}  // namespace
