// Benchmarks of game records: the size of a time-limit game's record (played to its end, the
// board full or the three minutes out) when the mouse moves as a person's does (it travels to
// the block and to the cell on eased, shaky paths, and wanders while the board settles), and
// the time the verifier takes to play a bot's game back, per game, in the process (no exec,
// no start-up of a program).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "app/Options.h"
#include "app/RecordPlayer.h"
#include "board/BlockController.h"
#include "board/KeepFieldController.h"
#include "board/MainFieldController.h"
#include "board/SlotController.h"
#include "board/StockFieldController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "flow/GameRecorder.h"
#include "flow/GameSceneManager.h"
#include "flow/TimeBarController.h"
#include "flow/TitleSceneManager.h"
#include "record/RecordCodec.h"
#include "scene/build/GameSceneBuilder.h"
#include "scene/driver/GameBot.h"

namespace {

constexpr double cFrame = 1.0 / 60.0;

// The game scene on a headless engine with preferences in memory, past the tutorial, a
// time-limit game started from the title.
struct TimeLimitWorld {
  explicit TimeLimitWorld(std::uint64_t seed) : prefs(engine::Prefs::InMemory()) {
    engine::Log::SetEnabled(false);
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::Seed(seed);
    engine::Screen::SetSize(540, 960);
    engine::PlayerPrefs::Install(prefs.get());
    engine::PlayerPrefs::SetInt(GameSceneManager::IS_FIRST_KEY, 1);
    engine::PlayerPrefs::SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
    engine::PlayerPrefs::SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
    engine::Audio::Install(&audio);
    world = std::make_unique<engine::Engine>();
    world->onFrameEnd.push_back([this] { audio.Advance(engine::Time::DeltaTime()); });
    scene::BuildGameScene(*world);
    Frame();
    Frame();
  }
  ~TimeLimitWorld() {
    world.reset();
    engine::Audio::Install(nullptr);
    engine::PlayerPrefs::Install(nullptr);
  }
  void Frame() { world->Frame(cFrame, cFrame); }
  engine::Vec2 Point(const char* word, int x = 0, int y = 0) {
    const auto* p = engine::DebugHooks::FindPoint(word);
    const std::string args[2] = {std::to_string(x), std::to_string(y)};
    return p->resolve(std::span<const std::string>(args, p->argCount)).value_or(engine::Vec2{});
  }

  std::unique_ptr<engine::Prefs> prefs;
  engine::SilentAudioDevice audio;
  std::unique_ptr<engine::Engine> world;
};

int flowState() {
  auto* flow = GameSceneManager::InstanceOrNull();
  return flow ? flow->State() : -1;
}

// A mouse as a hand moves it: eased travel along a slight curve with a tremor, and small
// wandering moves (on about half the frames) while the hand waits.
class HumanMouse {
 public:
  HumanMouse(TimeLimitWorld& w, std::uint32_t seed) : w_(w), random_(seed) {}

  void TravelTo(engine::Vec2 target) {
    const engine::Vec2 from = at_;
    const int frames = std::uniform_int_distribution<int>(16, 34)(random_);
    // A bow to one side of the straight line.
    const engine::Vec2 d = target - from;
    const engine::Vec2 side{-d.y, d.x};
    const float bow = std::uniform_real_distribution<float>(-0.2f, 0.2f)(random_);
    std::normal_distribution<float> tremor(0.0f, 1.2f);
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / frames;
      const float eased = t * t * (3 - 2 * t);
      const float arc = 4 * eased * (1 - eased) * bow;
      engine::Vec2 p = from + d * eased + side * arc;
      if (i < frames) p = p + engine::Vec2{tremor(random_), tremor(random_)};
      move_(p);
      w_.Frame();
    }
  }
  void Press() {
    w_.world->QueueInput({.type = engine::InputEvent::Type::PointerDown, .position = at_});
    w_.Frame();
  }
  void Release() {
    w_.world->QueueInput({.type = engine::InputEvent::Type::PointerUp, .position = at_});
    w_.Frame();
  }
  // Waits `frames` frames, now and then nudging the mouse.
  void Wander(int frames) {
    std::normal_distribution<float> nudge(0.0f, 2.5f);
    for (int i = 0; i < frames; ++i) {
      if (std::bernoulli_distribution(0.5)(random_))
        move_(at_ + engine::Vec2{nudge(random_), nudge(random_)});
      w_.Frame();
    }
  }
  int Pause() { return std::uniform_int_distribution<int>(15, 70)(random_); }

 private:
  // The window reports the mouse in whole pixels, and only when it moved.
  void move_(engine::Vec2 p) {
    p = {std::round(p.x), std::round(p.y)};
    if (p.x == at_.x && p.y == at_.y) return;
    at_ = p;
    w_.world->QueueInput({.type = engine::InputEvent::Type::PointerMove, .position = p});
  }
  TimeLimitWorld& w_;
  std::mt19937 random_;
  engine::Vec2 at_{270, 480};
};

// A time-limit game played to its end with the bot's choices and a person's mouse; the record's
// bytes at its end (empty when it did not end).
std::string humanPacedGame(std::uint64_t seed, int& moves, std::int64_t& frames) {
  TimeLimitWorld w(seed);
  HumanMouse mouse(w, static_cast<std::uint32_t>(seed));
  TitleSceneManager::Instance()->GoToTimeLimitMode();
  moves = 0;
  const std::int64_t start = engine::Time::frameCount();
  for (int guard = 0; guard < 20000; ++guard) {
    const int state = flowState();
    if (state == GameSceneManager::eStateResult) break;
    auto* flow = GameSceneManager::Instance();
    auto* board = MainFieldController::Instance();
    auto* stock = StockFieldController::Instance();
    const bool running =
        flow->timeBar && flow->timeBar->State() != TimeBarController::EState::sleep;
    const BlockController* current = stock->slot() ? stock->slot()->block() : nullptr;
    if (state != GameSceneManager::eStateGame || !running || !current || !board->IsStableIdle() ||
        !stock->IsStable() || board->IsFull()) {
      mouse.Wander(5);
      continue;
    }
    const auto m = scene::GameBot::Choose(board->Grid(), current->number,
                                          KeepFieldController::Instance()->GetSaveData(),
                                          stock->Supply().PreNumbers()[0]);
    const engine::Vec2 from =
        w.Point(m.from == scene::GameBot::Move::From::Stock ? "stock" : "keep");
    const engine::Vec2 to =
        m.to == scene::GameBot::Move::To::Keep ? w.Point("keep") : w.Point("cell", m.x, m.y);
    mouse.TravelTo(from);
    mouse.Press();
    mouse.TravelTo(to);
    mouse.Release();
    ++moves;
    mouse.Wander(mouse.Pause());
  }
  frames = engine::Time::frameCount() - start;
  auto* recorder = GameRecorder::InstanceOrNull();
  return recorder && flowState() == GameSceneManager::eStateResult ? recorder->LastRecord() : "";
}

void BM_RecordOfAHumanPacedTimeLimitGame(benchmark::State& state) {
  std::string record;
  int moves = 0;
  std::int64_t frames = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) record = humanPacedGame(seed++, moves, frames);
  if (record.empty()) {
    state.SkipWithError("the game did not reach its result");
    return;
  }
  const auto decoded = RecordCodec::Decode(record);
  const auto* r = std::get_if<GameRecord>(&decoded);
  state.counters["record_bytes"] = static_cast<double>(record.size());
  state.counters["payload_bytes"] =
      r ? static_cast<double>(RecordCodec::EncodePayload(*r).size()) : 0;
  state.counters["entries"] = r ? static_cast<double>(r->entries.size()) : 0;
  state.counters["moves"] = moves;
  // The bot's moves fill the board well before the three minutes are up; what a longer game
  // costs goes by its moves.
  state.counters["record_bytes_per_move"] = moves ? static_cast<double>(record.size()) / moves : 0;
  state.counters["game_seconds"] = static_cast<double>(frames) / 60.0;
}
BENCHMARK(BM_RecordOfAHumanPacedTimeLimitGame)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bot's games of a mode, recorded once; each iteration verifies one, in turn.
void verifyGames(benchmark::State& state, bool time_limit) {
  std::vector<std::string> records;
  {
    TimeLimitWorld w(7);
    scene::GameBot bot(*w.world);
    for (int g = 0; g < 4; ++g) {
      const auto reports = bot.Play(1, time_limit);
      if (reports.empty() || !reports[0].finished) break;
      if (auto* recorder = GameRecorder::InstanceOrNull(); !recorder->LastRecord().empty())
        records.push_back(recorder->LastRecord());
    }
  }
  if (records.empty()) {
    state.SkipWithError("no record to verify");
    return;
  }
  app::Options options;
  std::size_t next = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    const auto result = app::RecordPlayer::Play(records[next++ % records.size()], options);
    if (!result.ok) {
      state.SkipWithError(result.reason.c_str());
      return;
    }
    steps += result.steps;
  }
  state.counters["steps_per_game"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_VerifyNormalGame(benchmark::State& state) { verifyGames(state, false); }
BENCHMARK(BM_VerifyNormalGame)->Unit(benchmark::kMillisecond)->Iterations(8);
void BM_VerifyTimeLimitGame(benchmark::State& state) { verifyGames(state, true); }
BENCHMARK(BM_VerifyTimeLimitGame)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
