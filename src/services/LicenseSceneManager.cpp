/*
 * Opens and closes the notices panel, switching its object on before the slide-in and off only
 * after the slide-out completes.
 */
#include "services/LicenseSceneManager.h"

#include "engine/scene/GameObject.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "services/NoticesList.h"
#include "services/NoticesListView.h"

void LicenseSceneManager::Start() {
  if (!scene) return;
  scene->Init(false, false);
  scene->gameObject()->SetActive(false);
}

void LicenseSceneManager::Enter() {
  if (!scene) return;
  scene->gameObject()->SetActive(true);
  if (list && !filled_) {
    list->SetEntries(NoticesList::All());
    filled_ = true;
  }
  // Drops a pending switch-off from a slide-out this slide-in interrupts.
  scene->SlideIn().OnComplete({});
}

// The callback holds its own Ref instead of this manager, and does nothing if the panel is gone by
// then.
void LicenseSceneManager::Exit() {
  if (!scene) return;
  engine::Ref<PN::Scene::SlideInSceneObjController> panel = scene;
  scene->SlideOut().OnComplete([panel] {
    if (panel) panel->gameObject()->SetActive(false);
  });
}
