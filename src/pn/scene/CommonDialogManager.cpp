/*
 * Each form sets all four optional parts before the panel slides in, because the forms share these
 * objects and would otherwise inherit the visibility left by the previous one.
 */
#include "pn/scene/CommonDialogManager.h"

#include "engine/log/Log.h"

namespace PN::Scene {

void CommonDialogManager::EnterYesNoDialog() {
  engine::Log::Info("EnterYesNoDialog");
  show_(yesButton, true);
  show_(noButton, true);
  show_(loadingObj, false);
  show_(xButton, false);
  open_();
}

void CommonDialogManager::EnterNotationDialog() {
  show_(yesButton, false);
  show_(noButton, false);
  show_(loadingObj, false);
  show_(xButton, true);
  open_();
}

void CommonDialogManager::EnterLoadingDialog() {
  show_(yesButton, false);
  show_(noButton, false);
  show_(xButton, false);
  show_(loadingObj, true);
  open_();
}

}  // namespace PN::Scene
