// One floating combo label: fades in while its size springs to full, waits, fades out and
// removes itself.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class ComboParticleController : public engine::Component {
 public:
  static constexpr int cStateSlideIn = 0;
  static constexpr int cStateFadeOut = 1;
  static constexpr float cMaxFadeFrameTime = 0.1f;  // seconds; longer frames fade no faster
  static constexpr float cAlphaTolerance = 0.01f;
  static constexpr float cFadeOutWait = 0.3f;  // seconds fully shown before the fade-out

  float alphaSpeed = 3.0f;     // fade rate factor, 1/s
  float scaleSpring = 300.0f;  // spring stiffness, 1/s^2
  float scaleDump = 0.9f;      // velocity factor applied every frame

  // Shows "<num> Combo!" at local `pos`, invisible, in the manager's size and colour for num.
  void Init(const engine::Vec3& pos, int num);

  int State() const { return state; }
  float Alpha() const { return textColor.a; }
  const engine::Vec3& SpringScale() const { return scale; }

  void Awake() override;
  void Update() override;

 private:
  void slideIn_(float dt);
  void fadeOut_(float dt);
  // One approach step of the alpha toward `target`; true when it has arrived.
  bool approachAlpha_(float target, float dt);
  void findText_();
  void showAlpha_();

  engine::Ref<engine::Text> text;
  engine::Color textColor{1.0f, 1.0f, 1.0f, 0.0f};
  float outlineAlpha = 1.0f;  // the template's outline opacity, faded with the text
  engine::Vec3 scale{};
  engine::Vec3 scaleVel{};
  int state = cStateSlideIn;
  int nextState = cStateSlideIn;
  int stateCounter = 0;     // frames in the state
  float stateTimer = 0.0f;  // seconds in the state
};
