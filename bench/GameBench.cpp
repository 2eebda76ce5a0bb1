// Benchmarks of the game scene: a frame while a division chain and its
// effects run (no drawing), with and without the keyboard's controllers, the
// same frames drawn in software, the tutorial's hint in a software window,
// and the bot's whole-game frame rate.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "scene/driver/GameBot.h"
#include "scene/keyboard/KeyFocusController.h"
#include "scene/keyboard/KeyboardPlayController.h"
#include "support/GameSceneRig.h"

namespace {

constexpr double cFrame = game_test::GameSceneRig::cFrame;

// The log is off before the scene is built: a benchmark measures no diagnostics.
struct QuietLog {
  QuietLog() { engine::Log::SetEnabled(false); }
};

// The game scene as the tests build it, on a headless engine with in-memory preferences and
// silent sound: a player past the tutorial in a normal game begun from the title's button, or
// with `first_launch` a new player, whom the game opens on the tutorial.
struct GameWorld : QuietLog {
  explicit GameWorld(bool first_launch = false) : rig(!first_launch, 11) {}

  // A 3 dropped beside a 9 that sits beside a 6 and a 10: three chained passes.
  void StartChain() {
    rig.board().SetSaveData("9,6,10,,,,,,,");
    rig.stock().SetSaveData("3,4,6,8,9,10,12,14,15,16,18,20,21,22,24,");
    rig.Frames(2);
    rig.DragToCell("stock", 1, 0);
  }

  game_test::GameSceneRig rig;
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

// The same frames drawn whole at 1080 x 1920 with SDL's software renderer
// (a full repaint each frame, as the window's first frame or a screenshot).
void BM_GameFrameDrawnSoftware(benchmark::State& state) {
  constexpr int cWidth = 1080, cHeight = 1920;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, cWidth, cHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    GameWorld game;
    game.rig.engine().SetScreenSize(cWidth, cHeight);
    engine::Renderer renderer(sdl);
    renderer.SetTargetSurface(surface);
    game.rig.engine().onDraw = [&] {
      renderer.Draw(game.rig.engine().scene());
      SDL_RenderFlush(sdl);
    };
    runChainFrames(state, game);
    game.rig.engine().onDraw = nullptr;
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_GameFrameDrawnSoftware)->Unit(benchmark::kMillisecond);

// The tutorial's first hint in a 972 x 1728 software window, as the window
// front end draws it: each frame asks whether the picture changed and
// repaints only the changed box (the hint's pulse). draw_time is the part
// spent drawing (Changed, Draw and the flush to the surface).
void BM_TutorialHintFrameSoftware(benchmark::State& state) {
  constexpr int cWidth = 972, cHeight = 1728;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, cWidth, cHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  std::int64_t frames = 0, pixels = 0;
  double drawing = 0;  // seconds
  {
    GameWorld game(true);
    game.rig.engine().SetScreenSize(cWidth, cHeight);
    engine::Renderer renderer(sdl);
    renderer.SetTargetSurface(surface);
    renderer.partialRedraw = true;
    bool timing = false;
    game.rig.engine().onDraw = [&] {
      const auto start = std::chrono::steady_clock::now();
      if (renderer.DrawIfChanged(game.rig.engine().scene())) {
        SDL_RenderFlush(sdl);
        if (timing)
          for (const SDL_Rect& box : renderer.damage()) pixels += std::int64_t{box.w} * box.h;
      }
      if (timing)
        drawing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    game.rig.Frames(120);  // the hint is up and pulsing
    timing = true;
    for (auto _ : state) {
      game.rig.engine().Frame(cFrame, cFrame);
      ++frames;
    }
    game.rig.engine().onDraw = nullptr;
  }
  state.counters["draw_time"] = benchmark::Counter(drawing / static_cast<double>(frames));
  state.counters["pixels_per_frame"] =
      benchmark::Counter(static_cast<double>(pixels) / static_cast<double>(frames));
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_TutorialHintFrameSoftware)->Unit(benchmark::kMicrosecond);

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
