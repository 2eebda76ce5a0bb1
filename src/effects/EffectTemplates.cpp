/*
 * Builds the effect objects in code instead of loading them. Most functions return a Template
 * whose function adds the components to a fresh root when an instance is made, so texts and
 * numbers are filled in later by the controllers. BuildLevelUpEffect differs: it creates its tree
 * in the current scene at once and returns the controller that is wired to the parts. Among
 * siblings, creation order matters, because later ones draw over earlier ones.
 */
#include "effects/EffectTemplates.h"

#include "effects/ComboParticleController.h"
#include "effects/ConfettiController.h"
#include "effects/DividedNumberEmitter.h"
#include "effects/LevelUpEffectController.h"
#include "effects/LevelUpParticleController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pn/animation/AnimationCurve.h"
#include "pn/animation/CurveAnimator.h"
#include "pn/utils/Utils.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using PN::Animation::AnimationCurve;
using PN::Animation::Keyframe;
using PN::Utils::Utils;

namespace {

// A bold, centred, single-line label.
engine::Text* addLabel(GameObject* o, Vec2 size, float font_size, Color fill, float outline,
                       Color outline_color) {
  // The text starts empty; the caller or the label's controller supplies it.
  o->AddComponent<engine::RectTransform>(size);
  auto* text = o->AddComponent<engine::Text>("", font_size, fill);
  text->bold = true;
  text->wrap = false;
  text->outlineWidth = outline;
  text->outlineColor = outline_color;
  return text;
}

// The last byte is the opacity, 0xE0 / 255 or about 0.88. ComboParticleController takes it as the
// outline's full strength and scales it with the fade.
const Color cInk = Utils::GetRgbColor(0x1C1330E0);  // deep violet outline

}  // namespace

engine::Template EffectTemplates::DividedNumberParticle() {
  return engine::Template("DividedNumber", [](GameObject* root) {
    auto* text = addLabel(root, {340, 200}, 150, Utils::GetRgbColor(0xFFFBEEFF), 8,
                          Utils::GetRgbColor(0x1C13308C));
    // A placeholder, since the number to show is held by the emitter.
    text->text = "0";
    root->AddComponent<engine::CanvasGroup>();
  });
}

engine::Template EffectTemplates::DivisionEffect() {
  return engine::Template("DivisionEffect", [](GameObject* root) {
    root->AddComponent<engine::RectTransform>(Vec2{10, 10});
    // The emitter's Start does nothing, so an instance stays idle until its owner calls
    // SetParticle and then Emit.
    auto* emitter = root->AddComponent<DividedNumberEmitter>();
    emitter->particlePrehab = DividedNumberParticle();
    // A quarter turn while the numbers fade: the ring folds edge-on as it vanishes.
    emitter->velRotateY = 90.0f;
  });
}

engine::Template EffectTemplates::ComboLabel() {
  return engine::Template("ComboLabel", [](GameObject* root) {
    auto* text = addLabel(root, {1000, 280}, 100, Color::White(), 10, cInk);
    // By the manager's estimate, "9 Combo!" at size 200 is 980 wide and fits the 1000 box, but "10
    // Combo!" needs 1100 and has to shrink.
    text->shrinkToFit = true;
    root->AddComponent<ComboParticleController>();
  });
}

engine::Template EffectTemplates::LevelNumber(float font_size, Color color) {
  // Size and colour are captured by value because the function runs after this call has returned.
  return engine::Template("LevelNumber", [font_size, color](GameObject* root) {
    // The box and outline follow the font size: 100 gives a 300 by 160 box and an outline of 8.
    addLabel(root, {font_size * 3.0f, font_size * 1.6f}, font_size, color, font_size * 0.08f, cInk);
    // A brisker glide than the default; the fade and wait stay as they are.
    root->AddComponent<LevelUpParticleController>()->speed = 4.0f;
  });
}

LevelUpEffectController* EffectTemplates::BuildLevelUpEffect(engine::Transform* parent,
                                                             engine::Text* level_text,
                                                             float banner_y,
                                                             const engine::Template& level_number) {
  // Without a current scene nothing is created and the caller gets nullptr.
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return nullptr;
  // The components wake once the whole tree is built and wired.
  engine::Scene::BuildScope build(*scene);
  // The build scope above is not used by name, but it has to last until the return: fields are set
  // after AddComponent, and a component that woke earlier would find them unset.
  GameObject* root = engine::CreateGameObject("LevelUpEffect", parent);
  root->AddComponent<engine::RectTransform>(Vec2{1080, 1920});

  // Confetti first, so that the banner draws over it.
  GameObject* confetti = engine::CreateGameObject("Confetti", root->transform());
  confetti->AddComponent<engine::RectTransform>(Vec2{1080, 1920});
  confetti->SetActive(false);  // its pieces are made when it is first switched on
  confetti->AddComponent<ConfettiController>();

  GameObject* banner = engine::CreateGameObject("LevelUpBanner", root->transform());
  banner->transform()->SetLocalPosition(Vec3{0, banner_y, 0});
  banner->AddComponent<engine::RectTransform>(Vec2{1000, 200});
  auto* group = banner->AddComponent<engine::CanvasGroup>();
  // The banner starts invisible, and neither the group nor its images take touches meant for what
  // lies beneath.
  group->alpha = 0.0f;
  group->blocksRaycasts = false;
  group->interactable = false;

  GameObject* rim = engine::CreateGameObject("Rim", banner->transform());
  rim->AddComponent<engine::RectTransform>(Vec2{980, 190});
  rim->AddComponent<engine::Image>(Utils::GetRgbColor(0xFFD23FFF), engine::Image::Shape::Rounded,
                                   48.0f)
      ->raycastTarget = false;
  // The ribbon is 24 units smaller than the rim both ways, which leaves a 12-unit border showing
  // around it. It must be created after the rim to lie on top.
  GameObject* ribbon = engine::CreateGameObject("Ribbon", banner->transform());
  ribbon->AddComponent<engine::RectTransform>(Vec2{956, 166});
  ribbon
      ->AddComponent<engine::Image>(Utils::GetRgbColor(0x2A1B4DF0), engine::Image::Shape::Rounded,
                                    38.0f)
      ->raycastTarget = false;
  GameObject* title = engine::CreateGameObject("LevelUpText", banner->transform());
  engine::Text* banner_text =
      addLabel(title, {900, 156}, 120, Utils::GetRgbColor(0xFFE27AFF), 8, cInk);
  banner_text->text = "Level 1";

  // Pop in with an overshoot, hold, then swell a little while fading out.
  auto* animator = banner->AddComponent<PN::CurveAnimator>();
  // Curve times are fractions of this duration: the scale peaks at 0.14 * 1.8 = 0.25 s, settles at
  // 0.43 s and holds until 1.4 s. Changing the duration stretches all three curves together.
  animator->duration = 1.8f;
  animator->playOnAwake = true;
  animator->resetStartPos = true;
  animator->enableScale = true;
  // With a range of 0 to 1 the curve's value is the scale itself, so 1.12 means 12 percent over
  // full size.
  animator->scaleFrom = 0.0f;
  animator->scaleTo = 1.0f;
  animator->scaleAnimationCurve =
      AnimationCurve{Keyframe(0.0f, 0.0f, 0.0f, 9.0f), Keyframe(0.14f, 1.12f, 0.0f, 0.0f),
                     Keyframe(0.24f, 1.0f, 0.0f, 0.0f), Keyframe(0.78f, 1.0f, 0.0f, 0.0f),
                     Keyframe(1.0f, 1.08f, 0.6f, 0.6f)};
  // A slow upward drift of 40 units over the whole run.
  animator->enablePosition = true;
  animator->positionFrom = Vec3{0, -20, 0};
  animator->positionTo = Vec3{0, 20, 0};
  animator->positionAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  animator->enableColor = true;
  // Both ends are white, so only the opacity changes. It is full by 0.18 s, before the scale
  // peaks, and falls from 1.4 s to the end, together with the final swell.
  animator->colorFrom = Color::White().WithAlpha(0.0f);
  animator->colorTo = Color::White();
  animator->colorAnimationCurve =
      AnimationCurve{Keyframe(0.0f, 0.0f, 0.0f, 10.0f), Keyframe(0.1f, 1.0f, 0.0f, 0.0f),
                     Keyframe(0.78f, 1.0f, 0.0f, 0.0f), Keyframe(1.0f, 0.0f, 0.0f, 0.0f)};

  // The level text comes from the caller; the banner, its text and the confetti are the objects
  // built above. All must be assigned before the scope ends and the controller wakes.
  auto* controller = root->AddComponent<LevelUpEffectController>();
  controller->levelText = level_text;
  controller->levelUpParticle = level_number;
  controller->levelUpEffect = banner;
  controller->levelUpEffectText = banner_text;
  controller->confetti = confetti;
  return controller;
}
