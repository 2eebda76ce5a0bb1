// The banner at the end of a time-limit game: slides in with "finished", and
// three seconds after its text animation has ended it slides out and the
// result follows.
#pragma once

#include "engine/scene/Ref.h"
#include "pn/scene/SingletonBehaviour.h"

namespace PN {
class CurveAnimator;
}
namespace PN::Scene {
class SlideInSceneObjController;
}

class FinishedSceneManager : public PN::Scene::SingletonBehaviour<FinishedSceneManager> {
 public:
  static constexpr float cResultDelaySec = 3.0f;

  // Scene settings: the panel and its text animation (whose end calls GoToResult()).
  engine::Ref<PN::Scene::SlideInSceneObjController> sceneObj;
  engine::Ref<PN::CurveAnimator> textAnimation;

  // Slides in, starts the animation and plays "finished".
  void StartFinished();
  // The animation's end: three seconds later the banner slides out and the result is shown.
  void GoToResult();

  void Start() override;
};
