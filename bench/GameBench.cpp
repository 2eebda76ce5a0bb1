// Benchmarks of the game scene: a frame while a division chain and its
// effects run (no drawing), with and without the keyboard's controllers, the
// same frames drawn in software, the tutorial's hint in a software window,
// and the bot's whole-game frame rate.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <memory>

#include "board/MainFieldController.h"
#include "board/StockFieldController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/PointerGesture.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "flow/GameSceneManager.h"
#include "flow/TitleSceneManager.h"
#include "scene/build/GameSceneBuilder.h"
#include "scene/driver/GameBot.h"
#include "scene/keyboard/KeyFocusController.h"
#include "scene/keyboard/KeyboardPlayController.h"

namespace {

constexpr double cFrame = 1.0 / 60.0;

// The game scene on a headless engine with in-memory preferences and silent sound.
struct GameWorld {
  // `first_launch`: a new player, whom the game opens on the tutorial.
  explicit GameWorld(bool first_launch = false) : prefs(engine::Prefs::InMemory()) {
    engine::Log::SetEnabled(false);
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::Seed(11);
    engine::Screen::SetSize(540, 960);
    engine::PlayerPrefs::Install(prefs.get());
    if (!first_launch) {
      // A player past the tutorial, on the title.
      engine::PlayerPrefs::SetInt(GameSceneManager::IS_FIRST_KEY, 1);
      engine::PlayerPrefs::SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
      engine::PlayerPrefs::SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
    }
    engine::Audio::Install(&audio);
    world = std::make_unique<engine::Engine>();
    world->onFrameEnd.push_back([this] { audio.Advance(engine::Time::DeltaTime()); });
    scene::BuildGameScene(*world);
    Frames(3);
    if (first_launch) return;
    // The title's normal-mode button, then the frames until the game is on.
    TitleSceneManager::Instance()->GoToNormalMode();
    for (int i = 0;
         i < 600 && GameSceneManager::Instance()->State() != GameSceneManager::eStateGame; ++i)
      Frames(1);
  }
  ~GameWorld() {
    world.reset();
    engine::Audio::Install(nullptr);
    engine::PlayerPrefs::Install(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(cFrame, cFrame);
  }
  engine::Vec2 Point(const char* word, int x = 0, int y = 0) {
    const auto* p = engine::DebugHooks::FindPoint(word);
    const std::string args[2] = {std::to_string(x), std::to_string(y)};
    return p->resolve(std::span<const std::string>(args, p->argCount)).value_or(engine::Vec2{});
  }
  // A 3 dropped beside a 9 that sits beside a 6 and a 10: three chained passes.
  void StartChain() {
    MainFieldController::Instance()->SetSaveData("9,6,10,,,,,,,");
    StockFieldController::Instance()->SetSaveData("3,4,6,8,9,10,12,14,15,16,18,20,21,22,24,");
    Frames(2);
    engine::PointerGesture::Drag(Point("stock"), Point("cell", 1, 0), 6).Run(*world, [this] {
      Frames(1);
    });
  }

  std::unique_ptr<engine::Prefs> prefs;
  engine::SilentAudioDevice audio;
  std::unique_ptr<engine::Engine> world;
};

// 150 frames of a chain (2.5 s: passes, particles and combo labels) per iteration.
void runChainFrames(benchmark::State& state, GameWorld& game) {
  constexpr int cFramesPerChain = 150;
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.StartChain();
    state.ResumeTiming();
    for (int i = 0; i < cFramesPerChain; ++i) game.world->Frame(cFrame, cFrame);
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

// The same frames with the keyboard's two controllers switched off: what the rest of the game
// costs, and so what the keyboard adds to a frame (a look at the panels' switches and at the
// pointer; what the keys reach is worked out only when a key comes or a panel changes).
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
    game.world->SetScreenSize(cWidth, cHeight);
    engine::Renderer renderer(sdl);
    renderer.SetTargetSurface(surface);
    game.world->onDraw = [&] {
      renderer.Draw(game.world->scene());
      SDL_RenderFlush(sdl);
    };
    runChainFrames(state, game);
    game.world->onDraw = nullptr;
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
    game.world->SetScreenSize(cWidth, cHeight);
    engine::Renderer renderer(sdl);
    renderer.SetTargetSurface(surface);
    renderer.partialRedraw = true;
    bool timing = false;
    game.world->onDraw = [&] {
      const auto start = std::chrono::steady_clock::now();
      if (renderer.DrawIfChanged(game.world->scene())) {
        SDL_RenderFlush(sdl);
        if (timing)
          for (const SDL_Rect& box : renderer.damage()) pixels += std::int64_t{box.w} * box.h;
      }
      if (timing)
        drawing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    game.Frames(120);  // the hint is up and pulsing
    timing = true;
    for (auto _ : state) {
      game.world->Frame(cFrame, cFrame);
      ++frames;
    }
    game.world->onDraw = nullptr;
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
  scene::GameBot bot(*game.world);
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
