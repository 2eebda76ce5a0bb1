// How long the frames of a played game wait for the preference file: the game
// commits at the end of every frame that wrote something (a saved step, a best
// score), here on a store on this machine's disk, through the store's writer
// thread as the front ends do. (One step's commit on its own, waited for, is
// BM_CommitOneStep in PrefsBench.cpp.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/TempFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "flow/GameSceneManager.h"
#include "scene/build/GameSceneBuilder.h"
#include "scene/driver/GameBot.h"

namespace {

void BM_PlayedGameFramesWaitingForTheDisk(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::TempFolder folder("quolix-bench-played-");
  auto prefs = engine::Prefs::Open(folder.path() / "prefs.sqlite3");
  engine::PlayerPrefs::Install(prefs.get());
  // A player past the tutorial, on the title.
  engine::PlayerPrefs::SetInt(GameSceneManager::IS_FIRST_KEY, 1);
  engine::PlayerPrefs::SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
  engine::PlayerPrefs::SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
  prefs->Commit();
  engine::SilentAudioDevice audio;
  engine::Audio::Install(&audio);
  engine::Time::Reset();
  engine::Input::Reset();
  engine::Random::Seed(5);
  engine::Screen::SetSize(540, 960);
  std::vector<double> waits;  // seconds the frames that wrote spent committing
  std::int64_t frames = 0;
  {
    engine::Engine world;
    world.onFrameEnd.push_back([&] {
      ++frames;
      if (!prefs->HasPendingWrites()) return;
      const auto start = std::chrono::steady_clock::now();
      prefs->CommitInBackground();
      waits.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    });
    scene::BuildGameScene(world);
    scene::GameBot bot(world);
    for (auto _ : state) {
      const auto reports = bot.Play(1);
      if (reports.empty() || !reports[0].finished) state.SkipWithError("the game did not end");
    }
  }
  prefs->WaitForBackgroundCommits();
  engine::Audio::Install(nullptr);
  engine::PlayerPrefs::Install(nullptr);
  std::sort(waits.begin(), waits.end());
  const auto at = [&](double q) {
    return waits.empty() ? 0.0 : waits[static_cast<size_t>(q * (waits.size() - 1))];
  };
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["frames_writing"] = static_cast<double>(waits.size());
  state.counters["median_wait_ms"] = at(0.5) * 1e3;
  state.counters["p99_wait_ms"] = at(0.99) * 1e3;
  state.counters["max_wait_ms"] = at(1.0) * 1e3;
}
BENCHMARK(BM_PlayedGameFramesWaitingForTheDisk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
