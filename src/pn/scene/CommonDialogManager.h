// The one dialog every question and notice of the game goes through: a yes/no
// question, a notice with a close button, or a wait the player cannot close.
#pragma once

#include "pn/scene/CommonDialogBase.h"
#include "pn/scene/SingletonBehaviour.h"

namespace PN::Scene {

class CommonDialogManager : public SingletonBehaviour<CommonDialogManager, CommonDialogBase> {
 public:
  engine::Ref<engine::GameObject> loadingObj;  // the waiting indicator (scene setting)

  // Yes and no buttons; logs "EnterYesNoDialog".
  void EnterYesNoDialog();
  // A notice: the close button only (it runs NoButtonCallback()).
  void EnterNotationDialog();
  // A wait: no buttons, the waiting indicator; the caller closes it.
  void EnterLoadingDialog();
};

}  // namespace PN::Scene
