// What the game's two dialogs share: a slide-in panel with a message, yes and
// no buttons and a close button, the actions those buttons run, the sound of
// opening and closing, and the exit action run once when a close has
// finished. A dialog decides nothing: its caller sets the message and the
// actions, opens it in one of its forms and closes it itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace PN::Scene {

class SlideInSceneObjController;

class CommonDialogBase : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Scene settings.
  engine::Ref<SlideInSceneObjController> sceneObj;  // the dialog's panel
  engine::Ref<engine::Text> text;                   // the message
  std::string seName;  // sound when the dialog opens and closes; empty for none
  engine::Ref<engine::GameObject> yesButton;
  engine::Ref<engine::GameObject> noButton;
  engine::Ref<engine::GameObject> xButton;  // the close button of a notice
  // The yes and no buttons' captions, and the text ids they show unless a dialog names others.
  engine::Ref<engine::Text> yesLabel;
  engine::Ref<engine::Text> noLabel;
  std::string yesCaptionId = "1000";
  std::string noCaptionId = "1001";

  // The message and both button actions (either may be empty); the buttons take their own
  // captions again.
  void SetDialog(std::string message, Action yes_button_action, Action no_button_action);
  // The yes and no buttons' captions for the dialog set last, as text ids ("1601").
  void SetAnswerCaptions(std::string_view yes_id, std::string_view no_id);
  void ExitDialog() { ExitDialog(true); }
  // Requests the sound, slides the panel out and, once it is fully hidden,
  // runs the exit action. Closing again before that requests the sound and
  // the slide-out again; every exit action set runs exactly once.
  void ExitDialog(bool is_enable_se);
  // What to run once after the next completed close.
  void SetExitCompleteCallback(Action complete_callback);
  // The yes button: runs its action; does not close the dialog.
  void YesButtonCallback();
  // The no and close buttons: run the no action, or close when there is none.
  void NoButtonCallback();

  bool HasYesAction() const { return static_cast<bool>(yesButtonCallback); }
  bool HasNoAction() const { return static_cast<bool>(noButtonCallback); }
  std::string Message() const;

  void Start() override;
  void Update() override;
  // Only a reopening asked for by an exit action needs a frame.
  engine::Due UpdateDue() const override;

 protected:
  // Plays the sound and slides the panel in.
  void open_();
  void playSe_();
  static void show_(const engine::Ref<engine::GameObject>& object, bool shown);
  // Runs between the closing sound and the slide-out.
  virtual void onExit_() {}

  Action yesButtonCallback;
  Action noButtonCallback;
  Action exitCompleteCallback;

 private:
  void closeFinished_();
  static void caption_(const engine::Ref<engine::Text>& label, std::string_view id);

  // Exit actions of closes requested and not yet finished, in order.
  std::vector<Action> pendingExits_;
  bool openedSinceExit_ = false;  // a dialog was opened after the last close was asked
  bool inExitActions_ = false;
  bool reopen_ = false;      // an exit action opened the dialog again
  bool ownCaptions_ = true;  // the buttons show yesCaptionId and noCaptionId
};

}  // namespace PN::Scene
