/*
 * Keeps one block in the stock slot and shows the numbers due after it. FillStocks or ResetParams
 * only requests a change; Update then slides the previews forward frame by frame until the supply
 * hands over the next number and a new block is seated. The numbers come from supply_, and the
 * code here redraws the preview texts and the level label after changing it. Outside a slide,
 * Update watches for a drag that no touch holds, and in either state it settles a reserved
 * level-up effect.
 */
#include "board/StockFieldController.h"

#include <cmath>

#include "board/BlockController.h"
#include "board/MainFieldController.h"
#include "board/SlotController.h"
#include "effects/LevelUpEffectController.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

// The callbacks capture this and read the scene's settings when called, so isTimeLimit,
// isTutorialFinished and levelUpEffect may be wired after construction.
StockFieldController::StockFieldController()
    : supply_(NumberSupply::Environment{
          .range = [](int a, int b) { return engine::Random::Rules().Range(a, b); },
          .isTimeLimit = [this] { return isTimeLimit && isTimeLimit(); },
          .isTutorialFinished = [this] { return !isTutorialFinished || isTutorialFinished(); },
          .getDivisibleNumbers =
              [](const std::vector<int>& candidates) {
                auto* board = MainFieldController::Instance();
                return board ? board->GetDividableNumbers(candidates) : std::vector<int>{};
              },
          .startSmallEffect =
              [this](int level) {
                if (levelUpEffect) levelUpEffect->StartSmallEffect(level);
              }}) {}

void StockFieldController::Awake() {
  SingletonBehaviour::Awake();
  // Entry 0 is where the first preview slides to: the field's local origin at unit scale and full
  // alpha. Start stores the resting place of preview i in entry i + 1, so sliding preview i to
  // entry i moves it into the place of the one ahead.
  destPosDatas[0] = DestPosData{};
  group_ = gameObject()->GetComponent<engine::CanvasGroup>();
  findSlot_();  // early, so the slot can be pointed at before the first frame
}

void StockFieldController::findSlot_() {
  if (slot_) return;
  if (engine::Transform* s = transform()->Find("SFSlot"))
    slot_ = s->gameObject()->GetComponent<SlotController>();
}

// The resting places must be recorded before anything moves the previews, and the slot looked up
// before FillStocksImidiately seats the first block in it.
void StockFieldController::Start() {
  supply_.SetDebugMode(isDebugMode);
  showLevel_();
  supply_.ProducePreNumbers();
  for (int i = 0; i < numPreNumbers; ++i) {
    engine::Transform* t = transform()->Find("NextBlock" + std::to_string(i));
    if (!t) {
      engine::Log::Error("StockField: no preview NextBlock" + std::to_string(i));
      continue;
    }
    previews_[i] = t->gameObject();
    previewTexts_[i] = t->gameObject()->GetComponentInChildren<engine::Text>(true);
    previewGroups_[i] = t->gameObject()->GetComponent<engine::CanvasGroup>();
    // Guarantees a group for each preview found, so later code tests only previews_[i] before
    // using previewGroups_[i].
    if (!previewGroups_[i])
      previewGroups_[i] = t->gameObject()->AddComponent<engine::CanvasGroup>();
    destPosDatas[i + 1] = {t->localPosition(), t->localScale(), previewGroups_[i]->alpha};
  }
  showPreviews_();
  findSlot_();
  FillStocksImidiately();
}

void StockFieldController::showLevel_() {
  // Levels count from 0 in the supply and from 1 on the label: level 0 shows as "1".
  if (levelText) levelText->text = std::to_string(supply_.CurrLevel() + 1);
}

void StockFieldController::showPreviews_() {
  const auto& numbers = supply_.PreNumbers();
  for (int i = 0; i < numPreNumbers; ++i)
    if (previewTexts_[i]) previewTexts_[i]->text = std::to_string(numbers[i]);
}

void StockFieldController::resetPreviews_() {
  for (int i = 0; i < numPreNumbers; ++i) {
    if (!previews_[i]) continue;
    const DestPosData& d = destPosDatas[i + 1];
    previews_[i]->transform()->SetLocalPosition(d.pos);
    previews_[i]->transform()->SetLocalScale(d.scale);
    previewGroups_[i]->alpha = d.alpha;
  }
}

// Empties the slot and requests a slide, which deals the first block of the new game. The slot has
// to be empty when Update runs the slide, since a filled slot ends it without taking a number.
void StockFieldController::ResetParams() {
  if (slot_)
    if (BlockController* b = slot_->block()) engine::Destroy(b->gameObject());
  currState = cStateIdle;
  nextState = cStateChangeToNext;
  supply_.ResetParams();
  SetDraggable(true);
  showPreviews_();
  showLevel_();
}

engine::GameObject* StockFieldController::CreateBlock() {
  if (!blockPrehab) return nullptr;
  engine::GameObject* block = blockPrehab.Instantiate(nullptr);
  block->transform()->SetPosition({0, 0, 0});
  return block;
}

namespace {

// Makes `item` the child of `slot`, at its centre and at unit scale.
void seat(engine::Transform* item, engine::Transform* slot) {
  item->SetParent(slot, false);
  item->SetLocalPosition({0, 0, 0});
  item->SetLocalScale(1.0f);
}

}  // namespace

BlockController* StockFieldController::CreateBlockIn(engine::Transform* slot, int number) {
  engine::GameObject* o = CreateBlock();
  if (!o) return nullptr;
  auto* block = o->GetComponent<BlockController>();
  block->SetNumberImidiately(number);
  if (slot) seat(o->transform(), slot);
  return block;
}

void StockFieldController::SetItemOnSlot(engine::Transform* item) {
  if (!slot_ || !item) return;
  seat(item, slot_->transform());
}

void StockFieldController::putNewBlock_(int number) {
  CreateBlockIn(slot_ ? slot_->transform() : nullptr, number);
}

void StockFieldController::FillStocksImidiately() {
  resetPreviews_();
  putNewBlock_(supply_.TakeNextNumber());
  showPreviews_();
  nextState = cStateIdle;
}

// Both states are tested because FillStocks sets only nextState: the stock counts as unstable from
// the request on, not from the next Update.
bool StockFieldController::IsStable() const {
  return currState == cStateIdle && nextState == cStateIdle && slot_ && slot_->block();
}

void StockFieldController::SetDraggable(bool draggable) {
  if (group_) group_->blocksRaycasts = draggable;
}

void StockFieldController::SetBirthCounter(int count) {
  supply_.SetBirthCounter(count);
  showLevel_();
}

void StockFieldController::updateCurrLevel() {
  supply_.updateCurrLevel();
  showLevel_();
}

// Gives an empty string when the slot holds no block; SetSaveData ignores such a text and leaves
// the stock as it is.
std::string StockFieldController::GetSaveData() const {
  const BlockController* b = slot_ ? slot_->block() : nullptr;
  return b ? supply_.GetSaveData(b->number) : std::string();
}

void StockFieldController::SetSaveData(const std::string& str) {
  if (str.empty()) return;
  NumberSupply::LoadResult loaded = supply_.SetSaveData(str);
  if (!loaded.report.Ok()) engine::Log::Warning(loaded.report.Describe("stock save text"));
  // The saved current number goes into a block already in the slot; none is created here, so the
  // slot must be filled before loading.
  if (loaded.currentNumber && slot_)
    if (BlockController* b = slot_->block()) b->SetNumberImidiately(*loaded.currentNumber);
  showPreviews_();
}

void StockFieldController::Update() {
  currState = nextState;
  if (currState == cStateChangeToNext)
    updateChangeToNext_();
  else
    updateWatchdog_();

  auto* board = MainFieldController::Instance();
  if (!board || !supply_.IsReserveLevelUpEffect()) return;
  // True starts the effect. False with the reservation gone only refreshes the label, and false
  // with it still standing changes nothing, so the question is asked again on a later Update.
  if (supply_.UpdateReservedLevelUpEffect(board->IsFullAtRest(), board->IsStableIdle())) {
    if (levelUpEffect)
      levelUpEffect->StartLargeEffect(supply_.CurrLevel());  // it shows the level on the label
    else
      showLevel_();
  } else if (!supply_.IsReserveLevelUpEffect()) {
    showLevel_();  // dropped on a full board: no effect, but the label keeps up
  }
}

engine::Due StockFieldController::UpdateDue() const {
  using engine::Due;
  // currState is tested too: when a slide ends, nextState is already idle, and one more Update is
  // needed to bring currState along.
  if (nextState == cStateChangeToNext || currState == cStateChangeToNext) return Due::Now();
  if (BlockController::blockBeginDragged && engine::Input::TouchCount() == 0) return Due::Now();
  if (supply_.IsReserveLevelUpEffect()) {
    const auto* board = MainFieldController::Instance();
    // IsFullAtRest implies IsStableIdle, so this one test covers both conditions that Update
    // passes to the supply.
    if (board && board->IsStableIdle()) return Due::Now();
  }
  return Due::Never();
}

void StockFieldController::updateChangeToNext_() {
  if (slot_ && slot_->block()) {
    // The slot was filled during the slide (the kept block was dropped on it): the previews go
    // back to their places instead of staying over the block the slot now holds.
    resetPreviews_();
    nextState = cStateIdle;
    return;
  }
  // Each frame covers the fraction k of the remaining distance, so the slide slows as it nears its
  // target. At 60 frames a second k is about 0.13, and a gap of 100 units falls below 5 after 21
  // moves.
  const float k = engine::Time::DeltaTime() * moveNextSpeed;
  bool done = false;
  for (int i = 0; i < numPreNumbers; ++i) {
    if (!previews_[i]) continue;
    engine::Transform* t = previews_[i]->transform();
    const DestPosData& target = destPosDatas[i];
    // Measured before this frame's move and on x alone; one preview close enough ends the slide
    // for the whole row.
    if (std::fabs(target.pos.x - t->localPosition().x) < cSlideDoneDistance) done = true;
    t->SetLocalPosition(t->localPosition() + (target.pos - t->localPosition()) * k);
    t->SetLocalScale(t->localScale() + (target.scale - t->localScale()) * k);
    previewGroups_[i]->alpha += (target.alpha - previewGroups_[i]->alpha) * k;
  }
  if (!done) return;
  // The previews return to their places in the same frame as their texts are rewritten, so the
  // jump back is not seen as one. nextState stays at cStateChangeToNext; the next Update finds the
  // slot filled and goes idle through the branch at the top.
  resetPreviews_();
  putNewBlock_(supply_.TakeNextNumber());
  showPreviews_();
}

// Sends back a block still marked as dragged though no touch is down. Counting up from 0, the
// fifth such Update calls BackToOrgPosition. The counter belongs to BlockController and is only
// raised here; a touch pauses the count without clearing it.
void StockFieldController::updateWatchdog_() {
  BlockController* dragged = BlockController::blockBeginDragged.Get();
  if (!dragged || engine::Input::TouchCount() > 0) return;
  if (++BlockController::draggingCheckCounter >= cDragWatchdogFrames) dragged->BackToOrgPosition();
}
