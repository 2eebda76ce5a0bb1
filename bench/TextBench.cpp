// Text rendering costs: a first frame's labels, each at its own size, drawn
// with fresh fonts; and new texts in a running game, where sizes alternate.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextCache.h"

namespace {

using namespace engine;

// Label sizes of the game's first frame (pixels), with texts of that kind.
constexpr int kSizes[] = {32, 61, 83, 54, 97, 13, 14, 15, 16, 17, 18, 20, 21, 22, 24, 25, 27, 28};
constexpr const char* kTexts[] = {"LEVEL", "1",  "0", "0", "24", "40", "44", "2",  "15",
                                  "8",     "12", "2", "6", "8",  "10", "3",  "10", "4"};

struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ~Target() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
};

TextCache::Request label(const char* text, int size) {
  TextCache::Request r;
  r.text = text;
  r.bold = true;
  r.pixelSize = size;
  r.shrinkToFit = true;
  r.boxWidth = 4 * size;
  r.boxHeight = 2 * size;
  return r;
}

// Everything from opening the fonts to the last label's texture.
void BM_FirstFrameLabels(benchmark::State& state) {
  Target target;
  for (auto _ : state) {
    FontLibrary fonts;
    TextCache texts(target.sdl, fonts);
    for (std::size_t i = 0; i < std::size(kSizes); ++i)
      benchmark::DoNotOptimize(texts.Get(label(kTexts[i], kSizes[i])));
  }
  state.counters["labels"] = static_cast<double>(std::size(kSizes));
}
BENCHMARK(BM_FirstFrameLabels)->Unit(benchmark::kMillisecond);

// One new text per iteration, cycling through the sizes with warm fonts.
void BM_NewTextAlternatingSizes(benchmark::State& state) {
  Target target;
  FontLibrary fonts;
  TextCache texts(target.sdl, fonts, std::size_t{1} << 20);  // bytes of pixels
  int n = 0;
  std::string text;
  for (auto _ : state) {
    text = std::to_string(n * 7919);  // never cached
    benchmark::DoNotOptimize(texts.Get(label(text.c_str(), kSizes[n % std::size(kSizes)])));
    ++n;
  }
}
BENCHMARK(BM_NewTextAlternatingSizes)->Unit(benchmark::kMicrosecond);

}  // namespace
