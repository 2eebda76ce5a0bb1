// The timed question: a yes/no dialog whose bar empties while the player
// decides; when it is empty the no action runs as if no had been pressed.
// Closing clears both actions and stops the bar.
#pragma once

#include "pn/scene/CommonDialogBase.h"
#include "pn/scene/SingletonBehaviour.h"

namespace PN::Scene {

class ProgressBar;

class ProgressBarCommonDialog
    : public SingletonBehaviour<ProgressBarCommonDialog, CommonDialogBase> {
 public:
  engine::Ref<ProgressBar> bar;  // scene setting

  // Yes and no buttons, a full bar sliding to empty with the no action as set
  // now as its end; logs "EnterYesNoDialog".
  void EnterYesNoDialog();
  // Freezes the bar where it is.
  void StopBar();
  // A full bar again, emptying anew toward the current no action.
  void ResetBar();
  // Whether the bar is emptying now.
  bool IsBarRunning() const;
  // A bar frozen by StopBar() goes on emptying from where it stands, toward the
  // current no action, over a whole slide's duration.
  void ContinueBar();

 protected:
  void onExit_() override;

 private:
  void startBar_();
};

}  // namespace PN::Scene
