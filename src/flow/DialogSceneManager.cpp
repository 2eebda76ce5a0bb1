/*
 * Opens and closes the quit question, and ends the application on yes. EnterConfirmQuit() prepares
 * the buttons and message before the panel slides in; Exit() reports back through its callback,
 * which lets the caller wait until the panel has gone.
 */
#include "flow/DialogSceneManager.h"

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/TranslateManager.h"

// Hidden and switched off until the back key asks.
void DialogSceneManager::Start() {
  if (!sceneObj) return;
  sceneObj->Init(false, false);
  sceneObj->gameObject()->SetActive(false);
}

void DialogSceneManager::EnterConfirmQuit() {
  if (yesButton) {
    yesButton->gameObject()->SetActive(true);
    // Each opening adds the listener anew, so the old one is removed first; otherwise one press
    // would run QuitApplication() several times.
    yesButton->RemoveAllListeners();
    engine::Ref<DialogSceneManager> self(this);
    yesButton->AddListener([self] {
      if (self) self->QuitApplication();
    });
  }
  if (noButton) noButton->gameObject()->SetActive(true);
  if (text) text->text = PN::Translate::TranslateManager::Instance().GetText(cMessageId);
  if (!sceneObj) return;
  sceneObj->gameObject()->SetActive(true);
  sceneObj->SlideIn();
}

void DialogSceneManager::Exit(std::function<void()> act) {
  // A panel that is already switched off has nothing to slide: it is closed.
  if (!sceneObj || !sceneObj->gameObject()->activeInHierarchy()) {
    if (act) act();
    return;
  }
  engine::Ref<PN::Scene::SlideInSceneObjController> panel = sceneObj;
  // The callback holds its own panel reference and tests it, since `act` runs first and could
  // change the scene.
  sceneObj->SlideOut().OnComplete([panel, act = std::move(act)] {
    if (act) act();
    if (panel) panel->gameObject()->SetActive(false);
  });
}

void DialogSceneManager::QuitApplication() {
  engine::Log::Info("Application.Quit()");
  engine::Platform::Current().Quit();
}
