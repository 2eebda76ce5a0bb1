// The game's scene on a headless engine with an in-memory preference store,
// the silent sound device and a headless platform, driven by synthesised
// pointer and key input, for the tests of the board, the stock, the slots,
// the keep field and the game flow.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BlockController.h"
#include "board/KeepFieldController.h"
#include "board/MFSlotController.h"
#include "board/MainFieldController.h"
#include "board/SlotController.h"
#include "board/StockFieldController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "flow/GameSceneManager.h"
#include "flow/IntrodcutionManager.h"
#include "flow/TitleSceneManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "scene/build/GameSceneBuilder.h"
#include "support/PointerDrag.h"

namespace game_test {

class GameSceneRig {
 public:
  static constexpr double cFrame = 1.0 / 60.0;

  // A player's first launch (the tutorial runs), or, with `tutorial_finished`, a normal game
  // begun from the title by its mode button, ready for the first drop.
  // `platform`: a platform of the test's own to install instead of the rig's.
  explicit GameSceneRig(bool tutorial_finished = false, std::uint64_t seed = 7, int width = 540,
                        int height = 960, engine::Platform* platform = nullptr)
      : ownPrefs_(engine::Prefs::InMemory()), platformInUse_(platform ? platform : &platform_) {
    if (tutorial_finished) {
      // What the tutorial of an earlier launch left.
      engine::PlayerPrefs::Install(ownPrefs_.get());
      engine::PlayerPrefs::SetInt(GameSceneManager::IS_FIRST_KEY, 1);
      engine::PlayerPrefs::SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
      engine::PlayerPrefs::SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
    }
    launch_(*ownPrefs_, seed, width, height);
    if (tutorial_finished)
      StartFromTitle("NormalModeButton");
    else
      untilTitleGone_();
  }
  // The preferences of a player past the tutorial whose last game is over: a launch on them
  // shows the title.
  static std::unique_ptr<engine::Prefs> PastTheTutorial() {
    auto prefs = engine::Prefs::InMemory();
    prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
    prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
    prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
    return prefs;
  }

  // A launch on `prefs` as an earlier run left them; nothing is pressed.
  GameSceneRig(engine::Prefs& prefs, std::uint64_t seed) : platformInUse_(&platform_) {
    launch_(prefs, seed, 540, 960);
  }

  ~GameSceneRig() {
    engine_.reset();
    engine::Audio::Install(nullptr);
    engine::Platform::Install(nullptr);
    engine::PlayerPrefs::Install(nullptr);
  }

  engine::Engine& engine() { return *engine_; }
  MainFieldController& board() { return *MainFieldController::Instance(); }
  StockFieldController& stock() { return *StockFieldController::Instance(); }
  KeepFieldController& keep() { return *KeepFieldController::Instance(); }
  GameSceneManager& flow() { return *GameSceneManager::Instance(); }
  engine::HeadlessPlatform& platform() { return platform_; }
  engine::Prefs& prefs() { return *prefs_; }

  void Frame() { engine_->Frame(cFrame, cFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  // Frames until `done` holds, at most `seconds`; whether it came.
  template <class F>
  bool Until(F done, double seconds = 30) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool UntilState(int state, double seconds = 30) {
    return Until([&] { return flow().State() == state; }, seconds);
  }

  // The screen point of a driver point word ("stock", "keep", "cell", "dustbin").
  engine::Vec2 Point(const std::string& word, int x = 0, int y = 0) {
    const engine::DebugHooks::PointWord* p = engine::DebugHooks::FindPoint(word);
    const std::string args[2] = {std::to_string(x), std::to_string(y)};
    auto point = p ? p->resolve(std::span<const std::string>(args, p->argCount)) : std::nullopt;
    return point.value_or(engine::Vec2{-1000, -1000});
  }

  // Press at `from`, move to `to` in six steps, release: a real mouse drag.
  void Drag(engine::Vec2 from, engine::Vec2 to) { pointer_().Drag(from, to, cDragSteps); }
  // A drag that passes `via` on its way to `to` (out of a slot and back into
  // it, say). Returns whether a block was being dragged at `via`.
  bool DragVia(engine::Vec2 from, engine::Vec2 via, engine::Vec2 to) {
    test_support::PointerDrag pointer = pointer_();
    pointer.Press(from);
    pointer.MoveTo(from, via, cDragSteps);
    const bool dragging = static_cast<bool>(BlockController::blockBeginDragged);
    pointer.MoveTo(via, to, cDragSteps);
    pointer.Release(to);
    return dragging;
  }
  void DragToCell(const std::string& from, int x, int y) { Drag(Point(from), Point("cell", x, y)); }

  // A press and release on the centre of the active object `name`; false when there is none.
  bool Click(const std::string& name) {
    const auto at = engine::DebugHooks::ScreenCentreOf(name);
    if (!at) return false;
    pointer_().Click(*at);
    return true;
  }
  // Escape pressed and released.
  void BackKey() { Key(engine::KeyCode::Escape); }
  // A key pressed and released, a frame each; with `shift` or `control` held meanwhile.
  void Key(engine::KeyCode key, bool shift = false, bool control = false) {
    using T = engine::InputEvent::Type;
    if (control) engine_->QueueInput({.type = T::KeyDown, .key = engine::KeyCode::Control});
    if (shift) engine_->QueueInput({.type = T::KeyDown, .key = engine::KeyCode::Shift});
    engine_->QueueInput({.type = T::KeyDown, .key = key});
    Frame();
    engine_->QueueInput({.type = T::KeyUp, .key = key});
    if (shift) engine_->QueueInput({.type = T::KeyUp, .key = engine::KeyCode::Shift});
    if (control) engine_->QueueInput({.type = T::KeyUp, .key = engine::KeyCode::Control});
    Frame();
  }
  // Control held with `key` (Ctrl+N, Ctrl+Q).
  void CtrlKey(engine::KeyCode key) { Key(key, false, true); }
  // What took the last key: the name of its object ("" for nothing).
  std::string KeyTaker() {
    engine::Component* c = engine_->eventSystem().lastKeyTaker();
    return c ? c->gameObject()->name() : "";
  }

  // On the title: the mode button, then frames until the game is on.
  void StartFromTitle(const std::string& button) {
    Until([&] { return flow().State() == GameSceneManager::eStateTitle; }, 5);
    Seconds(0.5);
    Click(button);
    UntilState(GameSceneManager::eStateGame, 10);
    untilTitleGone_();
    Settle();
  }

  // The tutorial's four drops, each on its hint's cell once the hint is up; false if one was
  // not taken.
  bool PlayTutorial() {
    const int cells[4][2] = {{1, 1}, {1, 2}, {1, 2}, {1, 0}};
    const int states[4] = {IntrodcutionManager::cStateDrop1, IntrodcutionManager::cStateDrop2,
                           IntrodcutionManager::cStateDrop3, IntrodcutionManager::cStateDrop4};
    auto* tutorial = IntrodcutionManager::Instance();
    for (int i = 0; i < 4; ++i) {
      if (!tutorial || !Until([&] { return tutorial->State() == states[i]; })) return false;
      Settle();
      DragToCell("stock", cells[i][0], cells[i][1]);
      if (MFSlotController::GetDropCounter() != i + 1) return false;
    }
    return true;
  }

  // Frames until the board and the stock have settled (at most `seconds`).
  void Settle(double seconds = 10) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (board().IsStableIdle() && stock().IsStable()) return;
      Frame();
    }
  }

  int StockNumber() {
    BlockController* b = stock().slot() ? stock().slot()->block() : nullptr;
    return b ? b->number : 0;
  }

 private:
  // The title takes the pointer until it has slid away.
  void untilTitleGone_() {
    Until([] { return TitleSceneManager::Instance()->sceneObj->IsFinishSlideOut(); }, 3);
  }

  static constexpr int cDragSteps = 6;  // pointer moves of a drag, one a frame
  test_support::PointerDrag pointer_() {
    return test_support::PointerDrag(*engine_, [this] { Frame(); });
  }

  void launch_(engine::Prefs& prefs, std::uint64_t seed, int width, int height) {
    prefs_ = &prefs;
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::Seed(seed);
    engine::Screen::SetSize(width, height);
    engine::PlayerPrefs::Install(prefs_);
    engine::Platform::Install(platformInUse_);
    engine::Audio::Install(&audio_);
    BlockController::blockBeginDragged = nullptr;
    BlockController::blockInDustbin = nullptr;
    MFSlotController::ClearDropCounter();
    SlotController::lastDroppedTime = 0;
    engine_ = std::make_unique<engine::Engine>();
    engine_->onFrameEnd.push_back([this] { audio_.Advance(engine::Time::DeltaTime()); });
    scene::BuildGameScene(*engine_);
    Frames(2);
  }

  std::unique_ptr<engine::Prefs> ownPrefs_;
  engine::Prefs* prefs_ = nullptr;
  engine::HeadlessPlatform platform_;
  engine::Platform* platformInUse_;
  engine::SilentAudioDevice audio_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace game_test
