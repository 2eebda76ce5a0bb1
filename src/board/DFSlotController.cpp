/*
 * Takes a dragged block into the bin and puts the yes/no question to the player. Hovering and
 * dropping both rely on BlockController::blockBeginDragged, so the drop has to arrive before the
 * block's OnEndDrag clears it. OnDrop starts the block's travel and marks it as blockInDustbin,
 * then hands the question and the flow's two answers to the common dialog.
 */
#include "board/DFSlotController.h"

#include "board/BlockController.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "pn/scene/CommonDialogManager.h"
#include "pn/translate/Config.h"
#include "pn/translate/TranslateManager.h"

std::string DFSlotController::BuildQuestion(int number, std::string_view language) {
  const std::string n = "\"" + std::to_string(number) + "\"";
  if (language == "ja") return n + "を捨てますか?\n(動画広告が始まります。)";
  return "Will you throw away " + n + "?\n(Movie ads will start.)";
}

std::string DFSlotController::Question(int number) {
  if (engine::Platform::Current().PlaysAdverts())
    return BuildQuestion(number, PN::Scene::Config::Language());
  std::string question = PN::Translate::TranslateManager::Instance().GetText(cQuestionId);
  const std::string n = std::to_string(number);
  // The search resumes behind the inserted digits: for 12, a tag at position 5 is replaced and the
  // search goes on at 7. A text without the tag stays as it is.
  for (std::size_t at = question.find(cNumberTag); at != std::string::npos;
       at = question.find(cNumberTag, at + n.size()))
    question.replace(at, cNumberTag.size(), n);
  return question;
}

void DFSlotController::Start() {
  if (engine::Transform* image = transform()->Find("DustbinImage"))
    dustbinImage = image->gameObject();
  if (engine::GameObject* o = engine::Find("DustBinQuestionText"))
    questionText = o->GetComponent<engine::Text>();
  showOpen_(false);
}

void DFSlotController::showOpen_(bool open) {
  if (openSprite) openSprite->SetActive(open);
  if (closeSprite) closeSprite->SetActive(!open);
}

void DFSlotController::OnPointerEnter(engine::PointerEventData&) {
  // The bin opens only for a block being dragged, and only while the slot is free.
  if (block() || !BlockController::blockBeginDragged) return;
  SetHoverColor();
  showOpen_(true);
}

void DFSlotController::OnPointerExit(engine::PointerEventData&) {
  // Done without conditions, as the drag may have ended since the pointer entered.
  SetColorNormal();
  showOpen_(false);
}

void DFSlotController::OnDrop(engine::PointerEventData&) {
  BlockController* dragged = BlockController::blockBeginDragged.Get();
  if (block() || !dragged) return;
  if (goToDustbinMenu) goToDustbinMenu();
  const engine::Transform* origin = dustbinImage ? dustbinImage->transform() : transform();
  dragged->GoToDustbin(origin->position());
  // Tells the block's OnEndDrag to leave it alone; otherwise it would count as dropped nowhere and
  // return to its start.
  BlockController::blockInDustbin = dragged;
  const std::string question = Question(dragged->number);
  if (questionText) questionText->text = question;
  if (auto* dialog = PN::Scene::CommonDialogManager::Instance()) {
    dialog->SetDialog(question, acceptThrowAway, backToTheGameFromDustbinMenu);
    if (!engine::Platform::Current().PlaysAdverts())
      dialog->SetAnswerCaptions(cThrowAwayId, cKeepItId);
    dialog->EnterYesNoDialog();
  }
}
