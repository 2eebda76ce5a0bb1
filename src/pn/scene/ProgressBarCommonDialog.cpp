/*
 * Runs a yes/no question against an emptying bar. Each slide is started with a copy of the no
 * callback, so that callback must be set before EnterYesNoDialog, ResetBar or ContinueBar is
 * called.
 */
#include "pn/scene/ProgressBarCommonDialog.h"

#include "engine/log/Log.h"
#include "pn/scene/ProgressBar.h"

namespace PN::Scene {

void ProgressBarCommonDialog::startBar_() {
  if (!bar) return;
  bar->SetBarSizeByRate(1);
  bar->SlideTo(0, noButtonCallback);
}

void ProgressBarCommonDialog::EnterYesNoDialog() {
  engine::Log::Info("EnterYesNoDialog");
  show_(yesButton, true);
  show_(noButton, true);
  show_(xButton, false);
  startBar_();
  open_();
}

void ProgressBarCommonDialog::StopBar() {
  if (bar) bar->StopSlide();
}

void ProgressBarCommonDialog::ResetBar() {
  // SlideTo leaves a running slide alone, so without this stop the old one would go on moving the
  // bar and still run its action.
  StopBar();
  startBar_();
}

bool ProgressBarCommonDialog::IsBarRunning() const { return bar && bar->IsSliding(); }

void ProgressBarCommonDialog::ContinueBar() {
  if (bar && !bar->IsSliding()) bar->SlideTo(0, noButtonCallback);
}

void ProgressBarCommonDialog::onExit_() {
  yesButtonCallback = nullptr;
  noButtonCallback = nullptr;
  // Clearing the members doesn't reach the action a running slide already holds; only stopping the
  // slide keeps it from running.
  StopBar();
}

}  // namespace PN::Scene
