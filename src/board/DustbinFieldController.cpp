/*
 * Slides the panel between two x positions and accepts input only while it stands fully in. Appear
 * and Disappear just set nextState; Update makes it current, moves the panel by a share of the
 * remaining way on each frame and falls back to Idle on arrival. Idle therefore covers both ends,
 * and isAppearing_ tells them apart.
 */
#include "board/DustbinFieldController.h"

#include <algorithm>
#include <cmath>

#include "board/MFSlotController.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

void DustbinFieldController::Awake() {
  SingletonBehaviour::Awake();
  group = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
  stateCounter = 0;
  stateTimer = 0;
  state = nextState = cStateIdle;
  setInputBlocking_(false);
  ResetParams();
}

engine::Due DustbinFieldController::UpdateDue() const {
  return nextState != state || state == cStateAppear || state == cStateDisappear
             ? engine::Due::Now()
             : engine::Due::Never();
}

bool DustbinFieldController::HasEnoughDrops() const {
  return MFSlotController::GetDropCounter() >= nextDustbinEnableCount;
}

bool DustbinFieldController::IsAppearable() const {
  if (!HasEnoughDrops()) return false;
  // Only an advert needs the network.
  engine::Platform& platform = engine::Platform::Current();
  return !platform.PlaysAdverts() || platform.IsNetworkReachable();
}

void DustbinFieldController::Disappear() {
  // Input stops with the call, not with the first sliding frame, so no block can be dropped on a
  // leaving panel.
  setInputBlocking_(false);
  isAppearing_ = false;
  nextState = cStateDisappear;
}

void DustbinFieldController::ChangeToNextDustbinCount() {
  // Counts from the placements made so far, not from the old threshold: a throw at 34 placements
  // sets 84, not 80.
  nextDustbinEnableCount = MFSlotController::GetDropCounter() + cNextDustbinAmount;
}

void DustbinFieldController::ResetParams() {
  isAppearing_ = false;
  engine::Vec3 p = transform()->localPosition();
  p.x = disappearX;
  transform()->SetLocalPosition(p);
  setInputBlocking_(false);
  nextDustbinEnableCount = cFirstNextDustbinEnableCount;
}

std::string_view DustbinFieldController::Visibility() const {
  // Asked first, because on arrival the state is still Appear until the next Update.
  if (isAppearing_) return "shown";
  if (state == cStateAppear || nextState == cStateAppear) return "appearing";
  return "hidden";
}

void DustbinFieldController::setInputBlocking_(bool on) {
  if (group) group->blocksRaycasts = on;
}

bool DustbinFieldController::slideStep_(float target, float rate) {
  engine::Vec3 p = transform()->localPosition();
  // Moving by shares only nears the target, so the last unit is a jump. At rate 0.2 the first step
  // from 500 toward 240 covers 52 and reaches 448. Even a rate of 1 reports the arrival on the
  // following call.
  if (std::fabs(target - p.x) < 1.0f) {
    p.x = target;
    transform()->SetLocalPosition(p);
    return true;
  }
  p.x += (target - p.x) * rate;
  transform()->SetLocalPosition(p);
  return false;
}

void DustbinFieldController::Update() {
  const float dt = engine::Time::DeltaTime();
  stateTimer += dt;
  ++stateCounter;
  if (nextState != state) {
    state = nextState;
    stateCounter = 0;
    stateTimer = 0;
  }
  switch (state) {
    case cStateAppear: {
      // A frame of 0.5 s counts as 0.03333 s, so at speed 8 the panel covers about 27% of the way
      // instead of jumping in.
      const float rate = std::min(std::min(dt, cMaxAppearFrameSec) * slideInSpeed, 1.0f);
      if (slideStep_(appearX, rate)) {
        isAppearing_ = true;
        setInputBlocking_(true);
        nextState = cStateIdle;
      }
      break;
    }
    case cStateDisappear:
      if (slideStep_(disappearX, std::min(dt * slideInSpeed, 1.0f))) nextState = cStateIdle;
      break;
    default:
      break;
  }
}
