// The text table's costs at start: reading the shipped table (libxml2 parse,
// path selection, the map of texts), and the game scene's first frame with
// every label substituted and drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "pn/translate/Config.h"
#include "pn/translate/TranslateManager.h"
#include "scene/build/GameSceneBuilder.h"

namespace {

// Read("Text/texts") as the game does it at start: the file, the parse and the table.
void BM_ReadTextTable(benchmark::State& state) {
  auto& table = PN::Translate::TranslateManager::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(table.Read("Text/texts"));
  state.counters["texts"] = static_cast<double>(table.Texts().size());
}
BENCHMARK(BM_ReadTextTable)->Unit(benchmark::kMillisecond);

// Building the game scene and running and drawing its first frame at 540 x 960 in Japanese,
// fonts and text textures fresh. text_textures counts the textures the frame made;
// texts_drawn the texts it drew: each text makes its texture once.
void BM_GameSceneFirstFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  PN::Scene::Config::ChangeLanguage("ja");
  auto prefs = engine::Prefs::InMemory();
  engine::PlayerPrefs::Install(prefs.get());
  engine::SilentAudioDevice audio;
  engine::Audio::Install(&audio);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  std::size_t created = 0, drawnTexts = 0;
  for (auto _ : state) {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Screen::SetSize(540, 960);
    engine::Engine e;
    engine::Renderer renderer(sdl);
    e.onDraw = [&] { renderer.Draw(e.scene()); };
    scene::BuildGameScene(e);
    e.Frame(1.0 / 60, 1.0 / 60);
    created = renderer.textTexturesCreated();
    drawnTexts = 0;
    for (const auto& cmd : renderer.lastDrawn().commands())
      drawnTexts += cmd.kind == engine::DrawCommand::Kind::Text;
  }
  state.counters["text_textures"] = static_cast<double>(created);
  state.counters["texts_drawn"] = static_cast<double>(drawnTexts);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  engine::Audio::Install(nullptr);
  engine::PlayerPrefs::Install(nullptr);
  PN::Scene::Config::UseSystemLanguage();
}
BENCHMARK(BM_GameSceneFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
