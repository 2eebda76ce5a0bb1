// Benchmarks of the game scene: a frame while a division chain and its
// effects run (no drawing), with and without the keyboard's controllers, and
// the bot's whole-game frame rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "scene/driver/GameBot.h"
#include "scene/keyboard/KeyFocusController.h"
#include "scene/keyboard/KeyboardPlayController.h"
#include "support/GameSceneRig.h"

namespace {

// The log is off before the scene is built: a benchmark measures no diagnostics.
struct QuietLog {
  QuietLog() { engine::Log::SetEnabled(false); }
};

// The game scene as the tests build it: a player past the tutorial in a normal game begun from
// the title's button, on a headless engine with in-memory preferences and silent sound.
struct GameWorld : QuietLog {
  game_test::GameSceneRig rig{true, 11};

  // A 3 dropped beside a 9 that sits beside a 6 and a 10: three chained passes.
  void StartChain() {
    rig.board().SetSaveData("9,6,10,,,,,,,");
    rig.stock().SetSaveData("3,4,6,8,9,10,12,14,15,16,18,20,21,22,24,");
    rig.Frames(2);
    rig.DragToCell("stock", 1, 0);
  }
};

// 150 frames of a chain (2.5 s: passes, particles and combo labels) per iteration.
void runChainFrames(benchmark::State& state, GameWorld& game) {
  constexpr int cFramesPerChain = 150;
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.StartChain();
    state.ResumeTiming();
    game.rig.Frames(cFramesPerChain);
    frames += cFramesPerChain;
  }
  // Seconds per frame (shown with an SI prefix, e.g. 9.1u = 9.1 µs).
  state.counters["time_per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GameFrameDuringChain(benchmark::State& state) {
  GameWorld game;
  runChainFrames(state, game);
}
BENCHMARK(BM_GameFrameDuringChain)->Unit(benchmark::kMillisecond);

// The same frames with the keyboard's two controllers switched off, which
// look for what the keys can reach on every frame: what the rest of the game costs.
void BM_GameFrameDuringChainNoKeys(benchmark::State& state) {
  GameWorld game;
  auto* focus = engine::Scene::Current()->FindObjectOfType<scene::KeyFocusController>();
  auto* board = engine::Scene::Current()->FindObjectOfType<scene::KeyboardPlayController>();
  if (!focus || !board) {
    state.SkipWithError("the scene has no keyboard controllers");
    return;
  }
  focus->SetEnabled(false);
  board->SetEnabled(false);
  runChainFrames(state, game);
}
BENCHMARK(BM_GameFrameDuringChainNoKeys)->Unit(benchmark::kMillisecond);

void BM_BotGame(benchmark::State& state) {
  GameWorld game;
  scene::GameBot bot(game.rig.engine());
  std::int64_t frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t before = bot.framesRun();
    auto reports = bot.Play(1);
    benchmark::DoNotOptimize(reports);
    frames += bot.framesRun() - before;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["frames_per_second"] = frames / seconds;
}
BENCHMARK(BM_BotGame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
