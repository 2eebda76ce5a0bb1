// The tutorial of the first launch: four drops, each on the one cell its hint
// names (the stock gives 24, 4, 10 and 3), with explanations of the
// divisions they make, of the chain and of the keep slot. Each explanation
// that goes by itself stays long enough to be read, and the last one comes
// with a line that says the tutorial ends there. When it ends the game goes
// on from the board it left.
#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "pn/scene/SingletonBehaviour.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine
namespace PN::Scene {
class SimpleSceneObjectController;
}
class KeepFieldController;
class MainFieldController;

class IntrodcutionManager : public PN::Scene::SingletonBehaviour<IntrodcutionManager> {
 public:
  enum : int {
    cStateIdle = 0,
    cStateDrop1 = 1,
    cStateDrop2 = 2,
    cStateDivideWait1 = 3,
    cStateDrop3 = 4,
    cStateDrop4 = 5,
    cStateDivideWait2 = 6,
    cStateDivideWait3 = 7,
    cStateExplanationKeep = 8,
    cStateExplanationEnd = 9,
    cStateFinish = 10,
    cStateExplanationComplement0 = 11,
    cStateExplanationComplement1 = 12,
    cStateExplanationComplement2 = 13,
  };
  // The explanations shown between drops, and the line that says the tutorial ends.
  static constexpr int explainTextsComplement0 = 5;
  static constexpr int explainTextsComplement1 = 6;
  static constexpr int explainTextsComplement2 = 7;
  static constexpr int explainTextsEnd = 8;
  // Seconds the explanations that go by themselves stay: long enough to read them. The first
  // division's (after the second drop); the chain's two, which show together (the second
  // 0.8 s after the fourth drop, once the chain is under way); the keep slot's and the end's.
  static constexpr float cDivideWait1Sec = 6.0f;
  static constexpr float cDivideWait2Sec = 0.8f;
  static constexpr float cChainExplanationSec = 8.0f;
  static constexpr float cExplanationSec = 6.0f;

  // Scene settings: the hint for each drop (0 to 3) and the explanation texts (0 to 8).
  std::vector<engine::Ref<engine::GameObject>> introObjs;
  std::vector<engine::Ref<engine::GameObject>> explainTexts;

  // Logs "StartIntroduction" and begins with the first drop.
  void StartIntroduction();
  bool IsFinished() const { return state == cStateFinish; }
  int State() const { return state; }

  void Awake() override;
  void Start() override;
  void Update() override;
  // A frame for a state to enter, for a drop it waits for once made, and at
  // the end of each timed explanation.
  engine::Due UpdateDue() const override;

 private:
  void enter_();
  void step_();
  void show_(std::vector<engine::Ref<engine::GameObject>>& objects, int index, bool shown);
  void onlyCellDroppable_(int x, int y);
  void setPauseInteractable_(bool interactable);
  // The next state once the drop counter reaches `count`, hiding explanation `text` (-1: none).
  void afterDrop_(int count, int text, int next);

  engine::Ref<PN::Scene::SimpleSceneObjectController> panel;
  engine::Ref<MainFieldController> mainField;
  engine::Ref<KeepFieldController> keepField;
  engine::Ref<engine::CanvasGroup> pauseButton;
  int state = cStateIdle;
  int nextState = cStateIdle;
  int stateCounter = 0;
  float stateTimer = 0;  // seconds
};
