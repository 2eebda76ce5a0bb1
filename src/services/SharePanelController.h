// The game's share panel, which stands in for the system's share sheet where
// there is none (the desktop): the captured picture, or a note that it is
// missing, the text with the link, and three choices: copy them to the
// clipboard, open the picture with the desktop's viewer, or send them by
// e-mail with the picture attached.
#pragma once

#include <string>

#include "engine/platform/Platform.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace PN::Scene {
class SlideInSceneObjController;
}

class SharePanelController : public engine::Component, public engine::Platform::ShareSheet {
 public:
  // Text ids of what the panel says after a choice.
  static constexpr const char* cCopiedId = "2404";
  static constexpr const char* cCopyFailedId = "2408";
  static constexpr const char* cOpenFailedId = "2407";
  static constexpr const char* cNoMailId = "2406";

  // Scene data: the panel (not this component's own object), its window, scaled down to
  // fit a small screen, and its parts.
  engine::Ref<PN::Scene::SlideInSceneObjController> slide;
  engine::Ref<engine::GameObject> window;
  engine::Ref<engine::Image> picture;
  engine::Ref<engine::Text> missingPictureText;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::Button> openPictureButton;

  // The text every choice hands on: the share text, a space and the link (when there is one).
  static std::string Message(const engine::Platform::ShareContent& content);

  // Shows a share (called by the platform's share call).
  void Show(const engine::Platform::ShareContent& content) override;
  // Shown or sliding in.
  bool IsShown() const { return shown_; }
  const engine::Platform::ShareContent& content() const { return content_; }

  // The panel's buttons.
  void CopyTextAndLink();
  void OpenPicture();
  void SendByEmail();
  void Close();

  // Registers as the platform's share panel.
  void Awake() override;
  // Hides the panel.
  void Start() override;
  void Update() override;
  // A frame only while the shown window is not yet scaled to its room.
  engine::Due UpdateDue() const override;
  void OnDestroy() override;

 private:
  void say_(const char* text_id);
  void fitWindow_();
  // The scale that fits the window in its room; -1 when there is nothing to fit.
  float fittedScale_() const;

  engine::Platform::ShareContent content_;
  engine::Platform* registeredWith_ = nullptr;
  bool shown_ = false;
};
