// A full-screen layer that only fades in or out, optionally taking input from
// (fade-in) or giving input back to (fade-out) a layer behind it; the game
// and result layers and the tutorial pages use it. Fades start at the call
// and report their end once through the completion callback.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace PN::Scene {

class SimpleSceneObjectController : public engine::Component {
 public:
  using CompleteCallback = std::function<void()>;

  enum : int { eStateIdle = 0, eStateFadeOut = 1, eStateFadeIn = 2 };

  float alphaSpeed = 5.0f;  // opacity change per second (scene setting)

  // Takes the parent's size at local (0, 0, 0), then sets input and opacity;
  // the state and the callback are left as they are.
  void Init(bool is_enable, bool is_visible);
  void SetEnable(bool is_enable, bool is_visible);
  // Interactable and blocks input both is_enable.
  void SetInteractableAndBlock(bool is_enable);
  // Opacity 1 or 0.
  void SetVisible(bool is_visible);
  bool IsStateIdle() const { return state == eStateIdle; }
  int State() const { return state; }

  // Fades in; `behind_ctrl` loses input now and is hidden once this layer is opaque.
  SimpleSceneObjectController& FadeIn(SimpleSceneObjectController* behind_ctrl = nullptr);
  // Fades out; `behind_ctrl` shows now and takes input once this layer is transparent.
  SimpleSceneObjectController& FadeOut(SimpleSceneObjectController* behind_ctrl = nullptr);
  SimpleSceneObjectController& OnComplete(CompleteCallback callback);

  engine::CanvasGroup* Group() const { return group_.Get(); }

  void Awake() override;
  void Update() override;
  // Only a fade needs frames.
  engine::Due UpdateDue() const override;

 private:
  void complete_();

  engine::Ref<engine::CanvasGroup> group_;
  int state = eStateIdle;
  engine::Ref<SimpleSceneObjectController> reserveDisappearCtrl;
  engine::Ref<SimpleSceneObjectController> reserveAppearCtrl;
  CompleteCallback completeCallback;
};

}  // namespace PN::Scene
