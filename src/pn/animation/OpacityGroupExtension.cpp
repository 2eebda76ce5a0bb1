/*
 * Starts opacity fades as coroutines on the scene's AnimationManager. When there is no current
 * scene to create a manager in, the group jumps straight to its final opacity.
 */
#include "pn/animation/OpacityGroupExtension.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "pn/animation/AnimationManager.h"
#include "pn/animation/ReducedMotion.h"

namespace PN::Animation {

namespace {

AnimationManager* host() {
  if (AnimationManager* manager = AnimationManager::InstanceOrNull()) return manager;
  if (!engine::Scene::Current()) return nullptr;
  engine::Log::Warning("AnimationManager: none in the scene, creating one");
  return engine::CreateGameObject("AnimationManager")->AddComponent<AnimationManager>();
}

}  // namespace

std::shared_ptr<AnimUnit> OpacityGroupExtension::AnimFade(engine::CanvasGroup* group, float to,
                                                          float duration) {
  auto unit = std::make_shared<AnimUnit>(group);
  if (!group) return unit;
  if (AnimationManager* manager = host()) {
    // The duration goes through ReducedMotion first, so a 1 second fade runs in 0.25 seconds when
    // motion is reduced.
    manager->StartCoroutine(AnimUnit::Fade(unit, to, ReducedMotion::FadeDuration(duration)));
  } else {
    group->alpha = to;
  }
  return unit;
}

}  // namespace PN::Animation
