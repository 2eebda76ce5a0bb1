// The preference store's costs at start and per frame: opening a store of a played game (its
// health judged on copies first), with and without a log left by a crash, and one commit of a
// saved step's seven keys.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/platform/TempFolder.h"
#include "engine/prefs/Prefs.h"

namespace {

// A store about the size a long-played game leaves: eleven saved steps and the rest.
void fill(engine::Prefs& prefs) {
  for (int slot = 0; slot < 11; ++slot) {
    const std::string s = std::to_string(slot);
    prefs.SetString("mainfFieldNumberKey" + s, "12,7,33,2,,18,5,9,44,");
    prefs.SetString("stockfFieldNumberKey" + s, "4,10,3,22,20,4,2,21,15,20,2,4,45,21,");
    for (const char* key : {"keepfFieldNumberKey", "currScoreKey", "currDropCountKey",
                            "nextDustbinEnableCountKey", "birthCounterKey"})
      prefs.SetInt(key + s, slot * 37);
  }
  for (int i = 0; i < 100; ++i)
    prefs.SetString("ranking" + std::to_string(i), std::string(40, 'r'));
}

void BM_OpenStore(benchmark::State& state) {
  const bool withLog = state.range(0) != 0;
  engine::TempFolder folder("quolix-bench-prefs-");
  const auto file = folder.path() / "prefs.sqlite3";
  fill(*engine::Prefs::Open(file));
  if (withLog) {
    // A crash right after a commit leaves the log beside the file.
    if (fork() == 0) {
      auto* prefs = engine::Prefs::Open(file).release();
      prefs->SetInt("currStepIndex", 5);
      prefs->Commit();
      _exit(0);
    }
    wait(nullptr);
  }
  for (auto _ : state) {
    auto prefs = engine::Prefs::Open(file);
    benchmark::DoNotOptimize(prefs->GetInt("currStepIndex"));
    state.PauseTiming();
    prefs.reset();
    if (withLog && fork() == 0) {
      auto* again = engine::Prefs::Open(file).release();
      again->SetInt("currStepIndex", 6);
      again->Commit();
      _exit(0);
    }
    if (withLog) wait(nullptr);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenStore)->Arg(0)->Arg(1)->ArgName("withLog")->Unit(benchmark::kMillisecond);

void BM_CommitOneStep(benchmark::State& state) {
  engine::TempFolder folder("quolix-bench-prefs-");
  auto prefs = engine::Prefs::Open(folder.path() / "prefs.sqlite3");
  fill(*prefs);
  prefs->Commit();
  int step = 0;
  for (auto _ : state) {
    const std::string s = std::to_string(step % 11);
    prefs->SetString("mainfFieldNumberKey" + s, std::to_string(step) + ",7,33,2,,18,5,9,44,");
    prefs->SetString("stockfFieldNumberKey" + s, "4,10,3,22,20,4,2,21,15,20,2,4,45,21,");
    for (const char* key : {"keepfFieldNumberKey", "currScoreKey", "currDropCountKey",
                            "nextDustbinEnableCountKey", "birthCounterKey"})
      prefs->SetInt(key + s, step);
    prefs->SetInt("currStepIndex", step++);
    benchmark::DoNotOptimize(prefs->Commit());
  }
}
BENCHMARK(BM_CommitOneStep)->Unit(benchmark::kMillisecond);

}  // namespace
