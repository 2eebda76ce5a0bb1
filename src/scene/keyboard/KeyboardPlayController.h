// Playing from the keyboard, the board's keys: the arrow keys (or 1 to 9,
// laid out as on a number pad, 7 the top left cell) move a cursor over the
// board's cells, Space or Enter drops the block in hand on the cell under the
// cursor, K parks the stock's block in the keep slot or takes the kept block
// in hand (and puts it back), D throws the block in hand into the dustbin
// while it is shown. The first key only shows the cursor (a digit puts it on
// its cell); a press of the mouse or a finger hides it until the next key.
//
// Each move is a real drag through the event system, made from the key
// (engine::PointerGesture, marked derived): a press on the block, moves, and a
// release over the target, so the slots' own drop handlers and the game's
// rules decide it exactly as for the mouse. Whether the block and the target
// are in reach (what a press and a release there would hit) is looked at when
// the key comes, so a panel or an effect over the board makes the drop wait
// for none; the cursor moves all the same.
//
// The keys reach it after the open panels (KeyPanel), which keep them while
// they cover the board: it sits in the game's layer, under the panels in draw
// order, as the board does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/DebugHooks.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class GameObject;
}

class BlockController;

namespace scene {

class FocusRing;
class KeyFocusController;

class KeyboardPlayController : public engine::Component, public engine::IKeyHandler {
 public:
  enum class EHand { stock, keep };
  // Pointer moves of a keyboard drag, one a frame: as many as a scripted drag's.
  static constexpr int cDragMoves = 10;

  // Scene settings: the rings around the cursor's cell and the hand's slot.
  engine::Ref<FocusRing> cursorRing;
  engine::Ref<FocusRing> handRing;
  // The buttons' focus: Tab rings the game's own buttons, Space and Enter press a ringed one.
  engine::Ref<KeyFocusController> focus;

  int CursorX() const { return cursorX_; }  // row, 0 at the top
  int CursorY() const { return cursorY_; }  // column, 0 at the left
  EHand Hand() const { return hand_; }
  bool CursorShown() const { return shown_; }
  bool Dragging() const { return dragging_; }
  // The marks as a record of a game keeps them (where a new game came within reach), and as
  // a replay puts them back.
  void SetMarks(int x, int y, bool shown, EHand hand);
  // The cell 1 to 9 names on a number pad's layout: {row, column}.
  static std::pair<int, int> NumberPadCell(int digit);

  void Awake() override;
  void Start() override;
  // Only a look at whether the pointer was used and the kept block is still there.
  void Update() override;
  // Keys and the pointer are what move it, each with frames of its own, and a keyboard drop
  // runs as a routine.
  engine::Due UpdateDue() const override { return engine::Due::Never(); }
  bool OnKeyDown(const engine::KeyEventData& e) override;

 private:
  // Whether a player could drag `block` from where it sits onto `target`
  // right now: the block is what a press would hit, and the target what a
  // release would land on.
  bool reachable_(BlockController* block, engine::GameObject* target) const;
  void drag_(BlockController* block, engine::GameObject* target);
  engine::Routine dragRoutine_(engine::Vec2 from, engine::Vec2 to);
  BlockController* handBlock_() const;
  engine::GameObject* handSlot_() const;
  void showRings_();

  int cursorX_ = 1, cursorY_ = 1;
  EHand hand_ = EHand::stock;
  bool shown_ = false;
  bool dragging_ = false;
  std::uint64_t presses_ = 0;  // the event system's outside presses, last seen
  std::vector<engine::DebugHooks::Registration> hooks_;
};

// Adds the keyboard to the game's scene: keyboard play and its two rings in the game's layer
// `game` (drawn with the board), the focus ring's controller on `canvas`, and the desktop's
// shortcuts (ShortcutKeys, under no canvas) with `show_rules` for F1.
void BuildKeyboardPlay(engine::GameObject* canvas, engine::GameObject* game,
                       std::function<void()> show_rules);

}  // namespace scene
