// The time-limit bar: the "m:ss" text, a game of 180 s of running time, the
// bar's width, pausing, and the blink over the last ten seconds.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/TimeBarController.h"
#include "pn/animation/CurveAnimator.h"
#include "support/FrameRig.h"

namespace {

// Seconds() below counts 60 frames to the second, so the two must change together.
constexpr double cFrame = 1.0 / 60.0;

struct TimeBarRig {
  frame_rig::Rig rig{cFrame};
  engine::RectTransform* barRect = nullptr;
  engine::Text* text = nullptr;
  PN::CurveAnimator* blink = nullptr;
  TimeBarController* bar = nullptr;

  // The blink loops every 0.5 s, and the controller gets its three references by hand once the
  // components exist. Tests that need another duration set it afterwards and call ResetTimer.
  TimeBarRig() {
    // Built as the scene builds it: the bar takes its full width when it is created.
    engine::Scene::BuildScope build(rig.scene());
    engine::GameObject* root = rig.Create("TimeBar");
    engine::GameObject* fill = rig.Create("Fill", root->transform());
    barRect = fill->AddComponent<engine::RectTransform>(engine::Vec2{600, 40});
    engine::GameObject* label = rig.Create("TimeText", root->transform());
    text = label->AddComponent<engine::Text>();
    blink = label->AddComponent<PN::CurveAnimator>();
    blink->style = PN::CurveAnimator::EStyle::Loop;
    blink->duration = 0.5f;
    bar = root->AddComponent<TimeBarController>();
    bar->bar = barRect;
    bar->timeText = text;
    bar->blinkAnimator = blink;
  }
  // Adding 0.5 before the cast rounds to the nearest whole frame: 30.5 s gives 1830 frames and 0.3
  // s gives 18, even if the product lands just under a whole number.
  void Seconds(double s) { rig.Frames(static_cast<int>(s * 60 + 0.5)); }
};

// The pairs sit on both sides of a whole second, since rounding instead of truncating would turn
// 179.99 into "3:00" and 59.99 into "1:00".
TEST(TimeBarText, MinutesAndTwoDigitSecondsTruncated) {
  const std::pair<float, const char*> cases[] = {
      {180.0f, "3:00"}, {179.99f, "2:59"}, {90.0f, "1:30"}, {60.0f, "1:00"},
      {59.99f, "0:59"}, {9.5f, "0:09"},    {0.4f, "0:00"},  {0.0f, "0:00"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(TimeBarController::FormatTime(seconds), text) << seconds;
}

TEST(TimeBar, SleepShowsTheFullTimeAndTheFullBar) {
  TimeBarRig t;
  t.rig.Frame();
  EXPECT_EQ(t.text->text, "3:00");
  EXPECT_FLOAT_EQ(t.barRect->sizeDelta.x, 600);
  EXPECT_FLOAT_EQ(t.barRect->sizeDelta.y, 40);
  t.Seconds(5);
  EXPECT_EQ(t.text->text, "3:00") << "a sleeping timer does not run";
}

TEST(TimeBar, AGameLasts180SecondsOfRunningTimeAndTheBarIsHalfAt90) {
  TimeBarRig t;
  t.bar->StartTimer();
  t.Seconds(90);
  EXPECT_NEAR(t.bar->TimeLeft(), 90.0f, 0.05f);
  EXPECT_NEAR(t.barRect->sizeDelta.x, 300.0f, 0.5f);
  EXPECT_FLOAT_EQ(t.barRect->sizeDelta.y, 40);
  // Halving a 600 wide bar about its centre would pull the left end in from -300 to -150. Moving
  // the centre to -150 puts that end back at -150 - 150 = -300.
  EXPECT_NEAR(t.barRect->transform()->localPosition().x, -150.0f, 0.5f) << "left end kept";
  // The count starts at the 5400 frames already run. The limit of 12000 frames ends the loop if
  // the timer never finishes.
  int frames = 90 * 60;
  while (!t.bar->IsFinished() && frames < 60 * 200) {
    t.rig.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 180.0, 2.0 / 60);
  EXPECT_EQ(t.text->text, "0:00");
  EXPECT_FLOAT_EQ(t.barRect->sizeDelta.x, 0);
}

TEST(TimeBar, TheFrameThatReachesZeroShowsIt_FinishedIsSeenFromTheNextFrame) {
  TimeBarRig t;
  t.bar->duration = 0.05f;  // three frames
  // The frame between the reset and the start lets the timer take up the new duration before it
  // begins to run.
  t.bar->ResetTimer();
  t.rig.Frame();
  t.bar->StartTimer();
  while (t.bar->TimeLeft() > 0) {
    EXPECT_FALSE(t.bar->IsFinished());
    t.rig.Frame();
  }
  EXPECT_EQ(t.text->text, "0:00");
  EXPECT_FALSE(t.bar->IsFinished()) << "requested, taken at the next frame";
  t.rig.Frame();
  EXPECT_TRUE(t.bar->IsFinished());
}

TEST(TimeBar, PauseFreezesTextAndBarAndResumeGoesOnFromThere) {
  TimeBarRig t;
  t.bar->StartTimer();
  t.Seconds(30.5);
  t.bar->PauseTimer();
  // The pause is given one frame to take effect before the values are read, so the comparisons
  // after 1200 more frames can be exact.
  t.rig.Frame();
  const float left = t.bar->TimeLeft();
  const std::string text = t.text->text;
  const float width = t.barRect->sizeDelta.x;
  t.Seconds(20);
  EXPECT_EQ(t.bar->TimeLeft(), left);
  EXPECT_EQ(t.text->text, text);
  EXPECT_EQ(t.barRect->sizeDelta.x, width);
  t.bar->ResumeTimer();
  t.Seconds(10);
  EXPECT_NEAR(t.bar->TimeLeft(), left - 10.0f, 2.0f / 60);
}

TEST(TimeBar, TheBlinkStartsAtTenSecondsAndIsNotRestartedUntilAReset) {
  TimeBarRig t;
  t.bar->duration = 12;
  t.bar->ResetTimer();
  t.rig.Frame();
  t.bar->StartTimer();
  // The countdown is a float built up from frame steps, so it may stand a hair above 10 on the
  // frame that should reach it. The margin ends the loop there, before the "not playing" check
  // could fail on rounding.
  while (t.bar->TimeLeft() > 10.0f + 1e-4f) {
    EXPECT_FALSE(t.blink->IsPlaying()) << t.bar->TimeLeft();
    t.rig.Frame();
  }
  t.rig.Frame();
  EXPECT_TRUE(t.blink->IsPlaying());
  // Staying below the blink's 0.5 s pass matters: a wrap of the looping counter would make it drop
  // and look like a restart.
  t.Seconds(0.3);
  const float counter = t.blink->Counter();
  t.rig.Frame();
  EXPECT_GT(t.blink->Counter(), counter) << "the running blink goes on, not started again";
  t.bar->ResetTimer();
  t.rig.Frame();
  EXPECT_FALSE(t.blink->IsPlaying());
  EXPECT_EQ(t.text->text, "0:12");
}

TEST(TimeBar, ResumeWhileAsleepStartsTheTimer) {
  TimeBarRig t;
  t.bar->ResumeTimer();
  t.Seconds(1);
  EXPECT_NEAR(t.bar->TimeLeft(), 179.0f, 2.0f / 60);
}

}  // namespace
