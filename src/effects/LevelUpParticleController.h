// One rising level number: fades in while it glides up from its start, waits, fades out and
// removes itself.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class LevelUpParticleController : public engine::Component {
 public:
  static constexpr int cStateSlideIn = 0;
  static constexpr int cStateFadeOut = 1;
  static constexpr float cAlphaTolerance = 0.01f;
  static constexpr float cArriveSqrDistance = 0.1f;  // squared local units
  static constexpr float cFadeOutWait = 2.0f;        // seconds shown at the top

  float speed = 1.0f;           // glide rate, 1/s
  float alphaSpeed = 2.0f;      // fade rate, 1/s
  float targetOffset = 100.0f;  // rise in local units

  // Places the number at local (x, y, z), invisible, and starts it rising.
  void Init(float x, float y, float z);

  int State() const { return state; }
  float Alpha() const { return textColor.a; }
  const engine::Vec3& TargetPos() const { return targetPos; }

  void Awake() override;
  void Update() override;

 private:
  void findText_();
  void showAlpha_();

  engine::Ref<engine::Text> text;
  engine::Vec3 targetPos{};
  engine::Color textColor{1.0f, 1.0f, 1.0f, 0.0f};
  float outlineAlpha = 1.0f;  // the template's outline opacity, faded with the text
  int state = cStateSlideIn;
  int nextState = cStateSlideIn;
  int stateCounter = 0;     // frames in the state
  float stateTimer = 0.0f;  // seconds in the state
};
