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

class SharePanelController : public engine::Component, public engine::Platform::ShareSheet {
 public:
  // Scene data: the panel shown and hidden (not this component's own object) and its parts.
  engine::Ref<engine::GameObject> panel;
  // The card inside the panel, scaled down to fit a small window.
  engine::Ref<engine::GameObject> card;
  engine::Ref<engine::Image> picture;
  engine::Ref<engine::Text> missingPictureText;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::Button> openPictureButton;

  // The text every choice hands on: the share text, a space and the link (when there is one).
  static std::string Message(const engine::Platform::ShareContent& content);

  // Shows a share (called by the platform's share call).
  void Show(const engine::Platform::ShareContent& content) override;
  bool IsShown() const;
  const engine::Platform::ShareContent& content() const { return content_; }

  // The panel's buttons.
  void CopyTextAndLink();
  void OpenPicture();
  void SendByEmail();
  void Close();

  // Registers as the platform's share panel and hides the panel.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void say_(const std::string& status);
  void fitCard_();

  engine::Platform::ShareContent content_;
  engine::Platform* registeredWith_ = nullptr;
};
