// The notices panel: a slide-in panel listing every library, font and tool
// the game ships or links with its licence and copyright line. Opened and
// closed by buttons; the list is filled the first time it opens.
#pragma once

#include "engine/scene/Ref.h"
#include "pn/scene/SingletonBehaviour.h"

namespace PN::Scene {
class SlideInSceneObjController;
}
class NoticesListView;

class LicenseSceneManager : public PN::Scene::SingletonBehaviour<LicenseSceneManager> {
 public:
  // Scene data: the panel and the list inside it.
  engine::Ref<PN::Scene::SlideInSceneObjController> scene;
  engine::Ref<NoticesListView> list;

  // Bound to the buttons that open and close the panel.
  void Enter();
  void Exit();

  // Hides the panel and switches its object off.
  void Start() override;

 private:
  bool filled_ = false;
};
