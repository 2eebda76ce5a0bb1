/*
 * Runs one combo label from its first frame to its removal. Init sets the text, look and starting
 * scale, then Update drives two states: slideIn_ raises the alpha while a spring moves the scale,
 * and fadeOut_ waits, lowers the alpha and destroys the object. Both fade through approachAlpha_,
 * which passes the alpha on to fill and outline.
 */
#include "effects/ComboParticleController.h"

#include <algorithm>
#include <string>

#include "effects/ComboEffectManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "pn/animation/ReducedMotion.h"
#include "pn/math/Mathf.h"
#include "pn/scene/StateClock.h"

void ComboParticleController::Awake() { findText_(); }

void ComboParticleController::findText_() {
  // The outline opacity must be read once, before showAlpha_ scales it; a second read would take a
  // faded value as the full one.
  if (text) return;
  text = gameObject()->GetComponentInChildren<engine::Text>(true);
  if (text) outlineAlpha = text->outlineColor.a;
}

void ComboParticleController::Init(const engine::Vec3& pos, int num) {
  findText_();
  transform()->SetLocalPosition(pos);
  transform()->SetLocalScale(engine::Vec3::One());
  engine::Color color = text ? text->color : engine::Color::White();
  if (text) {
    text->text = std::to_string(num) + " Combo!";
    if (ComboEffectManager* manager = ComboEffectManager::Instance()) {
      text->fontSize = static_cast<float>(manager->GetComboEffectFontSize(num));
      color = manager->GetComboEffectFontColor(num);
    }
  }
  textColor = color.WithAlpha(0.0f);
  showAlpha_();
  // With motion reduced the label shows at full size from the start and only fades.
  scale =
      PN::Animation::ReducedMotion::IsOn() ? engine::Vec3::One() : engine::Vec3{0.9f, 0.9f, 0.9f};
  scaleVel = engine::Vec3::Zero();
}

void ComboParticleController::Update() {
  const float dt = engine::Time::DeltaTime();
  // A state asked for through nextState is handed to the clock here, on the next Update.
  PN::Scene::StateClock::Step(state, nextState, stateCounter, stateTimer, dt);
  switch (state) {
    case cStateSlideIn:
      slideIn_(dt);
      break;
    case cStateFadeOut:
      fadeOut_(dt);
      break;
    default:
      break;
  }
}

bool ComboParticleController::approachAlpha_(float target, float dt) {
  // With alphaSpeed 3, a 1/60 s frame gives a rate of 0.05, and any frame over 0.1 s gives 0.3.
  const float rate = std::min(std::min(dt, cMaxFadeFrameTime) * alphaSpeed, 1.0f);
  bool arrived = false;
  textColor.a = PN::Math::Mathf::Approach(arrived, target, textColor.a, rate, cAlphaTolerance);
  showAlpha_();
  return arrived;
}

void ComboParticleController::showAlpha_() {
  if (!text) return;
  text->color = textColor;
  // The outline is drawn apart from the fill: fade it along.
  text->outlineColor.a = outlineAlpha * textColor.a;
}

void ComboParticleController::slideIn_(float dt) {
  // The alpha alone ends this state; the scale then stays where the spring has left it.
  const bool shown = approachAlpha_(1.0f, dt);
  // The spring runs on the full frame time.
  scaleVel += (engine::Vec3::One() - scale) * scaleSpring * dt;
  // Velocity is updated before scale. From rest at 0.9, a 1/60 s frame gives velocity 0.5 and
  // scale about 0.908. Starting at exactly 1 gives no force, so reduced motion stays still.
  scale += scaleVel * dt;
  scaleVel *= scaleDump;
  transform()->SetLocalScale(scale);
  if (shown) nextState = cStateFadeOut;
}

void ComboParticleController::fadeOut_(float dt) {
  if (stateTimer <= cFadeOutWait) return;
  if (approachAlpha_(0.0f, dt)) engine::Destroy(gameObject());
}
