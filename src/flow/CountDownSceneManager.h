// The 3-2-1 before a time-limit game: a panel with one big digit that counts
// down over its text animation; the timer starts when the animation ends.
#pragma once

#include "engine/scene/Ref.h"
#include "pn/scene/SingletonBehaviour.h"

namespace engine {
class Text;
}
namespace PN {
class CurveAnimator;
}
namespace PN::Scene {
class SlideInSceneObjController;
}

class CountDownSceneManager : public PN::Scene::SingletonBehaviour<CountDownSceneManager> {
 public:
  // Scene settings: the panel, the digit and its animation (whose end calls StartGame()).
  engine::Ref<PN::Scene::SlideInSceneObjController> sceneObj;
  engine::Ref<engine::Text> text;
  engine::Ref<PN::CurveAnimator> textAnimation;

  // Slides in, shows "3", plays "countDown" and starts the animation.
  void StartCountDown();
  // The animation's end: slides out and starts the timer (again once the slide-out is done).
  void StartGame();
  // "3" below a third of the animation, "2" below two thirds, then "1".
  static const char* DigitAt(float progress);

  void Start() override;
  void Update() override;
  // Frames while the digits count down.
  engine::Due UpdateDue() const override;
};
