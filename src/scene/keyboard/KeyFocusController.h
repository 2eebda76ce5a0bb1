// The keyboard on panels and dialogs: Tab and Shift+Tab go through the
// buttons a player could press now (active, interactable and not covered, so
// only those of the topmost open panel) in reading order, starting from the
// panel's default button, the arrow keys to
// the nearest of them in their direction, and Enter or Space presses the
// ringed one with a click through the event system, as the mouse would. The
// ring shows from the first such key and hides at a press of the mouse; when
// the ringed button goes away (its panel closed) the ring moves to the first
// button of what is open then.
//
// While a game is under play the board takes the arrows, the digits, Space
// and Enter (KeyboardPlayController): there Tab rings the game's own buttons
// (the pause button) in turn and then none again, and an arrow, a digit, K or
// D hands the keyboard back to the board.
#pragma once

#include <vector>

#include "engine/core/DebugHooks.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace scene {

class FocusRing;
class KeyboardPlayController;

class KeyFocusController : public engine::Component {
 public:
  // Scene settings: the ring, and the board's keyboard play (may be unset).
  engine::Ref<FocusRing> ring;
  engine::Ref<KeyboardPlayController> board;

  // The ringed button, or nullptr.
  engine::Button* Focused() const { return shown_ ? focused_.Get() : nullptr; }
  // The buttons a press would reach now, in reading order: top to bottom,
  // then left to right along a row.
  static std::vector<engine::Button*> PressableButtons();

  void Awake() override;
  void Update() override;
  // Keys, the mouse and panels coming and going are what move the ring, and
  // each comes with frames of its own (input, or the panel's slide).
  engine::Due UpdateDue() const override { return engine::Due::Never(); }

 private:
  // Where the ring starts on a panel: its default button, else its first.
  static engine::Button* first_(const std::vector<engine::Button*>& buttons);
  void move_(const std::vector<engine::Button*>& buttons, int step);
  void moveToward_(const std::vector<engine::Button*>& buttons, engine::Vec2 direction);
  void press_();
  engine::Routine click_(engine::Vec2 at);

  engine::Ref<engine::Button> focused_;
  bool shown_ = false;     // the keyboard is in use: the ring shows
  bool placed_ = true;     // the ring is where it put itself, not where the player moved it
  bool clicking_ = false;  // a press of ours is going through the event system
  engine::DebugHooks::Registration hook_;  // "focus" in the state report
};

// The focus ring's controller on the game's canvas.
KeyFocusController* BuildKeyFocus(engine::GameObject* canvas, KeyboardPlayController* board);

}  // namespace scene
