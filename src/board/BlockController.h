// One numbered block: shows its number, can be dragged from the stock or the
// keep slot, carries out the divisions the board asks of it, vanishes at 1
// and travels into the dustbin and back.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BlockController : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  enum EState {
    cState_Idle = 0,
    cState_Combo = 1,  // reserved; nothing requests it
    cState_Dividing = 2,
    cState_Disappear = 3,
    cState_GoToDustbin = 4,
    cState_DustbinIdle = 5,
    cState_BackFromDustbin = 6,
  };

  static constexpr float cDivideWaitSec = 0.9f;  // seconds in Dividing
  static constexpr float cRecolorDelaySec = 0.03f;

  // Shared drag state.
  static inline engine::Ref<BlockController> blockBeginDragged;
  static inline engine::Ref<BlockController> blockInDustbin;
  // Screen offset (pixels) between a finger and the block it drags, so the
  // block shows above the finger. The mouse keeps the block where it grabbed it.
  static constexpr engine::Vec3 sGrabPosOffset{0, 100, 0};
  // Frames of a drag without any touch; advanced by the stock's watchdog.
  static inline int draggingCheckCounter = 0;

  // Template settings.
  float moveDustbinSpeed = 8;  // per second
  engine::Template effectTemplate;

  int number = 1;
  std::vector<int> divideNumbers;

  int GetState() const { return currState; }
  bool IsBeingDivided() const { return currState == cState_Dividing; }
  void RequestDivide(int rdn);
  void RequestDisappear();
  void RequestDragable(bool enable) { requestDragable = enable; }
  bool IsDraggable() const { return isDragable; }
  void ChangeColorDividable(bool is_divisible);
  void SetNumberImidiately(int num);
  void GoToDustbin(engine::Vec3 dust_bin_pos);
  void BackFromDustbin(std::function<void()> callback);
  void BackToOrgPosition();
  engine::GameObject* StartParent() const { return startParent.Get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  // A frame for a state or draggability asked for, while it moves to or from
  // the dustbin; a division waits out cDivideWaitSec; at rest, nothing.
  engine::Due UpdateDue() const override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  static engine::Color colorDrag();
  static engine::Color colorDrop();
  static engine::Color colorDividable();

 private:
  void divide_();
  void updateDividing_();
  void updateGoToDustbin_();
  void updateBackFromDustbin_();
  void setInputBlocking_(bool on);
  void setFaceColor_(engine::Color c);
  void showShadow_(bool show);
  void returnToStart_();

  int currState = cState_Idle;
  int nextState = cState_Idle;
  int stateCounter = 0;
  float stateTimer = 0;
  bool isDragable = true;
  bool requestDragable = true;
  engine::Vec3 startPosition{};
  engine::Vec3 grabOffset_{};  // from the pointer to the dragged block, screen pixels
  engine::Ref<engine::GameObject> startParent;
  engine::Vec3 dustbinPos{};
  std::function<void()> backFromDustbinFinishCallback;

  engine::Ref<engine::Image> faceImage;
  engine::Ref<engine::Text> numberText;
  engine::Ref<engine::GameObject> shadow;
  engine::Ref<engine::GameObject> canvas;
  engine::Ref<engine::CanvasGroup> group;
};
