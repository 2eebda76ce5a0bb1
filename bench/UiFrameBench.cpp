// Frame costs of a 500-object UI screen: the engine's frame step alone, the
// draw list, and a full drawn frame with the software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "UiBenchScene.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

// Update, routines, layout and GUI of one frame, nothing drawn.
void BM_FrameStep(benchmark::State& state) {
  Engine engine;
  engine.SetScreenSize(kWidth, kHeight);
  bench::BuildUiBenchScene(engine);
  engine.Frame(1.0 / 60, 1.0 / 60);  // first frame runs the Start hooks
  for (auto _ : state) engine.Frame(1.0 / 60, 1.0 / 60);
  state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

// Building the draw list (what Changed() costs a still frame, plus a compare).
void BM_DrawListBuild(benchmark::State& state) {
  Engine engine;
  engine.SetScreenSize(kWidth, kHeight);
  bench::BuildUiBenchScene(engine);
  engine.Frame(1.0 / 60, 1.0 / 60);
  DrawList list;
  for (auto _ : state) {
    list.Build(engine.scene(), kWidth, kHeight);
    benchmark::DoNotOptimize(list.commands().data());
  }
  state.counters["commands"] = static_cast<double>(list.commands().size());
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

// A frame step plus drawing the whole frame at width x height with SDL's
// software renderer. text_textures_created counts text renderings in the
// steady state (after the first frames filled the cache): it must stay 0.
void drawnFrameSoftware(benchmark::State& state, int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  std::size_t created = 0;
  int texts = 0;
  {
    Engine engine;
    engine.SetScreenSize(width, height);
    texts = bench::BuildUiBenchScene(engine);
    Renderer renderer(sdl);
    renderer.SetTargetSurface(surface);
    engine.onDraw = [&] {
      renderer.Draw(engine.scene());
      SDL_RenderFlush(sdl);
    };
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60, 1.0 / 60);  // warm the caches
    const std::size_t before = renderer.textTexturesCreated();
    for (auto _ : state) engine.Frame(1.0 / 60, 1.0 / 60);
    created = renderer.textTexturesCreated() - before;
    state.counters["draw_commands"] = static_cast<double>(renderer.lastDrawn().commands().size());
  }
  state.counters["texts"] = texts;
  state.counters["text_textures_created"] = static_cast<double>(created);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

void BM_DrawnFrameSoftware(benchmark::State& state) { drawnFrameSoftware(state, kWidth, kHeight); }
BENCHMARK(BM_DrawnFrameSoftware)->Unit(benchmark::kMillisecond);

// The same at the layout's full size, 1080 x 1920 pixels.
void BM_DrawnFrameSoftwareFullSize(benchmark::State& state) {
  drawnFrameSoftware(state, 1080, 1920);
}
BENCHMARK(BM_DrawnFrameSoftwareFullSize)->Unit(benchmark::kMillisecond);

// Changed() on a still frame: the list is built and compared, nothing drawn.
void BM_ChangedStillFrame(benchmark::State& state) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    Engine engine;
    engine.SetScreenSize(kWidth, kHeight);
    bench::BuildUiBenchScene(engine);
    engine.Frame(1.0 / 60, 1.0 / 60);
    Renderer renderer(sdl);
    renderer.SetTargetSurface(surface);
    renderer.Draw(engine.scene());
    bool changed = false;
    for (auto _ : state) {
      changed = renderer.Changed(engine.scene());
      benchmark::DoNotOptimize(changed);
    }
    if (changed) state.SkipWithError("a still scene reported a change");
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_ChangedStillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
