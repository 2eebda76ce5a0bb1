/*
 * Checks how the reduced-motion choice is worked out and what it changes in running animations.
 * The fixture puts an in-memory preference store and a headless platform in the global slots, so a
 * test can set the stored choice and the desktop's wish independently. The first tests work on the
 * preference key itself. The later ones store a choice, then build a frame rig with a fixed step
 * and read back poses, colour, opacity and the frame in which the callback runs.
 */
#include "pn/animation/ReducedMotion.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "pn/animation/AnimationManager.h"
#include "pn/animation/CurveAnimator.h"
#include "pn/animation/OpacityGroupExtension.h"
#include "support/FrameRig.h"

namespace {

using Choice = PN::Animation::ReducedMotion::EChoice;
using PN::Animation::ReducedMotion;

// An in-memory preference store and a headless platform whose desktop wish is set.
class ReducedMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both installs hand over raw pointers while the fixture keeps ownership, so TearDown must
    // clear them before the members are destroyed.
    engine::PlayerPrefs::Install(prefs_.get());
    engine::Platform::Install(&platform_);
  }
  void TearDown() override {
    engine::Platform::Install(nullptr);
    engine::PlayerPrefs::Install(nullptr);
  }
  void desktopReduces(bool reduces) { platform_.SetReducedMotionOverride(reduces); }

  std::unique_ptr<engine::Prefs> prefs_ = engine::Prefs::InMemory();
  engine::HeadlessPlatform platform_;
};

TEST_F(ReducedMotionTest, ThePlayersChoiceOverridesTheDesktopAndSystemFollowsIt) {
  struct Case {
    std::optional<int> stored;  // the preference's value; nullopt: absent
    bool desktop;
    bool on;
  };
  // Stored 0 and 1 are each paired with the opposite desktop wish, so a result that merely echoed
  // the desktop would fail. The absent value and 7 run with both wishes to show that the desktop
  // decides.
  const Case cases[] = {
      {std::nullopt, false, false},
      {std::nullopt, true, true},
      {0, true, false},
      {1, false, true},
      {7, true, true},
      {7, false, false},  // unknown: system
  };
  for (const Case& c : cases) {
    // All rows share one store, so the key goes first; nullopt then means absent wherever the row
    // stands in the table.
    engine::PlayerPrefs::DeleteKey(ReducedMotion::REDUCED_MOTION_KEY);
    if (c.stored) engine::PlayerPrefs::SetInt(ReducedMotion::REDUCED_MOTION_KEY, *c.stored);
    desktopReduces(c.desktop);
    EXPECT_EQ(ReducedMotion::IsOn(), c.on)
        << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", desktop "
        << c.desktop;
  }
}

TEST_F(ReducedMotionTest, ChoosingTheSystemForgetsTheStoredChoice) {
  ReducedMotion::SetChoice(Choice::on);
  // The default of -1 tells a missing key from a stored 0 or 1.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ReducedMotion::REDUCED_MOTION_KEY, -1), 1);
  ReducedMotion::SetChoice(Choice::off);
  EXPECT_EQ(ReducedMotion::Choice(), Choice::off);
  ReducedMotion::SetChoice(Choice::system);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(ReducedMotion::REDUCED_MOTION_KEY));
  EXPECT_EQ(ReducedMotion::Choice(), Choice::system);
}

TEST_F(ReducedMotionTest, AnAnimatorHoldsItsMovesAtTheEndPoseButKeepsItsTimeAndColour) {
  for (const bool reduced : {false, true}) {
    ReducedMotion::SetChoice(reduced ? Choice::on : Choice::off);
    // A step of 0.25 is exact in binary, so four steps add up to exactly the duration of 1 s.
    frame_rig::Rig rig(0.25);
    engine::GameObject* object = rig.Create("pulse");
    auto* text = object->AddComponent<engine::Text>("9", 40);
    auto* animator = object->AddComponent<PN::CurveAnimator>();
    animator->duration = 1.0f;
    animator->enableScale = true;
    animator->scaleFrom = 0.0f;
    animator->scaleTo = 2.0f;
    animator->enablePosition = true;
    animator->positionTo = engine::Vec3{100, 0, 0};
    animator->enableColor = true;
    animator->colorFrom = engine::Color{0, 0, 0, 1};
    animator->colorTo = engine::Color{1, 1, 1, 1};
    int completions = 0;
    animator->OnComplete.push_back([&] { ++completions; });
    animator->Play();
    rig.Frame();  // a quarter of the play
    const char* label = reduced ? "reduced" : "full";
    // A quarter of the way is 0.25 × 2 = 0.5 in scale and 25 of 100 in x. Reduced, both already
    // sit at 2 and 100.
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, reduced ? 2.0f : 0.5f) << label;
    EXPECT_FLOAT_EQ(object->transform()->localPosition().x, reduced ? 100.0f : 25.0f) << label;
    EXPECT_FLOAT_EQ(text->color.r, 0.25f) << label << ": the colour changes either way";
    rig.Frames(3);
    // Four frames have used up the whole second, yet the callback comes one frame later, in the
    // fifth.
    EXPECT_EQ(completions, 0) << label;
    rig.Frame();
    EXPECT_EQ(completions, 1) << label << ": completes on the same frame either way";
  }
}

TEST_F(ReducedMotionTest, AFadeIsShortenedAndStillEndsExactlyOnItsTarget) {
  ReducedMotion::SetChoice(Choice::on);
  frame_rig::Rig rig(0.1);
  rig.Create("AnimationManager")->AddComponent<PN::Animation::AnimationManager>();
  auto* group = rig.Create("panel")->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.0f;
  bool done = false;
  rig.Frame();
  PN::Animation::OpacityGroupExtension::AnimFade(group, 1.0f, 2.0f)
      ->OnComplete([&](engine::CanvasGroup*) { done = true; });
  const int frames = rig.FramesUntil([&] { return done; }, 100);
  EXPECT_EQ(group->alpha, 1.0f);
  // The target is 0.5 s, five frames of 0.1 s; the margin of 0.11 lets the count be off by one
  // frame.
  EXPECT_NEAR(frames * 0.1, 2.0 / ReducedMotion::cFadeSpeedUp, 0.11) << "a quarter of 2 s";
}

}  // namespace
