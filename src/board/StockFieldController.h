// The number supply on screen: the current block in the stock slot, the row
// of 14 previews that slide forward when it is taken, the level label, and
// the stock's save text. The numbers themselves come from NumberSupply.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "board/rules/NumberSupply.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "pn/scene/SingletonBehaviour.h"

class BlockController;
class SlotController;
class LevelUpEffectController;

class StockFieldController : public PN::Scene::SingletonBehaviour<StockFieldController> {
 public:
  static constexpr int numPreNumbers = NumberSupply::numPreNumbers;
  static constexpr float moveNextSpeed = 8;       // preview slide rate, per second
  static constexpr float cSlideDoneDistance = 5;  // local units
  static constexpr int cDragWatchdogFrames = 5;

  enum : int { cStateIdle = 0, cStateChangeToNext = 1 };

  struct DestPosData {
    engine::Vec3 pos{};
    engine::Vec3 scale{1, 1, 1};
    float alpha = 1;
  };

  // Scene settings.
  engine::Template blockPrehab;
  engine::Ref<engine::Text> levelText;
  engine::Ref<LevelUpEffectController> levelUpEffect;
  bool isDebugMode = false;
  // What the stock asks of the game flow, wired by the scene: the mode of the current game
  // (normal when unset) and whether the tutorial is finished (finished when unset).
  std::function<bool()> isTimeLimit;
  std::function<bool()> isTutorialFinished;

  StockFieldController();

  void ResetParams();
  void FillStocksImidiately();
  void FillStocks() { nextState = cStateChangeToNext; }
  bool IsStable() const;
  void SetDraggable(bool draggable);
  int BirthCounter() const { return supply_.BirthCounter(); }
  void SetBirthCounter(int count);
  void updateCurrLevel();
  int CurrLevel() const { return supply_.CurrLevel(); }
  const NumberSupply& Supply() const { return supply_; }
  // The supply's last ordinary number (NumberSupply::PreviousBirthNumber), kept with the steps.
  int PreviousBirthNumber() const { return supply_.PreviousBirthNumber(); }
  void SetPreviousBirthNumber(int number) { supply_.SetPreviousBirthNumber(number); }
  engine::GameObject* CreateBlock();
  // A new block showing `number`, seated in `slot` (its child, centred, at unit scale; left at
  // the root when `slot` is null); nullptr without the block template.
  BlockController* CreateBlockIn(engine::Transform* slot, int number);
  void SetItemOnSlot(engine::Transform* item);
  SlotController* slot() const { return slot_.Get(); }
  int State() const { return currState; }

  std::string GetSaveData() const;
  void SetSaveData(const std::string& str);
  static std::string GetClearSaveDataStr() { return NumberSupply::GetClearSaveDataStr(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  // A frame while the next block slides in, while the watchdog counts a drag
  // nobody holds, and when a reserved level-up effect can start.
  engine::Due UpdateDue() const override;

 private:
  void findSlot_();
  void showLevel_();
  void showPreviews_();
  void resetPreviews_();
  void putNewBlock_(int number);
  void updateChangeToNext_();
  void updateWatchdog_();

  NumberSupply supply_;
  int currState = cStateIdle;
  int nextState = cStateIdle;
  std::array<DestPosData, numPreNumbers + 1> destPosDatas{};
  std::array<engine::Ref<engine::GameObject>, numPreNumbers> previews_;
  std::array<engine::Ref<engine::Text>, numPreNumbers> previewTexts_;
  std::array<engine::Ref<engine::CanvasGroup>, numPreNumbers> previewGroups_;
  engine::Ref<SlotController> slot_;
  engine::Ref<engine::CanvasGroup> group_;
};
