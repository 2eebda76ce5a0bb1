// The 3 by 3 board and its rules of division: checks every pair of
// neighbouring blocks after a drop, lets blocks divide their neighbours in
// chained passes (each pass a combo), scores them, colours dividing pairs,
// ends a game when the board is full, and writes and reads its save text.
// It calls nothing of the game flow: it raises events that the scene wires.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/rules/BoardGrid.h"
#include "board/rules/MoveSimulator.h"
#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "pn/collections/Tuple.h"
#include "pn/scene/SingletonBehaviour.h"

class BlockController;
class MFSlotController;
class RaycastExtender;

class MainFieldController : public PN::Scene::SingletonBehaviour<MainFieldController> {
 public:
  static constexpr int xSlotNum = BoardGrid::xSlotNum;
  static constexpr int ySlotNum = BoardGrid::ySlotNum;
  static constexpr int cBlockDividedScore = BoardGrid::cBlockDividedScore;
  static constexpr int cAllDisappearBonus = BoardGrid::cAllDisappearBonus;
  static constexpr float cGameEndWaitSec = 1.0f;  // after the last drop on a full board

  enum : int {
    eStateIdle = 0,
    eStateDisappearing = 1,
    eStateDividing = 2,
    eStateReady = 3,
    eStateResult = 4,
  };

  // What the board tells the game around it.
  struct Events {
    engine::Event<> chainStarted;  // a drop set off divisions: the board enters Dividing
    engine::Event<> chainEnded;    // the last pass of the chain found nothing more to divide
    engine::Event<> gameOver;      // the full board has stood a second after the last drop
    engine::Event<> stepToSave;    // a move was made or the board was made ready: store a step
  };
  Events events;

  // A new game: the blocks go at once (so numbers produced next see an empty board) and the
  // board waits in Ready.
  void Ready();
  void GoToIdle() { nextState = eStateIdle; }
  void RequestCheck() { isCheckRequested = true; }
  bool IsStableIdle() const { return state == eStateIdle && nextState == eStateIdle; }
  int Score() const { return score; }
  void SetScore(int value) { score = value; }
  int currCombo() const { return currCombo_; }
  int State() const { return state; }
  // All nine cells hold a block (counting blocks at 1 that are about to vanish).
  bool IsFull() const;
  // The full-board test of the game's end: the board is idle with no check pending and all nine
  // cells hold a block. A drop that fills the ninth cell and divides is not full by this test.
  bool IsFullAtRest() const { return IsStableIdle() && !isCheckRequested && IsFull(); }

  void SetDroppable(bool enable);
  void SetDroppableXY(bool enable, int x, int y);
  void SetBlocksRaycast(bool block);

  PN::Collections::Tuple<std::vector<int>, int> GetDividableNumbers(const int* candidate_array,
                                                                    int array_length) const;
  std::vector<int> GetDividableNumbers(const std::vector<int>& candidates) const;
  void ChangeColorDividable(int num, int i_x, int i_y);
  void ClearDividableColor();
  void InvalidateDividableColor();

  std::string GetSaveData() const;
  void SetSaveData(const std::string& str);
  static std::string GetClearSaveDataStr() { return BoardGrid::GetClearSaveDataStr(); }

  MFSlotController* Slot(int x, int y) const;
  BlockController* BlockAt(int x, int y) const;
  // The numbers on the board as plain rules data.
  BoardGrid Grid() const;

  void Awake() override;
  void Update() override;
  // A frame for a state to enter, a check asked for, each frame of a division
  // chain; a full board waits out cGameEndWaitSec; else nothing until a drop.
  engine::Due UpdateDue() const override;

 private:
  bool check_();
  void scorePass_();
  void enterState_();
  void updateIdle_();
  void updateDividing_();
  bool allBlocksIdle_() const;
  void destroyBlocks_();

  int score = 0;
  std::array<engine::Ref<MFSlotController>, xSlotNum * ySlotNum> slots;
  std::array<engine::Ref<RaycastExtender>, xSlotNum * ySlotNum> hitAreas;
  int state = eStateIdle;
  int nextState = eStateIdle;
  int stateCounter = 0;
  int currCombo_ = 0;
  bool isCheckRequested = false;
  bool isRequestAddScore = false;
  MoveSimulator::PassResult pass_;  // the pass of the latest check, as the rules play it
  engine::Ref<engine::CanvasGroup> group;
};
