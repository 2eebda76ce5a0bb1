/*
 * Lays out the demo canvas from top to bottom: header, drag panel, button panel, name field and
 * language lines. BuildDemoScene creates the canvas and background, calls one build function per
 * section, and keeps the block, the label and the input field that three of them return. Those go
 * to DemoDriverHooks at the end, so the scripted driver can find and report them. Sibling order
 * decides what draws on top, so the order of creation matters throughout.
 */
#include "scene/demo/DemoSceneBuilder.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/demo/DemoBlock.h"
#include "scene/demo/DemoDriverHooks.h"
#include "scene/demo/DemoSlot.h"
#include "scene/kit/BuilderKit.h"
#include "scene/kit/Theme.h"

namespace scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;
using kit::Label;
using kit::Node;
using kit::Weight;

// The look, in one place. Sizes and positions are canvas units (1080 x 1920,
// origin at the centre, y up).
const Color cBackground = Color::FromBytes(0xF4, 0xF1, 0xEA);
const Color cPanel = Color::White();
// The fourth byte is the alpha: 0x1C is 28 of 255, about 11 percent, which keeps the shadow faint.
const Color cShadow = Color::FromBytes(0x3A, 0x34, 0x2C, 0x1C);
const Color cInk = Color::FromBytes(0x2D, 0x31, 0x42);
const Color cMutedInk = Color::FromBytes(0x7A, 0x7F, 0x8E);
const Color cAccent = Color::FromBytes(0x3D, 0x6F, 0xB4);
const Color cBlock = Color::FromBytes(0xE0, 0x7A, 0x5F);
const Color cFieldBack = Color::FromBytes(0xF1, 0xEE, 0xE8);

constexpr float cPanelWidth = 960;
constexpr float cPanelRadius = 40;
constexpr float cSlotSize = 190;
// Leaves 30 between slots of 190. The start pad and three slots take 3 * 220 + 190 = 850, which
// fits the panel's 960.
constexpr float cSlotPitch = 220;
constexpr float cBlockSize = 160;

Image* image(GameObject* o, Color color, Image::Shape shape = Image::Shape::Rounded,
             float radius = 0) {
  return o->AddComponent<Image>(color, shape, radius);
}

// A white rounded card with a soft shadow and a title in its top left.
GameObject* panel(std::string name, engine::Transform* canvas, float centre_y, float height,
                  std::string title) {
  // An empty container for the shadow, the card and the title. The shadow is made before the card
  // so the card covers all but its lower edge, and what callers add to the container later draws
  // over both.
  GameObject* p = Node(name, canvas, {0, centre_y}, {cPanelWidth, height});
  GameObject* shadow = Node(name + "Shadow", p->transform(), {0, -8}, {cPanelWidth, height});
  image(shadow, cShadow, Image::Shape::Rounded, cPanelRadius);
  // Shadow and card are decoration, so neither should catch the pointer.
  shadow->GetComponent<Image>()->raycastTarget = false;
  GameObject* card = Node(name + "Card", p->transform(), {0, 0}, {cPanelWidth, height});
  image(card, cPanel, Image::Shape::Rounded, cPanelRadius);
  card->GetComponent<Image>()->raycastTarget = false;
  // For a height of 380 the title is centred at 130 and spans 100 to 160, 30 below the panel's top
  // edge at 190. Taking 96 off the width leaves 48 free on each side.
  Label(name + "Title", p->transform(), {0, height / 2 - 60}, {cPanelWidth - 96, 60},
        std::move(title), 40, cMutedInk, Weight::Regular, Text::Align::Left);
  return p;
}

void buildHeader(engine::Transform* canvas) {
  GameObject* header = Node("Header", canvas, {0, 800}, {cPanelWidth, 200});
  Label("Title", header->transform(), {0, 30}, {cPanelWidth, 130}, "Quolix", 110, cInk,
        Weight::Bold);
  Label("Subtitle", header->transform(), {0, -70}, {cPanelWidth, 60}, "Engine demo", 44, cMutedInk);
}

DemoBlock* buildDragPanel(engine::Transform* canvas, GameObject* drag_layer) {
  GameObject* p = panel("DragPanel", canvas, 460, 380, "Drag the block into a slot");
  const float y = -30;
  // The start pad on the left, then the three slots.
  GameObject* home = Node(std::string(cDemoHomeName), p->transform(), {-1.5f * cSlotPitch, y},
                          {cSlotSize, cSlotSize});
  image(home, Color::FromBytes(0xE9, 0xE4, 0xDA), Image::Shape::Rounded, 28);
  // The start pad is a slot too, so the block can be dropped back on it by hand.
  auto* homeSlot = home->AddComponent<DemoSlot>();
  // DemoSlot paints normalColor whenever it is not highlighted, so this tint replaces the image
  // colour given above and sets the pad apart from the numbered slots.
  homeSlot->normalColor = Color::FromBytes(0xDD, 0xE6, 0xF0);
  Label("HomeLabel", home->transform(), {0, -cSlotSize / 2 - 34}, {cSlotSize, 44}, "start", 32,
        cMutedInk);
  for (int i = 1; i <= cDemoSlotCount; ++i) {
    // The start pad is at -1.5 pitches, or -330; slot 1 follows at -0.5 * 220 = -110, slot 2 at
    // 110 and slot 3 at 330, so the row is centred.
    GameObject* slot =
        Node(DemoSlotName(i), p->transform(), {(-1.5f + static_cast<float>(i)) * cSlotPitch, y},
             {cSlotSize, cSlotSize});
    image(slot, Color::FromBytes(0xE9, 0xE4, 0xDA), Image::Shape::Rounded, 28);
    slot->AddComponent<DemoSlot>();
    Label(DemoSlotName(i) + "Label", slot->transform(), {0, -cSlotSize / 2 - 34}, {cSlotSize, 44},
          std::to_string(i), 32, cMutedInk);
  }

  // Made as a child of the start pad, so holder() reports that pad until the first drag. Its 160
  // inside 190 leaves a rim of 15.
  GameObject* block = Node("Block", home->transform(), {0, 0}, {cBlockSize, cBlockSize});
  image(block, cBlock, Image::Shape::Rounded, 30);
  // Added before DemoBlock, whose Awake looks for a group on its object and adds one only if it
  // finds none.
  block->AddComponent<engine::CanvasGroup>();
  Label("BlockNumber", block->transform(), {0, 0}, {cBlockSize, cBlockSize}, "12", 76,
        Color::White(), Weight::Bold);
  auto* demoBlock = block->AddComponent<DemoBlock>();
  demoBlock->dragLayer = drag_layer;
  return demoBlock;
}

Text* buildButtonPanel(engine::Transform* canvas) {
  GameObject* p = panel("ButtonPanel", canvas, 90, 260, "A button");
  GameObject* button = Node("Button", p->transform(), {-180, -40}, {420, 120});
  image(button, cAccent, Image::Shape::Rounded, 60);
  auto* b = button->AddComponent<engine::Button>();
  Label("ButtonCaption", button->transform(), {0, 0}, {400, 110}, "Press me", 48, Color::White(),
        Weight::Bold);
  Text* result =
      Label("ButtonLabel", p->transform(), {230, -40}, {400, 110}, DemoButtonLabel(0), 42, cInk);
  // The count must outlive this function, so the listener shares ownership of it. Copies of the
  // listener would still count on the same number.
  auto presses = std::make_shared<int>(0);
  engine::Ref<Text> resultRef(result);
  b->AddListener([presses, resultRef] {
    ++*presses;
    // The label is tested at each press; the count goes up even when the label is gone.
    if (resultRef) resultRef->text = DemoButtonLabel(*presses);
  });
  return result;
}

engine::InputField* buildInputPanel(engine::Transform* canvas) {
  GameObject* p = panel("InputPanel", canvas, -200, 260, "Your name");
  GameObject* field = Node("NameField", p->transform(), {0, -40}, {cPanelWidth - 96, 116});
  image(field, cFieldBack, Image::Shape::Rounded, 24);
  auto* input = field->AddComponent<engine::InputField>();
  input->characterLimit = 20;
  Text* value = Label("NameText", field->transform(), {0, 0}, {cPanelWidth - 150, 100}, "", 48,
                      cInk, Weight::Regular, Text::Align::Left);
  // Both texts stay on one line, as the field is only 116 high.
  value->wrap = false;
  // Has the same box, size and alignment as the value, so the typed text starts exactly where the
  // hint stood.
  Text* hint = Label("NamePlaceholder", field->transform(), {0, 0}, {cPanelWidth - 150, 100},
                     "Tap here and type", 48, cMutedInk, Weight::Regular, Text::Align::Left);
  hint->wrap = false;
  input->textComponent = value;
  input->placeholder = hint;
  return input;
}

void buildLanguagePanel(engine::Transform* canvas) {
  struct Line {
    const char* name;
    const char* language;
    const char* text;
  };
  static constexpr Line lines[] = {
      {"TextJa", "ja", "日本語のテキスト"},      {"TextEn", "en", "English text"},
      {"TextKo", "ko", "한국어 텍스트"},         {"TextZhHans", "zh-Hans", "简体中文文本"},
      {"TextZhHant", "zh-Hant", "繁體中文文字"},
  };
  constexpr float cLine = 80;
  GameObject* p = panel("LanguagePanel", canvas, -640, 560, "Five languages");
  // The centres run 140, 60, -20, -100, -180. The last line is 72 high and ends at -216, above the
  // panel's lower edge at -280; a sixth would end at -296, outside it.
  float y = 140;
  for (const Line& line : lines) {
    Text* t = Label(line.name, p->transform(), {0, y}, {cPanelWidth - 96, cLine - 8}, line.text, 54,
                    cInk, Weight::Regular, Text::Align::Left);
    // Chinese and Japanese share code points for many characters whose shapes differ, so the text
    // alone does not tell which forms are right.
    t->language = line.language;
    y -= cLine;
  }
}

}  // namespace

// The number is used unchecked; the driver's "slot" word tests the range before it calls this.
std::string DemoSlotName(int number) { return "Slot" + std::to_string(number); }

std::string DemoButtonLabel(int presses) {
  if (presses == 0) return "Not pressed yet";
  if (presses == 1) return "Pressed once";
  return "Pressed " + std::to_string(presses) + " times";
}

void BuildDemoScene(engine::Engine& engine) {
  // Held to the end of the function so that all the objects below are made within the scope.
  engine::Scene::BuildScope scope(engine.scene());
  GameObject* canvasObject = engine::CreateGameObject("Canvas");
  canvasObject->AddComponent<engine::RectTransform>(theme::cCanvasSize);
  canvasObject->AddComponent<engine::Canvas>();
  engine::Transform* canvas = canvasObject->transform();

  GameObject* background = engine::CreateGameObject("Background", canvas);
  background->AddComponent<engine::RectTransform>()->FillParent();
  // The first child of the canvas, so it lies behind everything else; it lets the pointer through.
  image(background, cBackground, Image::Shape::Rect)->raycastTarget = false;

  buildHeader(canvas);
  // Made before the panels' contents, filled in while the block is dragged,
  // and moved to the top at the end so it draws over every panel.
  GameObject* dragLayer = engine::CreateGameObject("DragLayer", canvas);
  dragLayer->AddComponent<engine::RectTransform>()->FillParent();
  DemoBlock* block = buildDragPanel(canvas, dragLayer);
  Text* buttonLabel = buildButtonPanel(canvas);
  engine::InputField* nameField = buildInputPanel(canvas);
  buildLanguagePanel(canvas);
  dragLayer->transform()->SetAsLastSibling();

  auto* hooks = canvasObject->AddComponent<DemoDriverHooks>();
  hooks->block = block;
  hooks->buttonLabel = buttonLabel;
  hooks->nameField = nameField;
}

}  // namespace scene
