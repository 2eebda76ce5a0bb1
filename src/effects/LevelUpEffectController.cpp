#include "effects/LevelUpEffectController.h"

#include <string>

#include "effects/LevelUpParticleController.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "pn/animation/BehaviourExtensions.h"
#include "pn/animation/CurveAnimator.h"
#include "pn/animation/ReducedMotion.h"
#include "pn/audio/SoundManager.h"

using PN::Animation::BehaviourExtensions;

void LevelUpEffectController::OnEnable() { hookBanner_(); }

void LevelUpEffectController::Start() { hookBanner_(); }

void LevelUpEffectController::hookBanner_() {
  if (bannerHooked || !levelUpEffect) return;
  bannerHooked = true;
  if (auto* animator = levelUpEffect->GetComponent<PN::CurveAnimator>()) {
    engine::Ref<engine::GameObject> banner = levelUpEffect;
    animator->OnComplete.push_back([banner] {
      if (banner) banner->SetActive(false);
    });
  }
  levelUpEffect->SetActive(false);
}

void LevelUpEffectController::showLevel_(int level) {
  if (levelText) levelText->text = std::to_string(level + 1);
}

void LevelUpEffectController::playSound_() {
  if (auto* sound = PN::Audio::SoundManager::Instance()) sound->PlaySe("levelup");
}

void LevelUpEffectController::StartSmallEffect(int level) {
  showLevel_(level);
  // The rising copy is left out when motion is reduced; the label shows the level.
  if (levelText && levelUpParticle && !PN::Animation::ReducedMotion::IsOn()) {
    if (engine::GameObject* number = levelUpParticle.Instantiate(levelText->transform())) {
      // The rising copy shows the new level too.
      if (auto* label = number->GetComponentInChildren<engine::Text>())
        label->text = std::to_string(level + 1);
      auto* particle = number->GetComponent<LevelUpParticleController>();
      if (!particle) particle = number->AddComponent<LevelUpParticleController>();
      particle->Init(cParticleOffsetX, 0.0f, 0.0f);
    }
  }
  playSound_();
}

void LevelUpEffectController::StartLargeEffect(int level) {
  hookBanner_();  // in case a level rises before this component's first frame
  if (levelUpEffect) levelUpEffect->SetActive(true);
  if (levelUpEffectText) levelUpEffectText->text = "Level " + std::to_string(level + 1);
  StartCoroutine(BehaviourExtensions::DelayMethod(this, cLabelDelay, [this, level] {
    playSound_();
    showLevel_(level);
  }));
  if (confetti) confetti->SetActive(true);
  // Each rise has its own timer: a second rise within the five seconds does not lengthen the
  // first one's confetti, and each writes its line.
  StartCoroutine(BehaviourExtensions::DelayMethod(this, cConfettiTime, [this] {
    if (confetti) confetti->SetActive(false);
    engine::Log::Info("confetti, level up");
  }));
}
