// The title: the game's name and its two mode buttons. A mode button slides
// the title out and starts a new game of that mode.
#pragma once

#include <functional>

#include "engine/scene/Ref.h"
#include "pn/scene/SingletonBehaviour.h"

namespace PN::Scene {
class SlideInSceneObjController;
}

class TitleSceneManager : public PN::Scene::SingletonBehaviour<TitleSceneManager> {
 public:
  // Scene setting: the title's panel.
  engine::Ref<PN::Scene::SlideInSceneObjController> sceneObj;

  // The two mode buttons.
  void GoToNormalMode() { goToMode_(false); }
  void GoToTimeLimitMode() { goToMode_(true); }
  // Slides out, with the "click" sound if asked.
  void Exit(bool is_enable_se);
  // "click", slides in, then runs `complete_callback` (if any) once it is in.
  void Enter(std::function<void()> complete_callback);

  void Start() override;

 private:
  void goToMode_(bool is_time_limit);
};
