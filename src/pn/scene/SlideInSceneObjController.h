// A panel whose content slides between a hidden and a shown position while
// the panel fades in or out; the common panel of the game's screens and
// dialogs. Slides are requests taken at the panel's next frame update, and
// each reports its end once through the completion callback.
#pragma once

#include <functional>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace engine

namespace PN::Scene {

class SlideInSceneObjController : public engine::Component {
 public:
  using CompleteCallback = std::function<void()>;

  enum : int { eStateIdle = 0, eStateSlideIn = 1, eStateSlideOut = 2 };
  static constexpr int cStateIdle = 0;
  // A slide has arrived once the squared distance before a step is at most this.
  static constexpr float cArriveSqrDistance = 5.0f;

  // Scene settings.
  engine::Ref<engine::GameObject> slideInObj;  // the content that moves (a child of the panel)
  engine::Vec3 slideInPos{};                   // the content's local position when shown
  engine::Vec3 slideOutPos{};                  // ... and when hidden
  float slideInSpeed = 10.0f;                  // approach rate per second
  float alphaSpeed = 5.0f;                     // opacity change per second

  // Fills the parent, puts the content at its hidden position, forgets the
  // callback and any request, then SetEnable(is_enable, is_visible).
  void Init(bool is_enable, bool is_visible);
  // Interactable and blocks input both is_enable; opacity 1 or 0.
  void SetEnable(bool is_enable, bool is_visible);

  SlideInSceneObjController& SlideIn();
  SlideInSceneObjController& SlideOut();
  // As SlideIn()/SlideOut(), with the opacity and position set at once; the
  // slide still completes (and calls back) at the next frame update.
  SlideInSceneObjController& SlideInImmediately();
  SlideInSceneObjController& SlideOutImmediately();
  // Replaces the callback of the current or next slide.
  SlideInSceneObjController& OnComplete(CompleteCallback callback);

  // Reads the current state, not a request still waiting for the next update.
  bool IsStateIdle() const { return state == eStateIdle; }
  bool IsFinishSlideIn() const { return isFinishSlideIn; }
  bool IsFinishSlideOut() const { return isFinishSlideOut; }
  int State() const { return state; }
  engine::CanvasGroup* Group() const { return group_.Get(); }

  void Awake() override;
  void Update() override;
  // Only a slide (or a change of state asked for) needs frames; a class whose
  // doUpdateIdle does something says so here too.
  engine::Due UpdateDue() const override;

 protected:
  void changeState(int next_state) { nextState = next_state; }
  // Runs once per frame while idle.
  virtual void doUpdateIdle() {}

 private:
  void request_(int next_state);
  engine::Transform* content_() const;
  void complete_();

  engine::Ref<engine::CanvasGroup> group_;
  int state = eStateIdle;
  int nextState = eStateIdle;
  int stateCounter = 0;
  float stateTimer = 0;  // seconds
  bool isFinishSlideIn = false;
  bool isFinishSlideOut = false;
  CompleteCallback completeCallback;
};

}  // namespace PN::Scene
