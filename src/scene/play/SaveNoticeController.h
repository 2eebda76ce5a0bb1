// Tells the player, once per run, that the game cannot save: a banner slides over the top of
// the screen when the preference store has kept failing to reach the disk, and goes after a
// few seconds. Add it to the canvas; it builds its banner when needed.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace scene {

// The text of the notice: text "2900" of the table, in the player's language.
std::string CannotSaveNoticeText();

class SaveNoticeController : public engine::Component {
 public:
  // How long the banner stays, in seconds of game time.
  static constexpr float cShowSeconds = 6.0f;

  void Update() override;
  // The banner's time left. Without one, the store's failing writes keep
  // frames coming (Application's retries), so the notice is seen then.
  engine::Due UpdateDue() const override;

  // Whether the banner is on screen.
  bool Showing() const { return static_cast<bool>(banner_); }

 private:
  void show_();

  engine::Ref<engine::GameObject> banner_;
  float shownFor_ = 0;  // seconds
};

}  // namespace scene
