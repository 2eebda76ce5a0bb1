#include "scene/build/GameSceneBuilder.h"

#include <cmath>
#include <string>

#include "board/BlockController.h"
#include "board/KFSlotController.h"
#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/RaycastExtender.h"
#include "board/SFSlotController.h"
#include "board/StockFieldController.h"
#include "effects/ComboEffectManager.h"
#include "effects/EffectTemplates.h"
#include "effects/EmitterRoot.h"
#include "effects/LevelUpEffectController.h"
#include "engine/core/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameSceneManager.h"
#include "flow/ResumeManager.h"
#include "flow/TimeBarController.h"
#include "pn/animation/AnimationManager.h"
#include "pn/audio/SoundButtonController.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/DebugConsole.h"
#include "pn/scene/PerfInfo.h"
#include "pn/scene/SimpleSceneObjectController.h"
#include "pn/scene/VersionObj.h"
#include "ranking/RankingSceneManager.h"
#include "scene/build/BuilderKit.h"
#include "scene/build/DialogBuilder.h"
#include "scene/build/FlowPanelBuilder.h"
#include "scene/build/FlowWiring.h"
#include "scene/build/PlayAreaBuilder.h"
#include "scene/build/RankingBuilder.h"
#include "scene/build/ServicePanelBuilder.h"
#include "scene/build/Theme.h"
#include "scene/driver/GameDriverHooks.h"
#include "scene/keyboard/KeyboardPlayController.h"
#include "scene/play/SaveNoticeController.h"
#include "services/AnalyticsStarter.h"
#include "services/AttributionStarter.h"
#include "services/TrackerStarter.h"

namespace scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;
using engine::Vec3;
namespace th = theme;

GameObject* rect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
  return kit::Node(name, parent, pos, size);
}

Image* rounded(GameObject* o, Color c, float radius) { return kit::Fill(o, c, radius); }

Text* label(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, std::string s,
            float font, Color c, bool bold = false, Text::Align a = Text::Align::Center) {
  Text* t = kit::Label(name, parent->transform(), pos, size, std::move(s), font, c, a);
  t->bold = bold;
  return t;
}

// The block: shadow, face and number; its root takes the drags.
engine::Template blockTemplate(engine::Template effect) {
  return engine::Template("Block", [effect](GameObject* root) {
    root->AddComponent<engine::RectTransform>(Vec2{th::cBlockSize, th::cBlockSize});
    root->AddComponent<engine::CanvasGroup>();
    GameObject* shadow = rect("ShadowImage", root, {10, -18}, {th::cBlockSize, th::cBlockSize});
    rounded(shadow, th::cShadow, th::cBlockRadius)->raycastTarget = false;
    GameObject* face = rect("Face", root, {0, 0}, {th::cBlockSize, th::cBlockSize});
    rounded(face, BlockController::colorDrop(), th::cBlockRadius);
    Text* number = label(face, "NumberText", {0, 4}, {th::cBlockSize - 24, th::cBlockSize - 24},
                         "1", th::cBlockFontSize, th::cInk, true);
    number->wrap = false;
    auto* block = root->AddComponent<BlockController>();
    block->effectTemplate = effect;
  });
}

MainFieldController* buildBoard(GameObject* game) {
  GameObject* board = rect("MainField", game, {0, GameSceneManager::cBoardYNormal},
                           {th::cCellPitch * 3 + 40, th::cCellPitch * 3 + 40});
  rounded(board, th::cPanel, 48)->raycastTarget = false;
  board->AddComponent<engine::CanvasGroup>();
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      // Cell [x, y]: row x from the top, column y from the left.
      const Vec2 pos{(y - 1) * th::cCellPitch, (1 - x) * th::cCellPitch};
      GameObject* cell = rect("Slot-" + std::to_string(x) + "-" + std::to_string(y), board, pos,
                              {th::cCellSize, th::cCellSize});
      rounded(cell, th::cCell, th::cCellRadius)->raycastTarget = false;
      auto* slot = cell->AddComponent<MFSlotController>();
      slot->colorMouseOver = th::cCellHover;
      GameObject* hit = rect("HitArea", cell, {0, 0}, {th::cCellSize, th::cCellSize});
      hit->AddComponent<RaycastExtender>();
    }
  }
  return board->AddComponent<MainFieldController>();
}

// The stock slot, and the 14 previews in a row under the board (see theme).
StockFieldController* buildStock(GameObject* game, const engine::Template& block, Text* levelText,
                                 LevelUpEffectController* levelUp) {
  GameObject* stock = rect("StockField", game, {-th::cFieldsX, GameSceneManager::cFieldsYNormal},
                           {th::cSlotSize, th::cSlotSize});
  stock->AddComponent<engine::CanvasGroup>();
  GameObject* sfSlot = rect("SFSlot", stock, {0, 0}, {th::cSlotSize, th::cSlotSize});
  rounded(sfSlot, th::cCell, th::cCellRadius);
  sfSlot->AddComponent<SFSlotController>()->colorMouseOver = th::cCellHover;

  constexpr int n = StockFieldController::numPreNumbers;
  const float shrink =
      std::pow(th::cPreviewLastSize / th::cPreviewFirstSize, 1.0f / static_cast<float>(n - 1));
  float sizes[n];
  float rowWidth = th::cPreviewGap * (n - 1);
  for (int i = 0; i < n; ++i) {
    sizes[i] = th::cPreviewFirstSize * std::pow(shrink, static_cast<float>(i));
    rowWidth += sizes[i];
  }
  // The board's centre is at x = cFieldsX in the stock's space.
  const float rowLeft = th::cFieldsX - rowWidth * 0.5f;
  label(stock, "NextLabel", {rowLeft + 150, th::cPreviewRowY + th::cPreviewFirstSize * 0.5f + 40},
        {300, 56}, "$$1203", 36, th::cInkSoft, true, Text::Align::Left);
  float left = rowLeft;
  for (int i = 0; i < n; ++i) {
    const float x = left + sizes[i] * 0.5f;
    left += sizes[i] + th::cPreviewGap;
    GameObject* preview = rect("NextBlock" + std::to_string(i), stock, {x, th::cPreviewRowY},
                               {th::cBlockSize, th::cBlockSize});
    preview->transform()->SetLocalScale(sizes[i] / th::cBlockSize);
    auto* group = preview->AddComponent<engine::CanvasGroup>();
    group->alpha = 1.0f - (1.0f - th::cPreviewLastAlpha) * static_cast<float>(i) / (n - 1);
    group->blocksRaycasts = false;
    rounded(preview, BlockController::colorDrop(), th::cBlockRadius);
    Text* t = label(preview, "NumberText", {0, 4}, {th::cBlockSize - 24, th::cBlockSize - 24}, "",
                    th::cPreviewFontSize, th::cInk, true);
    t->wrap = false;
  }
  // The nearer numbers lie on top; the first one slides over the empty slot.
  for (int i = n - 1; i >= 0; --i)
    stock->transform()->Find("NextBlock" + std::to_string(i))->SetAsLastSibling();
  sfSlot->transform()->SetAsFirstSibling();

  auto* controller = stock->AddComponent<StockFieldController>();
  controller->blockPrehab = block;
  controller->levelText = levelText;
  controller->levelUpEffect = levelUp;
  return controller;
}

void buildKeep(GameObject* game) {
  GameObject* keep = rect("KeepField", game, {th::cFieldsX, GameSceneManager::cFieldsYNormal},
                          {th::cSlotSize, th::cSlotSize});
  keep->AddComponent<engine::CanvasGroup>();
  GameObject* slot = rect("KFSlot", keep, {0, 0}, {th::cSlotSize, th::cSlotSize});
  rounded(slot, th::cCell, th::cCellRadius);
  slot->AddComponent<KFSlotController>()->colorMouseOver = th::cCellHover;
  // The label lies in the empty slot, under a kept block, so it fits both modes' layouts
  // (the time-limit one puts the slot near the bottom edge).
  label(slot, "KeepLabel", {0, 0}, {th::cSlotSize - 40, 56}, "$$1204", 40, th::cInkSoft, true);
  keep->AddComponent<KeepFieldController>();
}

// A quaver drawn from shapes (no font needed): head, stem and flag.
GameObject* musicNote(GameObject* parent, const std::string& name, Color ink) {
  GameObject* note = rect(name, parent, {0, 0}, {100, 100});
  GameObject* head = rect("Head", note, {-9, -20}, {34, 28});
  head->transform()->SetLocalRotationZ(20);
  head->AddComponent<Image>(ink, Image::Shape::Circle)->raycastTarget = false;
  rounded(rect("Stem", note, {6, 6}, {7, 56}), ink, 3.5f)->raycastTarget = false;
  GameObject* flag = rect("Flag", note, {15, 26}, {24, 8});
  flag->transform()->SetLocalRotationZ(-35);
  rounded(flag, ink, 4)->raycastTarget = false;
  return note;
}

// The version label in the bottom-right corner, and the developer overlays of
// debug builds along the bottom edge of the screen.
void buildEdgeObjects(GameObject* canvas) {
  Text* version = label(canvas, "Version", {400, -935}, {240, 40}, "", 26, th::cInkSoft, false,
                        Text::Align::Right);
  version->wrap = false;
  version->gameObject()->AddComponent<PN::Scene::VersionObj>();
  auto* perf = engine::CreateGameObject("PerfInfo")->AddComponent<PN::Scene::PerfInfo>();
  perf->fromBottom = true;
  auto* console = engine::CreateGameObject("DebugConsole")->AddComponent<PN::Scene::DebugConsole>();
  console->fromBottom = true;
  console->x = 5 + PN::Scene::PerfInfo::cWidth + 5;
  console->width = 290;
}

}  // namespace

void BuildGameScene(engine::Engine& engine) {
  engine::Scene::BuildScope build(engine.scene());

  auto* ranking =
      engine::CreateGameObject("RankingSceneManager")->AddComponent<RankingSceneManager>();
  engine::CreateGameObject("SoundManager")->AddComponent<PN::Audio::SoundManager>();
  engine::CreateGameObject("AnimationManager")->AddComponent<PN::Animation::AnimationManager>();
  GameObject* services = engine::CreateGameObject("Services");
  services->AddComponent<AttributionStarter>()->androidToken =
      engine::Settings::Current().Get(engine::Settings::cAttributionAppToken);
  services->AddComponent<AnalyticsStarter>();
  services->AddComponent<TrackerStarter>();

  GameObject* canvas = engine::CreateGameObject("Canvas");
  // Fit the height, but never cut into the game: a wide window shows more
  // background at the sides, a narrow one above and below, and a tall phone
  // leans toward its height only as far as the layout's width allows.
  auto* scaler = canvas->AddComponent<engine::Canvas>();
  scaler->matchWidthOrHeight = 1.0f;
  scaler->contentSize = {th::cContentWidth, th::cContentHeight};
  GameObject* background = rect("Background", canvas, {0, 0}, {1080, 1920});
  background->GetComponent<engine::RectTransform>()->FillParent();
  rounded(background, th::cBackground, 0)->raycastTarget = false;
  GameObject* timeLimitBackground = flow_screens::BuildTimeLimitBackground(canvas);

  // The game layer (it fades as a whole) holds the layout's frame, and the
  // game keeps to that frame: panels waiting outside it (the dustbin) stay
  // hidden in the margins of a wide or tall window.
  GameObject* gameLayer = rect("Game", canvas, {0, 0}, {1080, 1920});
  gameLayer->GetComponent<engine::RectTransform>()->FillParent();
  gameLayer->AddComponent<engine::CanvasGroup>();
  gameLayer->AddComponent<PN::Scene::SimpleSceneObjectController>();
  GameObject* game = rect("GameFrame", gameLayer, {0, 0}, {1080, 1920});
  game->AddComponent<engine::RectMask>();

  // Header: pause, level, score and best (the sound switch is on the canvas, top right).
  flow_screens::BuildPauseButton(game);
  label(game, "LevelCaption", {-280, 905}, {180, 50}, "$$1200", 36, th::cInkSoft, true);
  Text* levelText = label(game, "LevelText", {-280, 845}, {180, 80}, "1", 68, th::cInk, true);
  label(game, "ScoreCaption", {0, 905}, {360, 50}, "$$1201", 36, th::cInkSoft, true);
  label(game, "ScoreText", {0, 838}, {360, 100}, "0", 92, th::cInk, true);
  label(game, "BestCaption", {280, 905}, {180, 50}, "$$1202", 36, th::cInkSoft, true);
  label(game, "BestText", {280, 845}, {180, 80}, "0", 60, th::cInk, true);

  MainFieldController* board = buildBoard(game);

  const engine::Template divisionEffect = EffectTemplates::DivisionEffect();
  const engine::Template block = blockTemplate(divisionEffect);
  buildKeep(game);

  GameObject* effectsRoot = rect("EmitterRoot", canvas, {0, 0}, {1080, 1920});
  effectsRoot->AddComponent<EmitterRoot>();
  GameObject* comboRoot = rect("ComboEffect", canvas, {0, 0}, {1080, 1920});
  auto* combo = comboRoot->AddComponent<ComboEffectManager>();
  combo->particlePrehab = EffectTemplates::ComboLabel();
  // Labels stay inside the layout's frame, under the header, and off the
  // numbers that just changed (a three-digit number at the block's font size).
  combo->keepOnScreen = true;
  combo->labelAreaMin = {-540, -960};
  combo->labelAreaMax = {540, th::cHeaderBottom};
  combo->changedNumberSize = {th::cBlockFontSize * 1.9f, th::cBlockFontSize * 0.85f};
  GameObject* levelUpRoot = rect("LevelUpRoot", canvas, {0, 0}, {1080, 1920});
  levelUpRoot->GetComponent<engine::RectTransform>()->FillParent();
  LevelUpEffectController* levelUp =
      EffectTemplates::BuildLevelUpEffect(levelUpRoot->transform(), levelText, 120.0f);
  StockFieldController* stock = buildStock(game, block, levelText, levelUp);
  WireBoardToFlow(*board, *stock);
  WireDustbinToFlow(*flow_screens::BuildDustbin(game));
  TimeBarController* timeBar = flow_screens::BuildTimeBar(game);

  // The screens around a game, lowest first; the title starts on top.
  flow_screens::BuildTutorial(canvas);
  flow_panels::BuildDustbinMenu(canvas);
  flow_panels::BuildMenu(canvas);
  flow_panels::BuildCountDown(canvas);
  flow_panels::BuildFinished(canvas);
  const flow_panels::ResultRefs result = flow_panels::BuildResult(canvas);
  GameObject* title = flow_panels::BuildTitle(canvas);
  flow_panels::BuildSettings(canvas);

  // Sound switch, top right.
  GameObject* soundButton = rect("SoundButton", canvas, {436, 880}, {100, 100});
  rounded(soundButton, th::cPanel, 50);
  soundButton->AddComponent<engine::Button>();
  GameObject* on = musicNote(soundButton, "SoundOn", th::cInk);
  GameObject* off = musicNote(soundButton, "SoundOff", th::cInkSoft);
  // Sound off: the note struck through.
  GameObject* strike = rect("Strike", off, {0, 0}, {86, 9});
  strike->transform()->SetLocalRotationZ(-45);
  rounded(strike, th::cInk, 4.5f)->raycastTarget = false;
  auto* soundSwitch = soundButton->AddComponent<PN::Audio::SoundButtonController>();
  soundSwitch->onImage = on;
  soundSwitch->offImage = off;
  engine::Ref<PN::Audio::SoundButtonController> switchRef(soundSwitch);
  soundButton->GetComponent<engine::Button>()->AddListener([switchRef] {
    if (switchRef) switchRef->ClickCallback();
  });

  BuildKeyboardPlay(canvas);
  BuildServicePanels({title, result.panel});
  BuildRankingScreens(ranking);

  canvas->AddComponent<GameDriverHooks>();
  canvas->AddComponent<SaveNoticeController>();
  BuildDialogs();
  buildEdgeObjects(canvas);

  // The game flow comes last, so that each frame it sees what the board and the
  // panels made of its requests: a new game's board has taken its ready state
  // before the flow lets it go idle, and a panel asked to slide is sliding.
  GameObject* managers = engine::CreateGameObject("GameSceneManager");
  auto* flow = managers->AddComponent<GameSceneManager>();
  managers->AddComponent<ResumeManager>();
  flow->timeBar = timeBar;
  flow->timeLimitBackground = timeLimitBackground;
  flow->resultModeText = result.modeText;
  flow->resultBestText = result.bestText;
  flow->newBestEffect = result.newBestEffect;
  WireFlowToReviewPrompt(*flow);
}

}  // namespace scene
