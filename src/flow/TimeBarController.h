// The countdown of a time-limit game: a bar whose width shrinks with the time
// left (toward its left end), the time as "m:ss", and a blink over the last
// ten seconds. The game flow resets and starts it; division chains pause it.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
namespace PN {
class CurveAnimator;
}

class TimeBarController : public engine::Component {
 public:
  enum class EState : int { sleep = 0, pause = 1, idle = 2, finished = 3 };
  static constexpr float cBlinkThreshold = 10.0f;  // seconds left when the blink starts

  // Scene settings.
  float duration = 180.0f;  // seconds of one game
  engine::Ref<engine::RectTransform> bar;
  engine::Ref<engine::Text> timeText;
  engine::Ref<PN::CurveAnimator> blinkAnimator;

  void StartTimer() { nextState = EState::idle; }
  void PauseTimer() { nextState = EState::pause; }
  void ResumeTimer() { nextState = EState::idle; }
  void ResetTimer() { nextState = EState::sleep; }
  bool IsFinished() const { return currState == EState::finished; }

  EState State() const { return currState; }
  float TimeLeft() const { return timer; }  // seconds
  // "3:00" for 180 s, "0:09" for 9.5 s.
  static std::string FormatTime(float seconds);

  void Awake() override;
  void Update() override;
  // Every frame while the clock runs; reset, once the bar shows full and
  // still; paused or finished, nothing.
  engine::Due UpdateDue() const override;

 private:
  void show_();
  void updateIdle_();
  void updateSleep_();

  float timer = 180.0f;     // seconds left
  float defaultLength = 0;  // the bar's full width, taken at creation
  float fullBarX = 0;       // the full bar's local x; the shrinking bar keeps its left end
  EState currState = EState::sleep;
  EState nextState = EState::sleep;
  int stateCounter = 0;
  float stateTimer = 0;  // seconds
};
