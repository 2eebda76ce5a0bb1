// Tells the player that the game cannot save: a banner over the board when the preference
// store cannot reach the disk (once each time saving stops), when this session will never be
// saved (once), or when the store was found damaged at start (once), and goes after a few
// seconds. Add it to the canvas; it builds its banner
// when needed.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace scene {

// The texts of the notices, in the player's language: "2900" (saving fails for now, the
// progress is kept), "2903" (this session is never saved) and "2904" (the saved data was
// damaged; what could be read of it was kept).
std::string CannotSaveNoticeText();
std::string NotSavingNoticeText();
std::string DamagedNoticeText();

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
  void show_(const std::string& text);

  engine::Ref<engine::GameObject> banner_;
  float shownFor_ = 0;  // seconds
};

}  // namespace scene
