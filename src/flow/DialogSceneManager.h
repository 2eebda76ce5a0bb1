// The quit confirmation: asks whether to leave the game (text "50000"); yes
// ends the application, no (bound in the scene to
// GameSceneManager::BackToTheGameFromDialog) closes the question again.
#pragma once

#include <functional>

#include "engine/scene/Ref.h"
#include "pn/scene/SingletonBehaviour.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace PN::Scene {
class SlideInSceneObjController;
}

class DialogSceneManager : public PN::Scene::SingletonBehaviour<DialogSceneManager> {
 public:
  static constexpr const char* cMessageId = "50000";

  // Scene settings.
  engine::Ref<PN::Scene::SlideInSceneObjController> sceneObj;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Button> yesButton;
  engine::Ref<engine::Button> noButton;

  // Shows both buttons, makes QuitApplication() the yes button's only action,
  // sets the message, activates the panel and slides it in.
  void EnterConfirmQuit();
  // Slides out; once hidden runs `act` (if any) and deactivates the panel.
  void Exit(std::function<void()> act);
  // Logs "Application.Quit()" and ends the application after this frame.
  void QuitApplication();

  void Start() override;
};
