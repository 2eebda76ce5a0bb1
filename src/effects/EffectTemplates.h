// Builds the effect objects of the game scene in canvas units (1080 x 1920): the division
// effect and its number particle, the combo label, the rising level number and the level-up
// banner with its confetti.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class LevelUpEffectController;

class EffectTemplates {
 public:
  EffectTemplates() = delete;

  // One number of the division ring: a white-ish bold label with a soft dark outline.
  static engine::Template DividedNumberParticle();
  // The division effect: a DividedNumberEmitter whose particles are DividedNumberParticle().
  static engine::Template DivisionEffect();
  // A combo label: bold outlined text and a ComboParticleController (size and colour are set
  // per combo count when it is born).
  static engine::Template ComboLabel();
  // The number that rises beside the level label in time-limit mode.
  static engine::Template LevelNumber(float font_size = 72.0f,
                                      engine::Color color = engine::Color::FromBytes(255, 210, 63));

  // Builds "LevelUpEffect" under `parent` (best a full-screen object of the canvas): confetti
  // over the whole 1080 x 1920 area, a banner at local height `banner_y` and the controller,
  // wired to `level_text` and to `level_number` for the small effect.
  static LevelUpEffectController* BuildLevelUpEffect(
      engine::Transform* parent, engine::Text* level_text, float banner_y = 0.0f,
      const engine::Template& level_number = LevelNumber());
};
