/*
 * Runs one rising number through two states. Init places it invisible and sets the target above
 * it, then Update fades it in while it glides there, holds it, fades it out and destroys the game
 * object. The text's fill and outline are both driven from textColor.a, so they fade together.
 */
#include "effects/LevelUpParticleController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "pn/math/Mathf.h"
#include "pn/scene/StateClock.h"

using PN::Math::Mathf;

void LevelUpParticleController::Awake() { findText_(); }

void LevelUpParticleController::findText_() {
  if (text) return;
  text = gameObject()->GetComponentInChildren<engine::Text>(true);
  // Read only once, when the text is first found: showAlpha_ later overwrites the outline's alpha,
  // so a second read would take a faded value.
  if (text) outlineAlpha = text->outlineColor.a;
}

void LevelUpParticleController::Init(float x, float y, float z) {
  findText_();
  transform()->SetLocalPosition(engine::Vec3{x, y, z});
  transform()->SetLocalScale(engine::Vec3::One());
  targetPos = engine::Vec3{x, y + targetOffset, z};
  textColor = (text ? text->color : engine::Color::White()).WithAlpha(0.0f);
  showAlpha_();
  state = nextState = cStateSlideIn;
  stateCounter = 0;
  stateTimer = 0.0f;
}

void LevelUpParticleController::showAlpha_() {
  if (!text) return;
  // With an outline alpha of 0.8, a fill at 0.5 gives the outline 0.4.
  text->color = textColor;
  // The outline is drawn apart from the fill: fade it along.
  text->outlineColor.a = outlineAlpha * textColor.a;
}

void LevelUpParticleController::Update() {
  const float dt = engine::Time::DeltaTime();
  PN::Scene::StateClock::Step(state, nextState, stateCounter, stateTimer, dt);
  bool arrived = false;
  switch (state) {
    case cStateSlideIn: {
      textColor.a = Mathf::Approach(arrived, 1.0f, textColor.a, alphaSpeed * dt, cAlphaTolerance);
      showAlpha_();
      const engine::Vec3 p = Mathf::Approach(arrived, targetPos, transform()->localPosition(),
                                             speed * dt, cArriveSqrDistance);
      transform()->SetLocalPosition(p);
      // Takes effect at the Step call of a later Update, not in this frame.
      if (arrived) nextState = cStateFadeOut;
      break;
    }
    case cStateFadeOut:
      if (stateTimer <= cFadeOutWait) break;
      textColor.a = Mathf::Approach(arrived, 0.0f, textColor.a, alphaSpeed * dt, cAlphaTolerance);
      showAlpha_();
      if (arrived) engine::Destroy(gameObject());
      break;
    default:
      break;
  }
}
