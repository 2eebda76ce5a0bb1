// The dustbin's slot: a block dropped on it travels into the bin and the
// player is asked whether to throw it away (and, where a throw plays an
// advert, told so). The game flow carries out the answer; the scene gives the
// slot the flow's three steps.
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

  // Where no advert plays: the question (text 1600, the number in place of its tag) and the
  // answers' captions, in the player's language.
  static constexpr std::string_view cQuestionId = "1600";
  static constexpr std::string_view cNumberTag = "#{number}";
  static constexpr std::string_view cThrowAwayId = "1601";
  static constexpr std::string_view cKeepItId = "1602";

  // The question for a block's number where a throw plays an advert: Japanese for "ja",
  // English for every other language, each saying that the advert will start.
  static std::string BuildQuestion(int number, std::string_view language);
  // The question this platform asks: BuildQuestion where adverts play, else text 1600.
  static std::string Question(int number);

  void Start() override;
  void OnDrop(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 private:
  void showOpen_(bool open);

  engine::Ref<engine::GameObject> dustbinImage;
  engine::Ref<engine::Text> questionText;
};
