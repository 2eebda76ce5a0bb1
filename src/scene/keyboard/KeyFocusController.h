// The keyboard on buttons: a ring shows which button Enter or Space would
// press. On an open panel (KeyPanel) Tab and Shift+Tab go through the
// buttons of that panel a player could press now (interactable and not
// covered) in reading order, starting from the panel's default button, the
// arrow keys go to the nearest of them in their direction, and Enter or Space
// presses the ringed one with a click through the event system, as the mouse
// would. Over a game under play the board has the keys
// (KeyboardPlayController): there Tab rings the game's own buttons (the pause
// and sound buttons) in turn and then none, the board's place, again.
//
// The ring shows from the first such key (which only shows it) and hides at a
// press of the mouse or a finger, and while a text field takes the typing.
// What the keys can reach is worked out when a key comes or a panel changes
// (opens, comes in, goes): each frame only the panels' switches are looked at.
// When a button pressed from the keyboard opens or closes a panel, or Escape
// closes one, the ring goes to the default button of the panel the keys go to
// then, once it has come in; a panel that comes otherwise (by itself, as a
// result, an offer or a question does, or from the mouse) waits for a key
// before it shows the ring, so a key meant for the board never presses one of
// its buttons.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/DebugHooks.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace scene {

class FocusRing;
class KeyboardPlayController;
class KeyPanel;

class KeyFocusController : public engine::Component {
 public:
  // Scene settings: the ring, and the board's keyboard play (may be unset).
  engine::Ref<FocusRing> ring;
  engine::Ref<KeyboardPlayController> board;

  // The ringed button, or nullptr.
  engine::Button* Focused() const { return shown_ ? focused_.Get() : nullptr; }
  // Whether the ring is on one of the game's own buttons, over the board.
  bool OnGameButton() const { return Focused() && !scope_; }
  // The buttons a press would reach now inside `scope`'s tree (anywhere for nullptr), in
  // reading order: top to bottom, then left to right along a row.
  static std::vector<engine::Button*> PressableButtons(const engine::GameObject* scope = nullptr);
  // The open panel the keys go to first now (the topmost), or nullptr.
  static KeyPanel* TopPanel();

  // A key for the buttons of `panel`: Tab, Shift+Tab, an arrow, or Enter or Space (no Control);
  // whether it was one of them.
  bool Navigate(const engine::KeyEventData& e, KeyPanel* panel);
  // The board's Tab and Shift+Tab over the game's own buttons, and Enter or Space while one of
  // them is ringed; whether it took the key.
  bool NavigateGame(const engine::KeyEventData& e);
  // The board takes the keys again: a ring on one of the game's buttons goes.
  void GiveBackToBoard();
  // A key is closing a panel in this frame (its Escape): what is uncovered is ringed at once.
  void RingWhatComesNext();

  // Whether the keyboard is in use (the ring shows from a key until a press of the mouse).
  bool KeysInUse() const { return shown_; }
  // A new game comes within reach: the ring is in use as the record has it, ringing nothing
  // yet (the board takes the keys).
  void StartAfresh(bool keys_in_use);

  void Awake() override;
  void Start() override;
  void Update() override;
  // Keys, the mouse and panels coming and going are what move the ring, and
  // each comes with frames of its own (input, or the panel's slide).
  engine::Due UpdateDue() const override { return engine::Due::Never(); }

 private:
  // Where the ring starts on a panel: its default button, else its first.
  static engine::Button* first_(const std::vector<engine::Button*>& buttons);
  void move_(const std::vector<engine::Button*>& buttons, int step, bool with_none);
  void moveToward_(const std::vector<engine::Button*>& buttons, engine::Vec2 direction);
  void press_();
  engine::Routine click_(engine::Vec2 at);
  void hide_();
  // Whether a panel's switches changed since the last look.
  bool panelsChanged_();
  void placeAfterChange_();
  void showRing_();

  engine::Ref<engine::Button> focused_;
  engine::Ref<KeyPanel> scope_;  // the panel the ring is on; none: the game's own buttons
  std::vector<engine::Ref<KeyPanel>> panels_;
  std::vector<std::uint8_t> panelStates_;  // each panel's open and ready switches, last seen
  std::uint64_t presses_ = 0;              // the event system's outside presses, last seen
  bool shown_ = false;                     // the keyboard is in use on the buttons: the ring shows
  bool placed_ = true;        // the ring is where it put itself, not where the player moved it
  bool clicking_ = false;     // a press of ours is going through the event system
  bool ringOnReady_ = false;  // ring the panel the keys go to once it has come in
  std::int64_t ringChangesUntil_ = -1;     // panels changing up to this frame came from a key
  bool hadFocus_ = false;                  // a button was ringed at the last look
  engine::DebugHooks::Registration hook_;  // "focus" in the state report
};

}  // namespace scene
