/*
 * Runs the scripted tutorial as a state machine: four guided drops with explanation texts between
 * them, then a closing explanation. StartIntroduction only requests the first drop; each Update
 * then steps the state clock, runs enter_ on a state's first frame and step_ on every frame. Drop
 * states end on MFSlotController's running drop count and explanation states on the state timer.
 * Along the way it limits which board cell takes a block and locks the keep field and the pause
 * button, and the last state undoes the locks and marks the tutorial finished.
 */
#include "flow/IntrodcutionManager.h"

#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/GameSceneManager.h"
#include "pn/scene/SimpleSceneObjectController.h"
#include "pn/scene/StateClock.h"

void IntrodcutionManager::Awake() {
  SingletonBehaviour::Awake();
  // With both equal and idle, UpdateDue answers Never, so the tutorial sleeps until
  // StartIntroduction changes nextState.
  state = nextState = cStateIdle;
}

void IntrodcutionManager::Start() {
  panel = GetComponent<PN::Scene::SimpleSceneObjectController>();
  // Hints and texts start hidden too, because enter_ and step_ switch them one by one and assume
  // nothing else is showing.
  if (panel) panel->Init(false, false);
  for (auto& hint : introObjs)
    if (hint) hint->SetActive(false);
  for (auto& text : explainTexts)
    if (text) text->SetActive(false);
  if (engine::GameObject* o = engine::Find("MainField"))
    mainField = o->GetComponent<MainFieldController>();
  if (engine::GameObject* o = engine::Find("KeepField"))
    keepField = o->GetComponent<KeepFieldController>();
  if (engine::GameObject* o = engine::Find("PauseButtonRoot"))
    pauseButton = o->GetComponent<engine::CanvasGroup>();
}

void IntrodcutionManager::StartIntroduction() {
  engine::Log::Info("StartIntroduction");
  nextState = cStateDrop1;
}

// An index outside the list or an empty reference is ignored, so callers may pass -1 for "no
// object", as the first drop does.
void IntrodcutionManager::show_(std::vector<engine::Ref<engine::GameObject>>& objects, int index,
                                bool shown) {
  if (index >= 0 && index < static_cast<int>(objects.size()) && objects[index])
    objects[index]->SetActive(shown);
}

// Order matters: the whole field is closed first, then the one cell is opened. Reversed, the
// closing call would shut that cell as well.
void IntrodcutionManager::onlyCellDroppable_(int x, int y) {
  if (!mainField) return;
  mainField->SetDroppable(false);
  mainField->SetDroppableXY(true, x, y);
}

void IntrodcutionManager::setPauseInteractable_(bool interactable) {
  if (pauseButton) pauseButton->interactable = interactable;
}

// The count is a total across the tutorial, not per step. For the second drop (count 2), totals 0
// and 1 return early; at 2 the text is hidden and the next state requested.
void IntrodcutionManager::afterDrop_(int count, int text, int next) {
  if (MFSlotController::GetDropCounter() < count) return;
  show_(explainTexts, text, false);
  nextState = next;
}

engine::Due IntrodcutionManager::UpdateDue() const {
  using engine::Due;
  // A requested state must be entered without delay; this also carries the one-frame complement
  // states onward.
  if (nextState != state) return Due::Now();
  // These thresholds must match the counts step_ passes to afterDrop_; a higher one here would
  // leave a finished drop unnoticed.
  const auto dropped = [](int count) {
    return MFSlotController::GetDropCounter() >= count ? Due::Now() : Due::Never();
  };
  switch (state) {
    case cStateDrop1:
      return dropped(1);
    case cStateDrop2:
      return dropped(2);
    case cStateDrop3:
      return dropped(3);
    case cStateDrop4:
      return dropped(4);
    case cStateDivideWait1:
      return Due::After(cDivideWait1Sec - stateTimer);
    case cStateDivideWait2:
      return Due::After(cDivideWait2Sec - stateTimer);
    case cStateDivideWait3:
    case cStateExplanationKeep:
    case cStateExplanationEnd:
      return Due::After(cExplanationSec - stateTimer);
    default:
      return Due::Never();
  }
}

void IntrodcutionManager::Update() {
  PN::Scene::StateClock::Step(state, nextState, stateCounter, stateTimer,
                              engine::Time::DeltaTime());
  if (stateCounter == 0) enter_();
  step_();
}

// The first frame of each state.
void IntrodcutionManager::enter_() {
  switch (state) {
    case cStateDrop1:
      show_(introObjs, 0, true);
      if (panel) panel->SetEnable(true, true);
      onlyCellDroppable_(1, 1);
      if (keepField) keepField->RequestSlotDragable(false);
      setPauseInteractable_(false);
      break;
    // Lasts a single frame: the text it shows stays up through the following drop state, whose
    // afterDrop_ hides it.
    case cStateExplanationComplement0:
      show_(explainTexts, explainTextsComplement0, true);
      nextState = cStateDrop2;
      break;
    case cStateDrop2:
      show_(introObjs, 0, false);
      show_(introObjs, 1, true);
      onlyCellDroppable_(1, 2);
      break;
    case cStateDivideWait1:
      // The board ignores pointer input during the wait; the third drop's entry turns it back on.
      if (mainField) mainField->SetBlocksRaycast(false);
      show_(explainTexts, 0, true);
      if (panel) panel->FadeOut();
      break;
    case cStateExplanationComplement1:
      show_(explainTexts, explainTextsComplement1, true);
      nextState = cStateDrop3;
      break;
    case cStateDrop3:
      if (panel) panel->FadeIn();
      show_(introObjs, 1, false);
      show_(introObjs, 2, true);
      if (mainField) mainField->SetBlocksRaycast(true);
      onlyCellDroppable_(1, 2);
      break;
    case cStateExplanationComplement2:
      show_(explainTexts, explainTextsComplement2, true);
      nextState = cStateDrop4;
      break;
    case cStateDrop4:
      if (panel) panel->FadeIn();
      show_(introObjs, 2, false);
      show_(introObjs, 3, true);
      onlyCellDroppable_(1, 0);
      break;
    case cStateDivideWait2:
      // This time input stays off through the remaining explanations, until the finish state
      // restores it.
      if (mainField) mainField->SetBlocksRaycast(false);
      show_(explainTexts, 0, false);
      show_(explainTexts, 1, true);
      if (panel) panel->FadeOut();
      break;
    case cStateDivideWait3:
      show_(explainTexts, 2, true);
      break;
    case cStateExplanationKeep:
      show_(explainTexts, 1, false);
      show_(explainTexts, 2, false);
      show_(explainTexts, 3, true);
      // Lifts the lock set at the first drop, just as the keep field is being explained.
      if (keepField) keepField->RequestSlotDragable(true);
      break;
    case cStateExplanationEnd:
      show_(explainTexts, 3, false);
      show_(explainTexts, 4, true);
      show_(explainTexts, explainTextsEnd, true);
      break;
    case cStateFinish:
      show_(explainTexts, 4, false);
      show_(explainTexts, explainTextsEnd, false);
      if (mainField) mainField->SetBlocksRaycast(true);
      nextState = cStateIdle;
      setPauseInteractable_(true);
      if (auto* flow = GameSceneManager::Instance()) flow->SetIsTutorialFinished(true);
      // Switched off here, the tutorial stays in its last state.
      gameObject()->SetActive(false);
      break;
    default:
      break;
  }
}

// Every frame of each state, the first included.
void IntrodcutionManager::step_() {
  switch (state) {
    case cStateDrop1:
      afterDrop_(1, -1, cStateExplanationComplement0);
      break;
    case cStateDrop2:
      afterDrop_(2, explainTextsComplement0, cStateDivideWait1);
      break;
    case cStateDivideWait1:
      if (stateTimer > cDivideWait1Sec) {
        show_(explainTexts, 0, false);
        nextState = cStateExplanationComplement1;
      }
      break;
    case cStateDrop3:
      afterDrop_(3, explainTextsComplement1, cStateExplanationComplement2);
      break;
    case cStateDrop4:
      afterDrop_(4, explainTextsComplement2, cStateDivideWait2);
      break;
    case cStateDivideWait2:
      if (stateTimer > cDivideWait2Sec) nextState = cStateDivideWait3;
      break;
    case cStateDivideWait3:
      // Advances by number, so the order of the state constants decides what follows; inserting or
      // renumbering one changes the path here and in the case below.
      if (stateTimer > cChainExplanationSec) nextState = state + 1;
      break;
    case cStateExplanationKeep:
    case cStateExplanationEnd:
      if (stateTimer > cExplanationSec) nextState = state + 1;
      break;
    default:
      break;
  }
}
