// Playing from the keyboard: the arrow keys (or 1 to 9, laid out as on a
// number pad, 7 the top left cell) move a cursor over the board's cells,
// Space or Enter drops the block in hand on the cell under the cursor, K parks
// the stock's block in the keep slot or takes the kept block in hand (and
// puts it back), D throws the block in hand into the dustbin while it is
// shown. Each move is a real drag through the event system: a press on the
// block, moves, and a release over the target, so the slots' own drop
// handlers and the game's rules decide it exactly as for the mouse. Keys do
// nothing while a panel covers the board or a text field takes the typing.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/DebugHooks.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

class BlockController;

namespace scene {

class FocusRing;
class KeyFocusController;

class KeyboardPlayController : public engine::Component {
 public:
  enum class EHand { stock, keep };
  // Pointer moves of a keyboard drag, one a frame: as many as a scripted drag's.
  static constexpr int cDragMoves = 10;

  // Scene settings: the rings around the cursor's cell and the hand's slot.
  engine::Ref<FocusRing> cursorRing;
  engine::Ref<FocusRing> handRing;
  // The buttons' focus: Space and Enter press a ringed button, not drop.
  engine::Ref<KeyFocusController> focus;

  int CursorX() const { return cursorX_; }  // row, 0 at the top
  int CursorY() const { return cursorY_; }  // column, 0 at the left
  EHand Hand() const { return hand_; }
  bool CursorShown() const { return shown_; }
  bool Dragging() const { return dragging_; }
  // Whether the keys play on the board now: a cell is in reach (no panel
  // covers it), no drag is under way and no text field takes the typing.
  bool BoardTakesKeys() const;
  // Whether a cell under the cursor is in reach: no panel covers the board.
  bool BoardInReach() const { return boardReachable_(); }
  // The cell 1 to 9 names on a number pad's layout: {row, column}.
  static std::pair<int, int> NumberPadCell(int digit);

  void Awake() override;
  void Update() override;
  // Keys are what move it, and a keyboard drop runs as a routine.
  engine::Due UpdateDue() const override { return engine::Due::Never(); }

 private:
  // Whether a player could drag `block` from where it sits onto `target`
  // right now: the block is what a press would hit, and the target what a
  // release would land on.
  bool reachable_(BlockController* block, engine::GameObject* target) const;
  void drag_(BlockController* block, engine::GameObject* target);
  engine::Routine dragRoutine_(engine::Vec2 from, engine::Vec2 to);
  BlockController* handBlock_() const;
  engine::GameObject* handSlot_() const;
  bool boardReachable_() const;
  void showRings_();

  int cursorX_ = 1, cursorY_ = 1;
  EHand hand_ = EHand::stock;
  bool shown_ = false;
  bool dragging_ = false;
  std::vector<engine::DebugHooks::Registration> hooks_;
};

// Adds the keyboard play and its two rings to the game's canvas.
void BuildKeyboardPlay(engine::GameObject* canvas);

}  // namespace scene
