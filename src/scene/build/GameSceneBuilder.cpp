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
#include "flow/GameRecorder.h"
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
#include "scene/build/DialogBuilder.h"
#include "scene/build/FlowPanelBuilder.h"
#include "scene/build/FlowWiring.h"
#include "scene/build/PlayAreaBuilder.h"
#include "scene/build/RankingBuilder.h"
#include "scene/build/ServicePanelBuilder.h"
#include "scene/driver/GameDriverHooks.h"
#include "scene/driver/NoticeGallery.h"
#include "scene/keyboard/KeyboardPlayController.h"
#include "scene/kit/BuilderKit.h"
#include "scene/kit/Theme.h"
#include "scene/play/RulesCard.h"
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
namespace th = theme;

// The block: shadow, face and number; its root takes the drags.
engine::Template blockTemplate(engine::Template effect) {
  return engine::Template("Block", [effect](GameObject* root) {
    root->AddComponent<engine::RectTransform>(Vec2{th::cBlockSize, th::cBlockSize});
    root->AddComponent<engine::CanvasGroup>();
    GameObject* shadow =
        kit::Node("ShadowImage", root, {10, -18}, {th::cBlockSize, th::cBlockSize});
    kit::Picture(shadow, th::cShadow, th::cBlockRadius);
    GameObject* face = kit::Node("Face", root, {0, 0}, {th::cBlockSize, th::cBlockSize});
    kit::Fill(face, BlockController::colorDrop(), th::cBlockRadius);
    Text* number =
        kit::Label("NumberText", face, {0, 4}, {th::cBlockSize - 24, th::cBlockSize - 24}, "1",
                   th::cBlockFontSize, th::cInk, kit::Weight::Bold);
    number->wrap = false;
    auto* block = root->AddComponent<BlockController>();
    block->effectTemplate = effect;
  });
}

MainFieldController* buildBoard(GameObject* game) {
  GameObject* board = kit::Node("MainField", game, {0, GameSceneManager::cBoardYNormal},
                                {th::cCellPitch * 3 + 40, th::cCellPitch * 3 + 40});
  kit::Picture(board, th::cPanel, 48);
  board->AddComponent<engine::CanvasGroup>();
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      // Cell [x, y]: row x from the top, column y from the left.
      const Vec2 pos{(y - 1) * th::cCellPitch, (1 - x) * th::cCellPitch};
      GameObject* cell = kit::Node("Slot-" + std::to_string(x) + "-" + std::to_string(y), board,
                                   pos, {th::cCellSize, th::cCellSize});
      kit::Picture(cell, th::cCell, th::cCellRadius);
      auto* slot = cell->AddComponent<MFSlotController>();
      slot->colorMouseOver = th::cCellHover;
      GameObject* hit = kit::Node("HitArea", cell, {0, 0}, {th::cCellSize, th::cCellSize});
      hit->AddComponent<RaycastExtender>();
    }
  }
  return board->AddComponent<MainFieldController>();
}

// The stock slot, and the 14 previews in a row under the board (see theme).
StockFieldController* buildStock(GameObject* game, const engine::Template& block, Text* levelText,
                                 LevelUpEffectController* levelUp) {
  GameObject* stock =
      kit::Node("StockField", game, {-th::cFieldsX, GameSceneManager::cFieldsYNormal},
                {th::cSlotSize, th::cSlotSize});
  stock->AddComponent<engine::CanvasGroup>();
  GameObject* sfSlot = kit::Node("SFSlot", stock, {0, 0}, {th::cSlotSize, th::cSlotSize});
  kit::Fill(sfSlot, th::cCell, th::cCellRadius);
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
  kit::Label("NextLabel", stock,
             {rowLeft + 150, th::cPreviewRowY + th::cPreviewFirstSize * 0.5f + 40}, {300, 56},
             "$$1203", 36, th::cInkSoft, kit::Weight::Bold, Text::Align::Left);
  float left = rowLeft;
  for (int i = 0; i < n; ++i) {
    const float x = left + sizes[i] * 0.5f;
    left += sizes[i] + th::cPreviewGap;
    GameObject* preview = kit::Node("NextBlock" + std::to_string(i), stock, {x, th::cPreviewRowY},
                                    {th::cBlockSize, th::cBlockSize});
    preview->transform()->SetLocalScale(sizes[i] / th::cBlockSize);
    auto* group = preview->AddComponent<engine::CanvasGroup>();
    group->alpha = 1.0f - (1.0f - th::cPreviewLastAlpha) * static_cast<float>(i) / (n - 1);
    group->blocksRaycasts = false;
    kit::Fill(preview, BlockController::colorDrop(), th::cBlockRadius);
    Text* t = kit::Label("NumberText", preview, {0, 4}, {th::cBlockSize - 24, th::cBlockSize - 24},
                         "", th::cPreviewFontSize, th::cInk, kit::Weight::Bold);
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
  GameObject* keep = kit::Node("KeepField", game, {th::cFieldsX, GameSceneManager::cFieldsYNormal},
                               {th::cSlotSize, th::cSlotSize});
  keep->AddComponent<engine::CanvasGroup>();
  GameObject* slot = kit::Node("KFSlot", keep, {0, 0}, {th::cSlotSize, th::cSlotSize});
  kit::Fill(slot, th::cCell, th::cCellRadius);
  slot->AddComponent<KFSlotController>()->colorMouseOver = th::cCellHover;
  // The label lies in the empty slot, under a kept block, so it fits both modes' layouts
  // (the time-limit one puts the slot near the bottom edge).
  kit::Label("KeepLabel", slot, {0, 0}, {th::cSlotSize - 40, 56}, "$$1204", 40, th::cInkSoft,
             kit::Weight::Bold);
  keep->AddComponent<KeepFieldController>();
}

// A quaver drawn from shapes (no font needed): head, stem and flag.
GameObject* musicNote(GameObject* parent, const std::string& name, Color ink) {
  GameObject* note = kit::Node(name, parent, {0, 0}, {100, 100});
  GameObject* head = kit::Node("Head", note, {-9, -20}, {34, 28});
  head->transform()->SetLocalRotationZ(20);
  head->AddComponent<Image>(ink, Image::Shape::Circle)->raycastTarget = false;
  kit::Picture(kit::Node("Stem", note, {6, 6}, {7, 56}), ink, 3.5f);
  GameObject* flag = kit::Node("Flag", note, {15, 26}, {24, 8});
  flag->transform()->SetLocalRotationZ(-35);
  kit::Picture(flag, ink, 4);
  return note;
}

// The version label in the bottom-right corner, and the developer overlays of
// debug builds along the bottom edge of the screen.
void buildEdgeObjects(GameObject* canvas) {
  Text* version = kit::Label("Version", canvas, {400, -935}, {240, 40}, "", 26, th::cInkSoft,
                             kit::Weight::Regular, Text::Align::Right);
  version->wrap = false;
  version->gameObject()->AddComponent<PN::Scene::VersionObj>();
  auto* perf = engine::CreateGameObject("PerfInfo")->AddComponent<PN::Scene::PerfInfo>();
  perf->fromBottom = true;
  auto* console = engine::CreateGameObject("DebugConsole")->AddComponent<PN::Scene::DebugConsole>();
  console->fromBottom = true;
  console->x = 5 + PN::Scene::PerfInfo::cWidth + 5;
  console->width = 290;
}

// The managers that live beside the scene's objects: the ranking (returned, for its screens),
// the sound, the animations, and the outside measurement services.
RankingSceneManager* buildManagers() {
  auto* ranking =
      engine::CreateGameObject("RankingSceneManager")->AddComponent<RankingSceneManager>();
  engine::CreateGameObject("SoundManager")->AddComponent<PN::Audio::SoundManager>();
  engine::CreateGameObject("AnimationManager")->AddComponent<PN::Animation::AnimationManager>();
  GameObject* services = engine::CreateGameObject("Services");
  services->AddComponent<AttributionStarter>()->androidToken =
      engine::Settings::Current().Get(engine::Settings::cAttributionAppToken);
  services->AddComponent<AnalyticsStarter>();
  services->AddComponent<TrackerStarter>();
  return ranking;
}

// The game's canvas and its background.
GameObject* buildCanvas() {
  GameObject* canvas = engine::CreateGameObject("Canvas");
  // Fit the height, but never cut into the game: a wide window shows more
  // background at the sides, a narrow one above and below, and a tall phone
  // leans toward its height only as far as the layout's width allows.
  auto* scaler = canvas->AddComponent<engine::Canvas>();
  scaler->matchWidthOrHeight = 1.0f;
  scaler->contentSize = {th::cContentWidth, th::cContentHeight};
  kit::Picture(kit::FullScreen("Background", canvas), th::cBackground, 0);
  return canvas;
}

// The game layer (it fades as a whole) holds the layout's frame, and the
// game keeps to that frame: panels waiting outside it (the dustbin) stay
// hidden in the margins of a wide or tall window. Returns the frame.
GameObject* buildGameFrame(GameObject* canvas) {
  GameObject* gameLayer = kit::FullScreen("Game", canvas);
  gameLayer->AddComponent<engine::CanvasGroup>();
  gameLayer->AddComponent<PN::Scene::SimpleSceneObjectController>();
  GameObject* game = kit::Node("GameFrame", gameLayer, {0, 0}, th::cCanvasSize);
  game->AddComponent<engine::RectMask>();
  return game;
}

// Header: pause, level, score and best (the sound switch is on the canvas, top right).
// Returns the level's number, which the level-up effect rises from.
Text* buildHeader(GameObject* game) {
  using kit::Weight;
  BuildPauseButton(game);
  kit::Label("LevelCaption", game, {-280, 905}, {180, 50}, "$$1200", 36, th::cInkSoft,
             Weight::Bold);
  Text* levelText =
      kit::Label("LevelText", game, {-280, 845}, {180, 80}, "1", 68, th::cInk, Weight::Bold);
  kit::Label("ScoreCaption", game, {0, 905}, {360, 50}, "$$1201", 36, th::cInkSoft, Weight::Bold);
  kit::Label("ScoreText", game, {0, 838}, {360, 100}, "0", 92, th::cInk, Weight::Bold);
  kit::Label("BestCaption", game, {280, 905}, {180, 50}, "$$1202", 36, th::cInkSoft, Weight::Bold);
  kit::Label("BestText", game, {280, 845}, {180, 80}, "0", 60, th::cInk, Weight::Bold);
  return levelText;
}

// The effects' layers over the game: the division particles, the combo labels and the
// level-up effect rising from `levelText`, which is returned.
LevelUpEffectController* buildEffectLayers(GameObject* canvas, Text* levelText) {
  GameObject* effectsRoot = kit::Node("EmitterRoot", canvas, {0, 0}, th::cCanvasSize);
  effectsRoot->AddComponent<EmitterRoot>();
  GameObject* comboRoot = kit::Node("ComboEffect", canvas, {0, 0}, th::cCanvasSize);
  auto* combo = comboRoot->AddComponent<ComboEffectManager>();
  combo->particlePrehab = EffectTemplates::ComboLabel();
  // Labels stay inside the layout's frame, under the header, and off the
  // numbers that just changed (a three-digit number at the block's font size).
  combo->keepOnScreen = true;
  combo->labelAreaMin = -th::cCanvasSize * 0.5f;
  combo->labelAreaMax = {th::cCanvasSize.x * 0.5f, th::cHeaderBottom};
  combo->changedNumberSize = {th::cBlockFontSize * 1.9f, th::cBlockFontSize * 0.85f};
  GameObject* levelUpRoot = kit::FullScreen("LevelUpRoot", canvas);
  // The banner (normal mode) stands in the band between the board and the preview row, where
  // it hides neither.
  constexpr float cBoardBottom =
      GameSceneManager::cBoardYNormal - th::cCellPitch - th::cCellSize / 2;
  constexpr float cPreviewTop = GameSceneManager::cFieldsYNormal + th::cPreviewRowY +
                                th::cPreviewFirstSize / 2 + 40 + 28;  // the caption's top
  return EffectTemplates::BuildLevelUpEffect(levelUpRoot->transform(), levelText,
                                             (cBoardBottom + cPreviewTop) / 2);
}

// The play itself: the board, the keep and stock fields with the effects' layers between
// them, wired to the flow, the dustbin and the time bar (returned, for the flow).
TimeBarController* buildPlay(GameObject* canvas, GameObject* game, Text* levelText) {
  MainFieldController* board = buildBoard(game);
  const engine::Template divisionEffect = EffectTemplates::DivisionEffect();
  const engine::Template block = blockTemplate(divisionEffect);
  buildKeep(game);
  LevelUpEffectController* levelUp = buildEffectLayers(canvas, levelText);
  StockFieldController* stock = buildStock(game, block, levelText, levelUp);
  WireBoardToFlow(*board, *stock);
  WireDustbinToFlow(*BuildDustbin(game));
  return BuildTimeBar(game);
}

// Sound switch, top right.
void buildSoundSwitch(GameObject* canvas) {
  GameObject* soundButton = kit::Node("SoundButton", canvas, {436, 880}, {100, 100});
  kit::Fill(soundButton, th::cPanel, 50);
  soundButton->AddComponent<engine::Button>();
  GameObject* on = musicNote(soundButton, "SoundOn", th::cInk);
  GameObject* off = musicNote(soundButton, "SoundOff", th::cInkSoft);
  // Sound off: the note struck through.
  GameObject* strike = kit::Node("Strike", off, {0, 0}, {86, 9});
  strike->transform()->SetLocalRotationZ(-45);
  kit::Picture(strike, th::cInk, 4.5f);
  auto* soundSwitch = soundButton->AddComponent<PN::Audio::SoundButtonController>();
  soundSwitch->onImage = on;
  soundSwitch->offImage = off;
  engine::Ref<PN::Audio::SoundButtonController> switchRef(soundSwitch);
  soundButton->GetComponent<engine::Button>()->AddListener([switchRef] {
    if (switchRef) switchRef->ClickCallback();
  });
}

// The screens around a game, lowest first: the tutorial and the passing panels of a game's
// start and end, the result over them (it comes as the "time up" panel fades), the title
// (which starts on top), the sound switch, and then the panels a player opens, whose dim
// layer covers the switch too. The pause menu opens only in play, so it may lie over the
// result and the title.
struct Screens {
  GameObject* title;  // the title's content
  ResultRefs result;
  GameObject* menuClockNote;
};
Screens buildScreens(GameObject* canvas) {
  BuildTutorial(canvas);
  BuildDustbinMenu(canvas);
  BuildCountDown(canvas);
  BuildFinished(canvas);
  const ResultRefs result = BuildResult(canvas);
  GameObject* title = BuildTitle(canvas);
  buildSoundSwitch(canvas);
  GameObject* menuClockNote = BuildMenu(canvas);
  BuildSettings(canvas);
  BuildRulesCard(canvas);
  return {title, result, menuClockNote};
}

// The game flow comes last, so that each frame it sees what the board and the
// panels made of its requests: a new game's board has taken its ready state
// before the flow lets it go idle, and a panel asked to slide is sliding.
void buildFlow(TimeBarController* timeBar, GameObject* timeLimitBackground,
               const Screens& screens) {
  const ResultRefs& result = screens.result;
  GameObject* managers = engine::CreateGameObject("GameSceneManager");
  // The record first: the flow tells it of a first launch's game as the flow is made.
  auto* recorder = managers->AddComponent<GameRecorder>();
  WireRecorderToKeyboard(*recorder);
  // New games take the server's seed tickets when the settings say so.
  if (auto* ranking = RankingSceneManager::InstanceOrNull())
    ranking->useSeedTickets =
        engine::Settings::Current().Get(engine::Settings::cSeedTickets) == "true";
  recorder->takeTicket = [] {
    std::optional<GameRecorder::SeedTicket> ticket;
    if (auto* r = RankingSceneManager::InstanceOrNull())
      if (auto t = r->TakeSeedTicket()) ticket = GameRecorder::SeedTicket{t->id, t->seed};
    return ticket;
  };
  auto* flow = managers->AddComponent<GameSceneManager>();
  managers->AddComponent<ResumeManager>();
  flow->timeBar = timeBar;
  flow->timeLimitBackground = timeLimitBackground;
  flow->menuClockNote = screens.menuClockNote;
  flow->resultModeText = result.modeText;
  flow->resultBestText = result.bestText;
  flow->newBestEffect = result.newBestEffect;
  WireFlowToReviewPrompt(*flow);
}

}  // namespace

void BuildGameScene(engine::Engine& engine) {
  engine::Scene::BuildScope build(engine.scene());
  RankingSceneManager* ranking = buildManagers();
  GameObject* canvas = buildCanvas();
  GameObject* timeLimitBackground = BuildTimeLimitBackground(canvas);
  GameObject* game = buildGameFrame(canvas);
  Text* levelText = buildHeader(game);
  TimeBarController* timeBar = buildPlay(canvas, game, levelText);
  const Screens screens = buildScreens(canvas);
  // Above the screens: the outside services' and the ranking's panels, the driver's hooks and
  // the save notice, the dialogs over everything, and the version label and developer overlays
  // along the bottom edge.
  BuildServicePanels({screens.title, screens.result.panel});
  BuildRankingScreens(ranking);
  canvas->AddComponent<GameDriverHooks>();
  canvas->AddComponent<SaveNoticeController>();
  BuildDialogs();
  // The keyboard plays in the game's layer, under the screens, so the keys reach the board
  // after the panels open over it; made after every panel, it sees each frame what the panels
  // made of it.
  BuildKeyboardPlay(canvas, game, [] {
    if (auto* rules = RulesCard::Instance()) rules->Show();
  });
  buildEdgeObjects(canvas);
  buildFlow(timeBar, timeLimitBackground, screens);
}

void BuildNoticeGalleryScene(engine::Engine& engine) {
  engine::Scene::BuildScope build(engine.scene());
  BuildGameScene(engine);
  engine::CreateGameObject("NoticeGallery")->AddComponent<NoticeGallery>();
}

}  // namespace scene
