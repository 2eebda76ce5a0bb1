/*
 * Moves the game between its live controllers and numbered steps in the preferences. A request
 * only raises a flag; Update waits for the board and the stock to rest, collects a record from the
 * controllers, stores it under the current step index and moves the index on. Reading runs the
 * other way: a slot is loaded, its values are checked and the record is applied to the controllers
 * that exist. The index in memory names the step to write next, while the stored one names the
 * step a launch takes up.
 */
#include "flow/ResumeManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "board/DustbinFieldController.h"
#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/StockFieldController.h"
#include "board/rules/SaveText.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/random/Random.h"
#include "flow/GameRecorder.h"

namespace {

using engine::PlayerPrefs;

// An integer field that must be at least `min`; anything below reads as `fallback`.
int readAtLeast(ResumeManager::EField field, int slot, int min, int fallback) {
  const std::string key = ResumeManager::Key(field, slot);
  const int value = PlayerPrefs::GetInt(key, fallback);
  if (value >= min) return value;
  engine::Log::Warning("ResumeManager: " + key + " holds " + std::to_string(value) + ", read as " +
                       std::to_string(fallback));
  return fallback;
}

}  // namespace

ResumeManager::StepRecord ResumeManager::StepRecord::Cleared() {
  StepRecord r;
  r.mainFieldData = MainFieldController::GetClearSaveDataStr();
  r.stockFieldData = StockFieldController::GetClearSaveDataStr();
  r.dustBinCount = DustbinFieldController::cFirstNextDustbinEnableCount;
  return r;
}

std::string ResumeManager::Key(EField field, int slot) {
  return std::string(cKeyNames[field]) + std::to_string(slot);
}

std::string ResumeManager::RulesStateKey(int slot) {
  return std::string(cRulesStateKeyName) + std::to_string(slot);
}

namespace {

struct RulesState {
  std::uint64_t random = 0;
  int previousBirthNumber = 0;
};

std::string textOf(const RulesState& state) {
  char text[48];
  // The zero padding keeps the slash at position 16, where parseRulesState looks for it: a stream
  // state of 255 and a last number of 3 give "00000000000000ff/3".
  std::snprintf(text, sizeof text, "%016llx/%d", static_cast<unsigned long long>(state.random),
                state.previousBirthNumber);
  return text;
}

std::optional<RulesState> parseRulesState(std::string_view text) {
  // Eighteen is the shortest whole text: 16 digits, the slash and one digit of the number. The
  // size test comes first, so text[16] is within the view.
  if (text.size() < 18 || text[16] != '/') return std::nullopt;
  RulesState state;
  for (const char c : text.substr(0, 16)) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return std::nullopt;
    state.random = (state.random << 4) | static_cast<std::uint64_t>(d);
  }
  const std::string_view number = text.substr(17);
  const auto [end, ec] =
      std::from_chars(number.data(), number.data() + number.size(), state.previousBirthNumber);
  // from_chars stops at the first character that does not belong to the number, so the end test
  // catches "3x". It accepts a minus sign, hence the sign test, and a number too large for int
  // sets ec.
  if (ec != std::errc{} || end != number.data() + number.size() || state.previousBirthNumber < 0)
    return std::nullopt;
  return state;
}

}  // namespace

int ResumeManager::SlotOf(int step_index) {
  // The remainder takes the sign of the index in C++: 13 gives slot 2, and -1 gives -1, which is
  // moved up to slot 10.
  const int slot = step_index % cMaxBackSteps;
  return slot < 0 ? slot + cMaxBackSteps : slot;
}

ResumeManager::StepRecord ResumeManager::LoadSlot(int slot) {
  const StepRecord cleared = StepRecord::Cleared();
  StepRecord r;
  r.mainFieldData = PlayerPrefs::GetString(Key(eMainField, slot), cleared.mainFieldData);
  r.stockFieldData = PlayerPrefs::GetString(Key(eStockField, slot), cleared.stockFieldData);
  r.keepFieldData = PlayerPrefs::GetInt(Key(eKeepField, slot), cleared.keepFieldData);
  if (r.keepFieldData != 0 && r.keepFieldData < SaveText::cMinBlockNumber) {
    engine::Log::Warning("ResumeManager: " + Key(eKeepField, slot) + " holds " +
                         std::to_string(r.keepFieldData) + ", read as an empty keep slot");
    r.keepFieldData = 0;
  }
  r.score = readAtLeast(eScore, slot, 0, cleared.score);
  r.dropCounter = readAtLeast(eDropCounter, slot, 0, cleared.dropCounter);
  r.dustBinCount = readAtLeast(eDustbinCount, slot, 0, cleared.dustBinCount);
  r.birthCounter = readAtLeast(eBirthCounter, slot, 0, cleared.birthCounter);
  r.rulesState = PlayerPrefs::GetString(RulesStateKey(slot));
  // Checked here so that a damaged text becomes empty; ReadLatest then leaves the random stream
  // and the last number alone.
  if (!r.rulesState.empty() && !parseRulesState(r.rulesState)) {
    engine::Log::Warning("ResumeManager: " + RulesStateKey(slot) + " holds \"" + r.rulesState +
                         "\", read as none");
    r.rulesState.clear();
  }
  return r;
}

void ResumeManager::StoreSlot(int slot, const StepRecord& r) {
  PlayerPrefs::SetString(Key(eMainField, slot), r.mainFieldData);
  PlayerPrefs::SetString(Key(eStockField, slot), r.stockFieldData);
  PlayerPrefs::SetInt(Key(eKeepField, slot), r.keepFieldData);
  PlayerPrefs::SetInt(Key(eScore, slot), r.score);
  PlayerPrefs::SetInt(Key(eDropCounter, slot), r.dropCounter);
  PlayerPrefs::SetInt(Key(eDustbinCount, slot), r.dustBinCount);
  PlayerPrefs::SetInt(Key(eBirthCounter, slot), r.birthCounter);
  // Slots are reused as the steps go round the ring. Without the delete, a record with no rules
  // state would inherit the text of the step that held the slot before.
  if (r.rulesState.empty())
    PlayerPrefs::DeleteKey(RulesStateKey(slot));
  else
    PlayerPrefs::SetString(RulesStateKey(slot), r.rulesState);
}

int ResumeManager::StoredStepIndex() {
  const int index = PlayerPrefs::GetInt(cCurrStepIndexKey, 0);
  if (index >= 0 && index <= cMaxStepIndex) return index;
  engine::Log::Warning("ResumeManager: currStepIndex holds " + std::to_string(index) +
                       ", read as 0");
  return 0;
}

bool ResumeManager::NewestStepIsWhole() {
  if (!PlayerPrefs::HasKey(cCurrStepIndexKey)) return false;
  const int slot = SlotOf(StoredStepIndex());
  // The rules state is not among these fields: a step without it can still be restored, and the
  // random stream is then left as it stands.
  for (int field = 0; field < eNumFields; ++field)
    if (!PlayerPrefs::HasKey(Key(static_cast<EField>(field), slot))) return false;
  return true;
}

ResumeManager::StepRecord ResumeManager::takeFromGame_() {
  StepRecord r;
  if (auto* board = MainFieldController::InstanceOrNull()) {
    r.mainFieldData = board->GetSaveData();
    r.score = board->Score();
  }
  if (auto* stock = StockFieldController::InstanceOrNull()) {
    r.stockFieldData = stock->GetSaveData();
    r.birthCounter = stock->BirthCounter();
  }
  if (auto* keep = KeepFieldController::InstanceOrNull()) r.keepFieldData = keep->GetSaveData();
  r.dropCounter = MFSlotController::GetDropCounter();
  if (auto* dustbin = DustbinFieldController::InstanceOrNull())
    r.dustBinCount = dustbin->NextDustbinEnableCount();
  RulesState rules{engine::Random::Rules().State(), 0};
  if (auto* stock = StockFieldController::InstanceOrNull())
    rules.previousBirthNumber = stock->PreviousBirthNumber();
  r.rulesState = textOf(rules);
  return r;
}

// The rules state is not applied here, because a back step must not rewind it; ReadLatest does
// that itself.
void ResumeManager::applyToGame_(const StepRecord& r) {
  auto* board = MainFieldController::InstanceOrNull();
  auto* stock = StockFieldController::InstanceOrNull();
  if (board) board->SetSaveData(r.mainFieldData);
  if (stock) stock->SetSaveData(r.stockFieldData);
  if (auto* keep = KeepFieldController::InstanceOrNull()) keep->SetSaveData(r.keepFieldData);
  if (board) board->SetScore(r.score);
  MFSlotController::SetDropCounter(r.dropCounter);
  if (auto* dustbin = DustbinFieldController::InstanceOrNull())
    dustbin->SetNextDustbinEnableCount(r.dustBinCount);
  if (stock) {
    stock->SetBirthCounter(r.birthCounter);
    stock->updateCurrLevel();
  }
}

void ResumeManager::Start() {
  record = StepRecord::Cleared();
  currStepIndex = 0;
}

engine::Due ResumeManager::UpdateDue() const {
  if (!isRequestUpdate) return engine::Due::Never();
  const auto* board = MainFieldController::InstanceOrNull();
  const auto* stock = StockFieldController::InstanceOrNull();
  // The same conditions as in Update. If they drift apart, a frame is asked for that saves
  // nothing, or a step that could be saved waits.
  return board && stock && board->IsStableIdle() && stock->IsStable() ? engine::Due::Now()
                                                                      : engine::Due::Never();
}

void ResumeManager::Update() {
  if (!isRequestUpdate) return;
  auto* board = MainFieldController::InstanceOrNull();
  auto* stock = StockFieldController::InstanceOrNull();
  // The request stays raised while the board or the stock is still moving, so several requests
  // before they settle make one step, holding the settled state.
  if (!board || !stock || !board->IsStableIdle() || !stock->IsStable()) return;
  record = takeFromGame_();
  // All keys of a step are set in this frame, so they reach the disk in one commit; the batch
  // keeps a Save() from elsewhere from ever splitting them.
  {
    PlayerPrefs::Batch step;
    PlayerPrefs::SetInt(cCurrStepIndexKey, currStepIndex);
    // Step 13 goes to slot 2 and replaces step 2, leaving steps 3 to 13 in the ring.
    StoreSlot(SlotOf(currStepIndex), record);
  }
  isRequestUpdate = false;
  const int written = currStepIndex;
  currStepIndex = std::min(currStepIndex + 1, cMaxStepIndex);
  // The game's record goes with the step, in the same commit.
  if (auto* recorder = GameRecorder::InstanceOrNull()) recorder->StepStored(written);
}

void ResumeManager::Clear() {
  record = StepRecord::Cleared();
  currStepIndex = 0;
  // The stored index is left alone: with every slot cleared, it leads to a cleared record
  // whichever slot it names.
  for (int slot = 0; slot < cMaxBackSteps; ++slot) StoreSlot(slot, record);
}

void ResumeManager::read_(int step_index) {
  record = LoadSlot(SlotOf(step_index));
  applyToGame_(record);
}

void ResumeManager::ReadLatest() {
  currStepIndex = StoredStepIndex();
  read_(currStepIndex);
  // The game goes on drawing what it would have drawn had it never stopped. (Back steps keep
  // the stream running: the numbers after a back step are new ones.)
  if (const auto state = parseRulesState(record.rulesState)) {
    // Set after read_ has applied the record, so that a number drawn while restoring could not
    // shift the stream.
    engine::Random::Rules().SetState(state->random);
    if (auto* stock = StockFieldController::InstanceOrNull())
      stock->SetPreviousBirthNumber(state->previousBirthNumber);
  }
}

void ResumeManager::ReadOldData(int num_back_steps) {
  // Ten is the furthest: eleven steps back would be the slot of the newest step itself.
  const int n = std::clamp(num_back_steps, 0, cMaxBackSteps - 1);
  // Counted from the stored index, because the one in memory may already be a step ahead. With
  // step 14 stored, three steps back restores step 11 from slot 0, clears slots 1 to 3 and makes
  // 12 the next step to write.
  const int a = std::max(0, StoredStepIndex() - n);
  currStepIndex = a;
  PlayerPrefs::SetInt(cCurrStepIndexKey, a);
  read_(a);
  const StepRecord cleared = StepRecord::Cleared();
  for (int i = 1; i <= n; ++i) StoreSlot(SlotOf(a + i), cleared);
  currStepIndex = a + 1;
  // A launch now would take up step a.
  if (auto* recorder = GameRecorder::InstanceOrNull()) recorder->StepStored(a);
}
