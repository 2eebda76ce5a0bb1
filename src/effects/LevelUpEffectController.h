// Shows a rise of the player's level: the level label takes the new level, with a small rising
// number (time-limit mode) or a banner with confetti (normal mode).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class LevelUpEffectController : public engine::Component {
 public:
  static constexpr float cLabelDelay = 0.2f;         // seconds from the banner to the new label
  static constexpr float cConfettiTime = 5.0f;       // seconds of confetti
  static constexpr float cParticleOffsetX = 100.0f;  // start of the rising number beside the label
  static constexpr int cTestLevel = 2;

  // Scene references.
  engine::Ref<engine::Text> levelText;  // the level label
  engine::Template levelUpParticle;     // the rising number: a text and a LevelUpParticleController
  engine::Ref<engine::GameObject> levelUpEffect;  // the banner, animated by a CurveAnimator
  engine::Ref<engine::Text> levelUpEffectText;    // the banner's text
  engine::Ref<engine::GameObject> confetti;

  // Levels are indices: 0 is the first level; everything shown is level + 1.
  void StartSmallEffect(int level);
  void StartLargeEffect(int level);
  void StartSmallEffectTest() { StartSmallEffect(cTestLevel); }
  void StartLargeEffectTest() { StartLargeEffect(cTestLevel); }

  // The banner is hooked up (hidden, and hidden again when its animation completes) once, at
  // the first enable or first frame at which the references are set.
  void OnEnable() override;
  void Start() override;

 private:
  void hookBanner_();
  void showLevel_(int level);
  static void playSound_();

  bool bannerHooked = false;
};
