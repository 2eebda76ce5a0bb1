// The dustbin's slot: a block dropped on it travels into the bin and the
// player is asked whether to throw it away. The game flow carries out the
// answer; the scene gives the slot the flow's three steps.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "board/SlotController.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class DFSlotController : public SlotController {
 public:
  // Scene settings: the bin's picture when open and when closed (shown one at a time).
  engine::Ref<engine::GameObject> openSprite;
  engine::Ref<engine::GameObject> closeSprite;
  // The game flow's part (set by the scene): opening its dustbin menu, and the answers.
  std::function<void()> goToDustbinMenu;
  std::function<void()> acceptThrowAway;
  std::function<void()> backToTheGameFromDustbinMenu;

  // The question for a block's number: Japanese for "ja", English for every other language.
  static std::string BuildQuestion(int number, std::string_view language);

  void Start() override;
  void OnDrop(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 private:
  void showOpen_(bool open);

  engine::Ref<engine::GameObject> dustbinImage;
  engine::Ref<engine::Text> questionText;
};
