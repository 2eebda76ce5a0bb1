/*
 * Creates one canvas with two sliding windows, the ranking list and the name entry, and connects
 * each to its manager. The ranking manager comes from the caller and may be null, in which case
 * its window is left out; the name manager is created here on an object of its own. Labels, lists
 * and fields are stored in the managers, while buttons and key panels call back into them. The
 * ranking manager learns about the current game through three functions that ask the game flow
 * each time they are called.
 */
#include "scene/build/RankingBuilder.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "flow/GameSceneManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "ranking/InputNameSceneManager.h"
#include "ranking/RankElementController.h"
#include "ranking/RankingSceneManager.h"
#include "scene/keyboard/KeyPanel.h"
#include "scene/kit/BuilderKit.h"
#include "scene/kit/Theme.h"

namespace scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::Vec2;
namespace th = theme;

// Above the game (0), below the dialogs (10), so the loading and notice dialogs of the
// exchange show over the list.
constexpr int cRankingCanvasOrder = 5;
constexpr Vec2 cCardSize{980, 1800};
constexpr float cRowWidth = 860;
constexpr float cRowHeight = 92;
// With the widths used below, the columns span -420 to -260, -260 to 180 and 220 to 420, inside a
// row that reaches 430 to each side. Rank and name touch, so widening either makes them overlap.
constexpr float cRankX = -340, cNameX = -40, cScoreX = 320;  // column centres in a row
constexpr float cListTop = 600;                              // the viewport's top edge
// The list runs from 600 down to -700, which leaves 40 above the close button, whose top is at
// -740. Change the height together with that button.
constexpr float cListHeight = 1300;

// Makes one cell, centred vertically in its row. The header and the row template both use it with
// the same centres and widths, which keeps the titles over their values. Wrapping is off so that a
// long name can't break onto a second line.
Text* column(const std::string& name, GameObject* row, float x, float width, std::string text,
             float size, Color ink, Text::Align align, kit::Weight weight = kit::Weight::Regular) {
  Text* t = kit::Label(name, row, {x, 0}, {width, cRowHeight - 12}, std::move(text), size, ink,
                       weight, align);
  t->wrap = false;
  return t;
}

// Describes a row as a function that fills the root it is given and points the row's controller at
// the labels inside that same root. The texts start empty.
engine::Template rowTemplate() {
  return engine::Template("RankElement", [](GameObject* root) {
    root->AddComponent<engine::RectTransform>(Vec2{cRowWidth, cRowHeight});
    // The row's lower edge is at -46, so a centre of -45 with a height of 2 puts the line on the
    // row's last two units.
    GameObject* line =
        kit::Node("Line", root->transform(), {0, -cRowHeight / 2 + 1}, {cRowWidth, 2});
    // The line is decoration and must not catch the pointer.
    kit::Fill(line, th::cPanel, 0)->raycastTarget = false;
    auto* row = root->AddComponent<RankElementController>();
    row->rankText = column("RankText", root, cRankX, 160, "", 46, th::cInkSoft, Text::Align::Left);
    row->nameText = column("NameText", root, cNameX, 440, "", 46, th::cInk, Text::Align::Left);
    row->scoreText = column("ScoreText", root, cScoreX, 200, "", 46, th::cInk, Text::Align::Right,
                            kit::Weight::Bold);
  });
}

// Builds the list window and stores in the manager everything it works with: the slide, the mode
// and note labels, the layout that takes the rows, the row template and the empty-list message.
void buildRankingPanel(engine::Transform* canvas, RankingSceneManager* ranking) {
  kit::WindowPanel p = kit::BuildWindowPanel("RankingPanel", canvas, cCardSize);
  ranking->sceneObj = p.slide;
  engine::Transform* card = p.window->transform();

  kit::Label("RankingTitle", card, {0, 820}, {880, 90}, "$$2000", 66, th::cInk, kit::Weight::Bold);
  ranking->modeText = kit::Label("RankingModeText", card, {0, 745}, {880, 56}, "", 40, th::cAccent,
                                 kit::Weight::Bold);
  ranking->noteText = kit::Label("RankingNote", card, {0, 690}, {880, 50}, "", 34, th::cInkSoft);

  // The header is 56 high and centred at 630, so it ends at 602, just above the viewport's top at
  // 600. It has the row's width and centre, which the shared column positions rely on.
  GameObject* header = kit::Node("RankingHeader", card, {0, cListTop + 30}, {cRowWidth, 56});
  column("RankHeader", header, cRankX, 160, "$$2001", 34, th::cInkSoft, Text::Align::Left);
  column("NameHeader", header, cNameX, 440, "$$2002", 34, th::cInkSoft, Text::Align::Left);
  column("ScoreHeader", header, cScoreX, 200, "$$2003", 34, th::cInkSoft, Text::Align::Right);

  // The list: a clipped viewport whose content stacks the rows and fits their height.
  GameObject* scroll = kit::Node("RankingScroll", card, {0, cListTop - cListHeight / 2},
                                 {cRowWidth + 40, cListHeight});
  kit::Fill(scroll, th::cBackground, 0);
  GameObject* viewport =
      kit::Node("RankingViewport", scroll->transform(), {0, 0}, {cRowWidth + 40, cListHeight});
  viewport->AddComponent<engine::RectMask>();
  // The starting height is provisional, because the layout fits it to the rows.
  GameObject* content =
      kit::Node("RankingList", viewport->transform(), {0, 0}, {cRowWidth, cListHeight});
  auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
  layout->childAlignment = engine::VerticalLayoutGroup::Alignment::UpperCenter;
  layout->fitHeightToContent = true;
  auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
  scrollRect->viewport = viewport->GetComponent<engine::RectTransform>();
  scrollRect->content = content->GetComponent<engine::RectTransform>();
  ranking->elementRoot = layout;
  ranking->rankElementPrehab = rowTemplate();
  // The message hangs in the viewport rather than in the content, so the layout doesn't stack it
  // as a row and it doesn't scroll. Its centre is 120 below the viewport's top.
  GameObject* empty =
      kit::Label("RankingEmptyText", viewport->transform(), {0, cListHeight / 2 - 120},
                 {cRowWidth, 80}, "$$2007", 42, th::cInkSoft)
          ->gameObject();
  ranking->emptyObj = empty;

  // The button is created with an empty action; the real one is attached on the next line, with
  // the manager as its target.
  engine::Button* close = kit::TextButton("RankingCloseButton", card, {0, -800}, {420, 120},
                                          "$$1002", 48, th::cAccent, th::cInk, [] {});
  kit::OnClick(close, ranking, [](RankingSceneManager& r) { r.Exit(); });
  // The key panel leads to the same Exit as the close button. The Ref is tested first because the
  // callback may outlive the manager.
  engine::Ref<RankingSceneManager> ref(ranking);
  AddKeyPanel(p.root, [ref] {
    if (ref) ref->Exit();
  });
}

// Builds the name window in the same pattern: the manager gets the slide, the field, the refusal
// label and the confirm button, and the buttons call Confirm or Exit on it.
void buildNamePanel(engine::Transform* canvas, InputNameSceneManager* input) {
  kit::WindowPanel p = kit::BuildWindowPanel("InputNamePanel", canvas, {900, 760});
  input->sceneObj = p.slide;
  engine::Transform* card = p.window->transform();
  kit::Label("InputNameTitle", card, {0, 280}, {800, 90}, "$$2200", 60, th::cInk,
             kit::Weight::Bold);
  kit::Label("InputNameNote", card, {0, 170}, {800, 110}, "$$2201", 40, th::cInkSoft);

  GameObject* fieldNode = kit::Node("NameField", card, {0, 20}, {760, 120});
  kit::Fill(fieldNode, th::cPanel, 28);
  auto* field = fieldNode->AddComponent<engine::InputField>();
  // Both from the left edge, as a desktop's fields are: the caret of an empty field then
  // stands before the placeholder, not in the middle of it.
  field->textComponent = kit::Label("NameFieldText", fieldNode->transform(), {0, 0}, {700, 100}, "",
                                    54, th::cInk, kit::Weight::Regular, Text::Align::Left);
  // A name stays on one line, however long it gets.
  field->textComponent->wrap = false;
  field->placeholder =
      kit::Label("NameFieldPlaceholder", fieldNode->transform(), {0, 0}, {700, 100}, "$$2202", 54,
                 th::cInkSoft, kit::Weight::Regular, Text::Align::Left);
  input->inputField = field;
  Text* refused = kit::Label("NameRefusedText", card, {0, -85}, {800, 80}, "", 32, th::cWarning);
  // Hidden from the start; the manager holds the label so that it can show it when a name is
  // refused.
  refused->gameObject()->SetActive(false);
  input->refusedText = refused;

  engine::Button* confirm = kit::TextButton("NameConfirmButton", card, {170, -220}, {340, 120},
                                            "$$2203", 48, th::cAccent, th::cInk, [] {});
  kit::OnClick(confirm, input, [](InputNameSceneManager& i) { i.Confirm(); });
  confirm->defaultFocus = true;
  input->confirmButton = confirm;
  engine::Button* close = kit::TextButton("NameCloseButton", card, {-170, -220}, {340, 120},
                                          "$$1002", 48, th::cPanel, th::cInk, [] {});
  kit::OnClick(close, input, [](InputNameSceneManager& i) { i.Exit(); });
  engine::Ref<InputNameSceneManager> ref(input);
  AddKeyPanel(p.root, [ref] {
    if (ref) ref->Exit();
  });
}

}  // namespace

// Call this once per scene, since each call creates another name manager and another canvas.
void BuildRankingScreens(RankingSceneManager* ranking) {
  if (ranking) {
    // The flow is looked up inside the functions, not captured, so it need not exist yet when the
    // screens are built. Without it the answers are no time limit, week 0 and the default span.
    ranking->isTimeLimit = [] {
      auto* flow = GameSceneManager::InstanceOrNull();
      return flow && flow->IsTimeLimit();
    };
    ranking->weekId = [] {
      auto* flow = GameSceneManager::InstanceOrNull();
      return flow ? flow->CalcWeekId() : 0;
    };
    ranking->receiveSpan = [] {
      auto* flow = GameSceneManager::InstanceOrNull();
      return flow ? flow->RecieveRankingSpan : RankingSceneManager::cDefaultReceiveSpan;
    };
  }
  GameObject* inputObject = engine::CreateGameObject("InputNameSceneManager");
  auto* input = inputObject->AddComponent<InputNameSceneManager>();

  GameObject* root = engine::CreateGameObject("RankingCanvas");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = cRankingCanvasOrder;
  canvas->matchWidthOrHeight = 1.0f;
  canvas->contentSize = {th::cContentWidth, th::cContentHeight};
  // Just this window depends on the ranking manager; the name window is built either way.
  if (ranking) buildRankingPanel(root->transform(), ranking);
  buildNamePanel(root->transform(), input);
}

// The manager is looked up at the moment of the press, so the button may be built before the
// ranking screens. If there is no manager then, the press does nothing.
engine::Button* BuildRankingButton(const std::string& name, engine::Transform* parent, Vec2 pos,
                                   Vec2 size, float font_size, Color fill, Color ink) {
  return kit::TextButton(name, parent, pos, size, "$$1106", font_size, fill, ink, [] {
    if (auto* ranking = RankingSceneManager::Instance()) ranking->Enter();
  });
}

}  // namespace scene
