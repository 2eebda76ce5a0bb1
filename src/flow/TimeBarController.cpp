/*
 * Runs a countdown and draws it as a bar and a text. Start, pause and reset requests only set
 * nextState, and the next Update makes the switch, so the last request before it wins. The idle
 * state counts down, sleep refills the time, and pause and finished do not touch the time or the
 * bar.
 */
#include "flow/TimeBarController.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pn/animation/CurveAnimator.h"

std::string TimeBarController::FormatTime(float seconds) {
  const int m = static_cast<int>(seconds / 60);
  const int s = static_cast<int>(seconds - static_cast<float>(m) * 60);
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", m, s);
  return text;
}

void TimeBarController::Awake() {
  currState = nextState = EState::sleep;
  stateCounter = 0;
  stateTimer = 0;
  timer = duration;
  if (bar) {
    defaultLength = bar->sizeDelta.x;
    fullBarX = bar->transform()->localPosition().x;
  }
}

void TimeBarController::show_() {
  if (timeText) timeText->text = FormatTime(timer);
  if (!bar) return;
  const float width = duration > 0 ? timer / duration * defaultLength : 0;
  bar->sizeDelta.x = width;
  // Rectangles are centred on their position: move the centre so the left end stays put.
  engine::Vec3 p = bar->transform()->localPosition();
  // With a full length of 400 and half the time left, the width is 200 and the centre moves 100 to
  // the left; the left end stays at fullBarX - 200.
  p.x = fullBarX - (defaultLength - width) / 2;
  bar->transform()->SetLocalPosition(p);
}

void TimeBarController::updateIdle_() {
  timer = std::max(0.0f, timer - engine::Time::DeltaTime());
  show_();
  // The time is held at exactly 0 above, so this equality test is met even when the last frame
  // overshoots.
  if (timer == 0) nextState = EState::finished;
  // The blink is started only when it is not playing, so that it does not begin again each frame.
  if (timer <= cBlinkThreshold && blinkAnimator && !blinkAnimator->IsPlaying())
    blinkAnimator->Play();
}

void TimeBarController::updateSleep_() {
  timer = duration;
  show_();
  if (blinkAnimator) {
    blinkAnimator->SetFrame(0);
    blinkAnimator->Stop();
  }
}

engine::Due TimeBarController::UpdateDue() const {
  using engine::Due;
  if (nextState != currState || currState == EState::idle) return Due::Now();
  if (currState == EState::sleep &&
      (timer != duration || (blinkAnimator && blinkAnimator->IsPlaying())))
    return Due::Now();
  return Due::Never();
}

void TimeBarController::Update() {
  ++stateCounter;
  stateTimer += engine::Time::DeltaTime();
  if (nextState != currState) {
    currState = nextState;
    stateCounter = 0;
    stateTimer = 0;
  }
  if (currState == EState::idle)
    updateIdle_();
  else if (currState == EState::sleep)
    updateSleep_();
}
