/*
 * Drives the board's chain of divisions. A requested check takes a snapshot of the numbers, lets
 * MoveSimulator play one pass on it and sends the resulting divisors to the blocks. While
 * Dividing, the pass is scored, the blocks are left to finish, and the check is repeated until a
 * pass divides nothing. State changes are requested through nextState and carried out by the next
 * Update, with enterState_ run once for each. With no check waiting, a full board ends the game
 * after a pause.
 */
#include "board/MainFieldController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/BlockController.h"
#include "board/MFSlotController.h"
#include "board/RaycastExtender.h"
#include "board/StockFieldController.h"
#include "effects/ComboEffectManager.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "pn/audio/SoundManager.h"
#include "pn/utils/Utils.h"

namespace {
int index(int x, int y) { return BoardGrid::Index(x, y); }
}  // namespace

void MainFieldController::Awake() {
  SingletonBehaviour::Awake();
  for (int x = 0; x < xSlotNum; ++x) {
    for (int y = 0; y < ySlotNum; ++y) {
      const std::string name = "Slot-" + std::to_string(x) + "-" + std::to_string(y);
      engine::Transform* cell = PN::Utils::Utils::FindChildRecursively(transform(), name);
      if (!cell) {
        engine::Log::Error("MainField: no cell " + name);
        // The entry stays empty; Slot and BlockAt then give null for this cell, which their
        // callers accept.
        continue;
      }
      MFSlotController* slot = cell->gameObject()->GetComponent<MFSlotController>();
      if (slot) slot->SetIndex(x, y);
      slots[index(x, y)] = slot;
      hitAreas[index(x, y)] = cell->gameObject()->GetComponentInChildren<RaycastExtender>(true);
    }
  }
  currCombo_ = 0;
  isRequestAddScore = false;
  group = gameObject()->GetComponent<engine::CanvasGroup>();
}

MFSlotController* MainFieldController::Slot(int x, int y) const {
  if (!BoardGrid::InBoard(x, y)) return nullptr;
  return slots[index(x, y)].Get();
}

BlockController* MainFieldController::BlockAt(int x, int y) const {
  MFSlotController* s = Slot(x, y);
  return s ? s->block() : nullptr;
}

// A copy of the numbers at this moment: later changes to the blocks do not reach it. Empty cells
// are left unset.
BoardGrid MainFieldController::Grid() const {
  BoardGrid grid;
  for (int x = 0; x < xSlotNum; ++x)
    for (int y = 0; y < ySlotNum; ++y)
      if (const BlockController* b = BlockAt(x, y)) grid.Set(x, y, b->number);
  return grid;
}

// A cell without a slot counts as empty, so the board is not full while one is missing.
bool MainFieldController::IsFull() const {
  for (int x = 0; x < xSlotNum; ++x)
    for (int y = 0; y < ySlotNum; ++y)
      if (!BlockAt(x, y)) return false;
  return true;
}

// Clears at once, and enterState_ clears again in the next Update, which catches blocks that
// arrive in between.
void MainFieldController::Ready() {
  destroyBlocks_();
  nextState = eStateReady;
}

// Destroyed blocks count as gone at once: a slot no longer reports them.
void MainFieldController::destroyBlocks_() {
  for (int x = 0; x < xSlotNum; ++x)
    for (int y = 0; y < ySlotNum; ++y)
      if (BlockController* b = BlockAt(x, y)) engine::Destroy(b->gameObject());
}

void MainFieldController::SetDroppable(bool enable) {
  for (auto& area : hitAreas)
    if (area) area->raycastTarget = enable;
}

void MainFieldController::SetDroppableXY(bool enable, int x, int y) {
  if (!BoardGrid::InBoard(x, y)) return;
  if (auto& area = hitAreas[index(x, y)]) area->raycastTarget = enable;
}

void MainFieldController::SetBlocksRaycast(bool block) {
  if (group) group->blocksRaycasts = block;
}

std::vector<int> MainFieldController::GetDividableNumbers(
    const std::vector<int>& candidates) const {
  return Grid().GetDividableNumbers(candidates);
}

PN::Collections::Tuple<std::vector<int>, int> MainFieldController::GetDividableNumbers(
    const int* candidate_array, int array_length) const {
  // A negative length is taken as 0, as it would otherwise form an invalid range.
  std::vector<int> candidates(candidate_array, candidate_array + std::max(0, array_length));
  std::vector<int> found = GetDividableNumbers(candidates);
  const int count = static_cast<int>(found.size());
  // The list is filled with zeros to the candidates' length, and the count tells how many entries
  // are real: if 2 and 3 are found among {2, 3, 5, 7}, the result is {2, 3, 0, 0} with 2.
  found.resize(candidates.size(), 0);
  return {std::move(found), count};
}

// Only switches the colour on, so calls for several blocks add up; InvalidateDividableColor clears
// first to drop marks that no longer hold.
void MainFieldController::ChangeColorDividable(int num, int i_x, int i_y) {
  for (const BoardGrid::Cell& c : Grid().DivisibleCells(num, i_x, i_y))
    if (BlockController* b = BlockAt(c.x, c.y)) b->ChangeColorDividable(true);
}

void MainFieldController::ClearDividableColor() {
  for (int x = 0; x < xSlotNum; ++x)
    for (int y = 0; y < ySlotNum; ++y)
      if (BlockController* b = BlockAt(x, y)) b->ChangeColorDividable(false);
}

void MainFieldController::InvalidateDividableColor() {
  ClearDividableColor();
  for (int x = 0; x < xSlotNum; ++x)
    for (int y = 0; y < ySlotNum; ++y)
      if (BlockController* b = BlockAt(x, y)) ChangeColorDividable(b->number, x, y);
}

std::string MainFieldController::GetSaveData() const { return Grid().GetSaveData(); }

void MainFieldController::SetSaveData(const std::string& str) {
  BoardGrid grid;
  // The text is read into a grid before any block is touched. A faulty text is logged, and loading
  // goes on with what the grid then holds.
  const SaveTextReport report = grid.SetSaveData(str);
  if (!report.Ok()) engine::Log::Warning(report.Describe("board save text"));
  for (int x = 0; x < xSlotNum; ++x)
    for (int y = 0; y < ySlotNum; ++y)
      if (BlockController* b = BlockAt(x, y)) engine::Destroy(b->gameObject());
  auto* stock = StockFieldController::Instance();
  if (!stock) return;
  for (int x = 0; x < xSlotNum; ++x) {
    for (int y = 0; y < ySlotNum; ++y) {
      const auto number = grid.Get(x, y);
      MFSlotController* slot = Slot(x, y);
      if (!number || !slot) continue;
      engine::GameObject* o = stock->CreateBlock();
      if (!o) continue;
      auto* block = o->GetComponent<BlockController>();
      // Set before the block's Start, which writes the number into its text.
      block->SetNumberImidiately(*number);
      o->transform()->SetParent(slot->transform(), false);
      o->transform()->SetLocalPosition({0, 0, 0});
      o->transform()->SetLocalScale(1.0f);
      block->RequestDragable(false);
    }
  }
}

// One pass of division requests over the board as it stands. The rules play the pass; each block
// is sent the divisors the rules sent it, so it divides itself to the number the rules reached.
bool MainFieldController::check_() {
  isRequestAddScore = true;
  // The pass is given the combo number it would have: 1 for the first, as currCombo_ is still 0.
  // The callers raise currCombo_ only when something divided. The result stays in pass_ for
  // scorePass_ to use in a later Update.
  pass_ = MoveSimulator::PlayPass(Grid(), currCombo_ + 1);
  for (const BoardGrid::Request& r : pass_.check.requests) {
    BlockController* b = BlockAt(r.cell.x, r.cell.y);
    if (!b) continue;
    if (r.disappear)
      b->RequestDisappear();
    else
      b->RequestDivide(r.divisor);
  }
  return pass_.check.any;
}

// Scores the pass of the latest check as the rules scored it, and shows its combo label at the
// average place of the cells it divided.
void MainFieldController::scorePass_() {
  // The count is the divisor of the average below, so a pass that divided nothing shows no label.
  // Two cells with effect positions at x 100 and 300 put it at 200.
  if (auto* combo = ComboEffectManager::Instance(); combo && pass_.dividedCount > 0) {
    engine::Vec3 sum{};
    std::vector<engine::Vec3> changed;  // where the dividing blocks stand
    for (int index = 0; index < BoardGrid::cCellCount; ++index) {
      if (pass_.check.divisors[index].empty()) continue;
      const BoardGrid::Cell c = BoardGrid::CellAt(index);
      sum += combo->GetComboEffectPos(c.x, c.y);
      if (const BlockController* b = BlockAt(c.x, c.y))
        changed.push_back(b->transform()->position());
    }
    combo->Birth(sum / static_cast<float>(pass_.dividedCount), pass_.combo, changed);
  }
  if (pass_.allClear) {
    if (auto* sound = PN::Audio::SoundManager::Instance()) {
      // Comes before PlaySe, so that the new sound is not cleared along with the waiting ones.
      sound->ClearAllSeRequest();
      sound->PlaySe("allDisappear");
    }
  }
  score = BoardGrid::AddScore(score, pass_.points);
}

// GetState tells the state a block is in, not the one requested of it. The blocks must have had an
// Update since their requests for this to mean anything, which is why the board looks only in the
// Update after a check. Blocks that vanished are no longer reported and do not hold it up.
bool MainFieldController::allBlocksIdle_() const {
  for (int x = 0; x < xSlotNum; ++x)
    for (int y = 0; y < ySlotNum; ++y)
      if (const BlockController* b = BlockAt(x, y);
          b && b->GetState() != BlockController::cState_Idle)
        return false;
  return true;
}

void MainFieldController::enterState_() {
  switch (state) {
    case eStateIdle:
      currCombo_ = 0;
      SetDroppable(true);
      break;
    case eStateDisappearing:
      SetDroppable(false);
      break;
    case eStateDividing:
      SetDroppable(false);
      // Raised on entering the state, so once per chain; further passes stay in Dividing and do
      // not raise it.
      events.chainStarted.Raise();
      InvalidateDividableColor();
      break;
    case eStateReady:
      score = 0;
      stateCounter = 0;
      currCombo_ = 0;
      isCheckRequested = false;
      destroyBlocks_();
      // Last, so that whoever saves on this event finds an empty board and a score of 0.
      events.stepToSave.Raise();
      break;
    default:
      break;
  }
}

void MainFieldController::Update() {
  ++stateCounter;
  if (nextState != state) {
    state = nextState;
    stateCounter = 0;
    enterState_();
    if (state == eStateResult) return;
  }
  switch (state) {
    case eStateIdle:
      updateIdle_();
      break;
    case eStateDividing:
      updateDividing_();
      break;
    default:
      break;
  }
}

engine::Due MainFieldController::UpdateDue() const {
  using engine::Due;
  if (nextState != state) return Due::Now();
  switch (state) {
    case eStateIdle:
      if (isCheckRequested) return Due::Now();
      if (!IsFull()) return Due::Never();
      // The time left until the wait since the last drop is over: with a drop at 40 s and the
      // clock at 41 s, that is cGameEndWaitSec less 1.
      return Due::After(SlotController::lastDroppedTime + cGameEndWaitSec -
                        engine::Time::timeAsDouble());
    case eStateDividing:
      return Due::Now();
    default:
      return Due::Never();
  }
}

void MainFieldController::updateIdle_() {
  // Goes before the test for a full board, because the block that filled the last cell may still
  // divide others and free cells.
  if (isCheckRequested) {
    if (check_()) {
      ++currCombo_;
      nextState = eStateDividing;
      // Dividing begins only with the next Update; closing the cells now keeps a drop from
      // slipping in before it.
      SetDroppable(false);
    }
    isCheckRequested = false;
    return;
  }
  if (!IsFull()) return;
  // From here to the end of the wait the player can neither drop nor drag from the stock.
  SetDroppable(false);
  if (auto* stock = StockFieldController::Instance()) stock->SetDraggable(false);
  if (engine::Time::time() - SlotController::lastDroppedTime > cGameEndWaitSec) {
    events.gameOver.Raise();
    nextState = eStateResult;
  }
}

void MainFieldController::updateDividing_() {
  // The flag limits scoring to once per pass, although this step runs on each frame while the
  // blocks divide.
  if (isRequestAddScore) {
    scorePass_();
    isRequestAddScore = false;
  }
  if (!allBlocksIdle_()) return;
  // Still set when the chain ends, so updateIdle_ makes one more check on the return to Idle and
  // looks at a full board only after that.
  isCheckRequested = true;
  if (check_()) {
    ++currCombo_;
  } else {
    events.chainEnded.Raise();
    nextState = eStateIdle;
  }
}
