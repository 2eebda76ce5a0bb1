// The saved steps of the current game: after every settled move the board,
// stock, keep slot, score, drop counter, dustbin threshold and production
// count are written as one record into a ring of eleven slots in the
// preferences, so that an interrupted game resumes at the next launch and the
// player can go back up to ten steps.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pn/scene/SingletonBehaviour.h"

class ResumeManager : public PN::Scene::SingletonBehaviour<ResumeManager> {
 public:
  static constexpr int cMaxBackSteps = 11;  // slots in the ring
  static constexpr std::string_view cCurrStepIndexKey = "currStepIndex";

  // The per-slot keys are these names followed by the slot number (0 to 10).
  enum EField : int {
    eMainField,
    eStockField,
    eKeepField,
    eScore,
    eDropCounter,
    eDustbinCount,
    eBirthCounter,
    eNumFields
  };
  static constexpr std::array<std::string_view, eNumFields> cKeyNames = {
      "mainfFieldNumberKey", "stockfFieldNumberKey",      "keepfFieldNumberKey", "currScoreKey",
      "currDropCountKey",    "nextDustbinEnableCountKey", "birthCounterKey"};
  // Beside the seven: what else the rules need to go on exactly as the uninterrupted game
  // would have, "RRRRRRRRRRRRRRRR/N": the rules' random stream (16 hex digits) and the stock's
  // last ordinary number.
  static constexpr std::string_view cRulesStateKeyName = "rulesStateKey";
  // The largest step index the arithmetic of a write or a back step never overflows.
  static constexpr int cMaxStepIndex = 0x7fffffff - cMaxBackSteps;

  // One step of a game.
  struct StepRecord {
    std::string mainFieldData;   // the board's save text
    std::string stockFieldData;  // the stock's save text; empty leaves a fresh stock as it is
    int keepFieldData = 0;       // the kept number, 0 for none
    int score = 0;
    int dropCounter = 0;
    int dustBinCount = 30;   // the dustbin's threshold
    int birthCounter = 0;    // numbers the stock has produced
    std::string rulesState;  // the rules' random stream and more (above); empty: as they stand

    // The record of a game not begun: an empty board and stock, threshold 30.
    static StepRecord Cleared();
    bool operator==(const StepRecord&) const = default;
  };

  static std::string Key(EField field, int slot);
  static std::string RulesStateKey(int slot);
  // The slot of step index `step_index` (0 to 10).
  static int SlotOf(int step_index);
  // What a slot holds in the preferences; absent keys read as the cleared record, and values no
  // game can hold read as the cleared record's value with one log line.
  static StepRecord LoadSlot(int slot);
  static void StoreSlot(int slot, const StepRecord& record);
  // The stored index of the newest step; outside 0..cMaxStepIndex it reads as 0 (one log line).
  static int StoredStepIndex();
  // Whether the preferences hold the newest step whole: its index and all seven keys of its
  // slot. (A store read back out of a damaged file may have lost some of them.)
  static bool NewestStepIsWhole();

  // Write the current state as the next step once the board and the stock have settled.
  void RequestUpdate() { isRequestUpdate = true; }
  bool IsUpdateRequested() const { return isRequestUpdate; }
  // The cleared record into all eleven slots; the next write is step 0.
  void Clear();
  // Puts the newest stored step on the board, and the rules' random stream where it stood; the
  // next write goes to the same slot.
  void ReadLatest();
  // Goes back `num_back_steps` steps (stopping at step 0) and makes the steps after it
  // unreachable; the next write is the step after the restored one.
  void ReadOldData(int num_back_steps);
  // Fixed-count forms of ReadOldData, for buttons that take no argument.
  void ReadOldData1() { ReadOldData(1); }
  void ReadOldData2() { ReadOldData(2); }
  void ReadOldData3() { ReadOldData(3); }
  void ReadOldData4() { ReadOldData(4); }
  void ReadOldData5() { ReadOldData(5); }
  void ReadOldData6() { ReadOldData(6); }
  void ReadOldData7() { ReadOldData(7); }
  void ReadOldData8() { ReadOldData(8); }
  void ReadOldData9() { ReadOldData(9); }
  void ReadOldData10() { ReadOldData(10); }

  // The step index the next write uses.
  int CurrStepIndex() const { return currStepIndex; }
  // The record last written or read.
  const StepRecord& Record() const { return record; }

  void Start() override;
  void Update() override;
  // A frame once a step asked for can be saved: the board and the stock at rest.
  engine::Due UpdateDue() const override;

 private:
  // The live game as a record.
  static StepRecord takeFromGame_();
  static void applyToGame_(const StepRecord& r);
  void read_(int step_index);

  StepRecord record = StepRecord::Cleared();
  int currStepIndex = 0;
  bool isRequestUpdate = false;
};
