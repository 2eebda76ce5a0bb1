// The on-screen mute button: shows the "sound on" or "sound off" picture and flips the
// SoundManager's mute switch when pressed, storing the settings.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace PN::Audio {

class SoundButtonController : public engine::Component {
 public:
  // The pictures for sound on and sound off (scene settings).
  engine::Ref<engine::GameObject> onImage;
  engine::Ref<engine::GameObject> offImage;

  // Shows the picture for `mute`, makes it the button's highlight graphic and sets the
  // SoundManager's mute switch.
  void setMute(bool mute);
  // The button's click handler (wired by the scene): flips mute and saves the settings.
  void ClickCallback();

  void Awake() override;
  // Shows the stored state before the first frame.
  void Start() override;

 private:
  engine::Ref<engine::Button> button;
};

}  // namespace PN::Audio
