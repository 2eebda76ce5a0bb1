// Plays a short animation of its own object (position offset, rotation, uniform or per-axis
// scale, colour and opacity) along keyed curves, once or looping, forwards or backwards, with
// pause, a start delay and completion handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "pn/animation/AnimationCurve.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace PN {

class CurveAnimator : public engine::Component {
 public:
  enum class EStyle : int { Once = 0, Loop = 1 };

  // Scene settings.
  bool isReverse = false;  // play from the last frame to the first
  EStyle style = EStyle::Once;
  bool playOnAwake = false;    // play every time the object is enabled
  float duration = 1.0f;       // seconds of one pass; 0 or less shows the end pose at once
  float delay = 0.0f;          // seconds between Play() and the start
  bool resetStartPos = false;  // take the base position only at the first play

  bool enablePosition = false;
  engine::Vec3 positionFrom{};  // offsets from the base position at the two ends
  engine::Vec3 positionTo{};
  Animation::AnimationCurve positionAnimationCurve = Animation::AnimationCurve::Linear(0, 0, 1, 1);
  engine::Vec3 startPosition{};  // base position

  bool enableRotation = false;
  bool isRotationY = false;   // turn about the vertical axis instead of the viewer-facing one
  float rotationFrom = 0.0f;  // degrees, added to the base angle
  float rotationTo = 0.0f;
  Animation::AnimationCurve rotationAnimationCurve = Animation::AnimationCurve::Linear(0, 0, 1, 1);
  float startRotation = 0.0f;  // base angle in degrees, taken when a play starts

  bool enableScale = false;
  bool scaleSyncXY = true;  // one factor for all three axes
  float scaleFrom = 0.0f;
  float scaleTo = 1.0f;
  Animation::AnimationCurve scaleAnimationCurve = Animation::AnimationCurve::Linear(0, 0, 1, 1);
  float scaleFromY = 0.0f;  // y scale when not synchronised
  float scaleToY = 1.0f;
  Animation::AnimationCurve scaleAnimationCurveY = Animation::AnimationCurve::Linear(0, 0, 1, 1);

  bool enableColor = false;
  engine::Color colorFrom = engine::Color::White();
  engine::Color colorTo = engine::Color::White();
  Animation::AnimationCurve colorAnimationCurve = Animation::AnimationCurve::Linear(0, 0, 1, 1);

  // Called, in order, when a play completes.
  std::vector<std::function<void()>> OnComplete;

  // Starts at once, or after `delay` seconds of game time. Stop() does not cancel a pending start,
  // and neither does switching the object off and on again before it is due; an object that is
  // off when the start is due does not play.
  void Play();
  // Ends the running play; the object keeps its last pose.
  void Stop();
  void Pause() { isPaused = true; }
  void Resume() { isPaused = false; }
  // A looping play ends on the end pose of the current pass.
  void StopOnLoopEnd() { isStopOnLoopEnd = true; }
  // Shows the pose at `f` seconds (clamped to the pass) without playing.
  void SetFrame(float f);

  // Stays true after a Once play has completed, until Stop() or disabling.
  bool IsPlaying() const { return isPlaying; }
  bool IsPaused() const { return isPaused; }
  float Counter() const { return counter; }  // seconds played in the current pass
  // The share of the current pass played, 0 to 1 (1 for an instant pass).
  float Progress() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void play_();
  // Normalised pass time of `f` seconds.
  float passTime_(float f) const;
  void applyPose_(float t);
  // The pose of the current counter (or the end pose of an instant pass).
  void showCounter_();
  void complete_();
  void scheduleStart_(double due);
  engine::Routine once_(std::uint64_t play_id);
  engine::Routine loop_(std::uint64_t play_id);
  bool stale_(std::uint64_t play_id) const { return play_id != playId; }

  engine::Transform* cachedTransform = nullptr;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::CanvasGroup> group;

  float counter = 0.0f;
  std::uint64_t playId = 0;  // bumped when a play is stopped; its routine then ends
  bool isPositionRemember = false;
  bool isPlaying = false;
  bool isStopOnLoopEnd = false;
  bool isPaused = false;
  std::vector<double> pendingStarts;  // game times at which delayed starts are due
};

}  // namespace PN
