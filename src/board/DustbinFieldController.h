// The dustbin panel of a normal game: slides in from the side once enough
// blocks have been placed on the board since the game began or since the last
// throw (and, on a platform where a throw plays an advert, while the network
// is reachable), takes one dropped block while it is fully in, and slides out
// again.
#pragma once

#include <string_view>

#include "engine/ui/CanvasGroup.h"
#include "pn/scene/SingletonBehaviour.h"

class DustbinFieldController : public PN::Scene::SingletonBehaviour<DustbinFieldController> {
 public:
  enum : int { cStateIdle = 0, cStateAppear = 1, cStateDisappear = 2 };

  static constexpr int cFirstNextDustbinEnableCount = 30;  // threshold at the start of a game
  static constexpr int cNextDustbinAmount = 50;            // placements needed after each throw
  static constexpr float cMaxAppearFrameSec = 0.03333f;    // frame time cap of the slide in

  // Scene settings: slide rate per second, and the panel's local x when shown and hidden.
  float slideInSpeed = 8;
  float appearX = 240;
  float disappearX = 500;

  // The drop counter has reached the threshold and, where the platform plays adverts, some
  // connection exists.
  bool IsAppearable() const;
  // Enough blocks placed for it to appear (where adverts play, it also needs a network).
  bool HasEnoughDrops() const;
  void Appear() { nextState = cStateAppear; }
  void Disappear();
  void ChangeToNextDustbinCount();
  // Hidden at once, threshold back to 30 (a new game).
  void ResetParams();

  int NextDustbinEnableCount() const { return nextDustbinEnableCount; }
  void SetNextDustbinEnableCount(int count) { nextDustbinEnableCount = count; }
  // Fully shown and taking drops.
  bool isAppearing() const { return isAppearing_; }
  int State() const { return state; }
  // "shown" (taking drops), "appearing" (sliding in) or "hidden" (out, or sliding out).
  std::string_view Visibility() const;

  void Awake() override;
  void Update() override;
  // Frames while it slides.
  engine::Due UpdateDue() const override;

 private:
  // Moves the panel's x toward `target` by the share `rate`; true once it is there.
  bool slideStep_(float target, float rate);
  void setInputBlocking_(bool on);

  int nextDustbinEnableCount = cFirstNextDustbinEnableCount;
  bool isAppearing_ = false;
  int state = cStateIdle;
  int nextState = cStateIdle;
  int stateCounter = 0;
  float stateTimer = 0;  // seconds
  engine::Ref<engine::CanvasGroup> group;
};
