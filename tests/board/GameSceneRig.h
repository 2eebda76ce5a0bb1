// The game's scene on a headless engine with an in-memory preference store
// and the silent sound device, driven by synthesised pointer input, for the
// tests of the board, stock, slots and keep field.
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
#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "flow/GameSceneManager.h"
#include "scene/GameScene.h"

namespace game_test {

class GameSceneRig {
 public:
  static constexpr double cFrame = 1.0 / 60.0;

  // `platform`: a platform of the test's own to install instead of the rig's.
  explicit GameSceneRig(bool tutorial_finished = false, std::uint64_t seed = 7, int width = 540,
                        int height = 960, engine::Platform* platform = nullptr)
      : prefs_(engine::Prefs::InMemory()) {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::Seed(seed);
    engine::Screen::SetSize(width, height);
    engine::PlayerPrefs::Install(prefs_.get());
    engine::Platform::Install(platform ? platform : &platform_);
    engine::Audio::Install(&audio_);
    if (tutorial_finished) engine::PlayerPrefs::SetInt("isTutorialFinished", 1);
    BlockController::blockBeginDragged = nullptr;
    BlockController::blockInDustbin = nullptr;
    MFSlotController::ClearDropCounter();
    SlotController::lastDroppedTime = 0;
    engine_ = std::make_unique<engine::Engine>();
    engine_->onFrameEnd.push_back([this] { audio_.Advance(engine::Time::DeltaTime()); });
    scene::BuildGameScene(*engine_);
    Frames(2);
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

  void Frame() { engine_->Frame(cFrame, cFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  // The screen point of a driver point word ("stock", "keep", "cell").
  engine::Vec2 Point(const std::string& word, int x = 0, int y = 0) {
    const engine::DebugHooks::PointWord* p = engine::DebugHooks::FindPoint(word);
    const std::string args[2] = {std::to_string(x), std::to_string(y)};
    auto point = p ? p->resolve(std::span<const std::string>(args, p->argCount)) : std::nullopt;
    return point.value_or(engine::Vec2{-1000, -1000});
  }

  // Press at `from`, move in steps to `to`, release: a real drag.
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    using T = engine::InputEvent::Type;
    engine_->QueueInput({.type = T::PointerDown, .position = from});
    Frame();
    moveTo_(from, to);
    engine_->QueueInput({.type = T::PointerUp, .position = to});
    Frame();
  }
  // A drag that passes `via` on its way to `to` (out of a slot and back into
  // it, say). Returns whether a block was being dragged at `via`.
  bool DragVia(engine::Vec2 from, engine::Vec2 via, engine::Vec2 to) {
    using T = engine::InputEvent::Type;
    engine_->QueueInput({.type = T::PointerDown, .position = from});
    Frame();
    moveTo_(from, via);
    const bool dragging = static_cast<bool>(BlockController::blockBeginDragged);
    moveTo_(via, to);
    engine_->QueueInput({.type = T::PointerUp, .position = to});
    Frame();
    return dragging;
  }
  void DragToCell(const std::string& from, int x, int y) { Drag(Point(from), Point("cell", x, y)); }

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
  // Pointer moves in six steps, one a frame.
  void moveTo_(engine::Vec2 from, engine::Vec2 to) {
    for (int i = 1; i <= 6; ++i) {
      engine_->QueueInput({.type = engine::InputEvent::Type::PointerMove,
                           .position = from + (to - from) * (i / 6.0f)});
      Frame();
    }
  }

  std::unique_ptr<engine::Prefs> prefs_;
  engine::HeadlessPlatform platform_;
  engine::SilentAudioDevice audio_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace game_test
