// Records of whole games, end to end: the bot's games of both modes verify back to the scores
// it reported; a game killed with SIGKILL and resumed again and again reaches the same final
// state and score as the same game played through, and its record verifies; a record changed
// in any way a cheat or a damaged file would change it is refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "board/rules/BoardGrid.h"
#include "e2e/ChildProcess.h"
#include "e2e/GamePipe.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameRecorder.h"
#include "flow/GameSceneManager.h"
#include "record/RecordCodec.h"
#include "scene/driver/GameBot.h"
#include "support/RecordBytes.h"
#include "support/TestTempDir.h"

namespace {

namespace fs = std::filesystem;
using app::testing::TestTempDir;
using nlohmann::json;
using Record = GameRecord;

constexpr const char* cClock = "2026-01-07 09:30:00";

// A player past the tutorial: the launch shows the title.
void pastTheTutorial(const fs::path& data) {
  auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
  prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
  prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
  prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
  prefs->Commit();
}

std::vector<std::string> botArgs(const fs::path& data, int games, bool time_limit, int seed) {
  return {"--headless",
          "--data-dir",
          data.string(),
          "--bot",
          std::to_string(games),
          "--mode",
          time_limit ? "timeLimit" : "normal",
          "--seed",
          std::to_string(seed),
          "--clock",
          cClock,
          "--network",
          "on"};
}

// The bot's report lines (its games; the summary line left out).
std::vector<json> runBot(const fs::path& data, int games, bool time_limit, int seed) {
  e2e::ChildProcess child(QUOLIX_BINARY, botArgs(data, games, time_limit, seed));
  std::vector<json> reports;
  if (!child.started()) return reports;
  while (auto line = child.ReadLine(std::chrono::seconds(240))) {
    json j = json::parse(*line, nullptr, false);
    if (j.contains("game")) reports.push_back(std::move(j));
  }
  EXPECT_EQ(child.Wait(), 0) << child.errors();
  return reports;
}

struct Verdict {
  int code = -1;
  json line;
};

Verdict verify(const fs::path& file) {
  e2e::ChildProcess child(QUOLIX_BINARY, {"--verify", file.string()});
  Verdict v;
  if (!child.started()) return v;
  if (auto line = child.ReadLine(std::chrono::seconds(240)))
    v.line = json::parse(*line, nullptr, false);
  v.code = child.Wait();
  return v;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Record decode(const std::string& bytes) {
  auto r = RecordCodec::Decode(bytes);
  EXPECT_TRUE(std::holds_alternative<Record>(r));
  return std::holds_alternative<Record>(r) ? std::get<Record>(r) : Record{};
}

TEST(GameRecordE2E, BotGamesOfBothModesVerifyToTheScoresTheBotReported) {
  TestTempDir dir;
  for (const bool timeLimit : {false, true}) {
    SCOPED_TRACE(timeLimit ? "timeLimit" : "normal");
    const fs::path data = dir / (timeLimit ? "timeLimit" : "normal");
    pastTheTutorial(data);
    const auto reports = runBot(data, 2, timeLimit, timeLimit ? 31 : 32);
    ASSERT_EQ(reports.size(), 2u);
    for (const json& report : reports) {
      ASSERT_TRUE(report.at("finished").get<bool>());
      ASSERT_TRUE(report.contains("record")) << report.dump();
      const Verdict v = verify(report.at("record").get<std::string>());
      EXPECT_EQ(v.code, 0) << v.line.dump();
      EXPECT_TRUE(v.line.value("ok", false)) << v.line.dump();
      EXPECT_EQ(v.line.value("score", -1), report.at("score").get<int>());
      EXPECT_EQ(v.line.value("mode", ""), timeLimit ? "timeLimit" : "normal");
      EXPECT_EQ(v.line.value("rulesVersion", 0), GameRecorder::cRulesVersion);
      EXPECT_EQ(v.line.value("ticket", "?"), "") << "an offline game";
      // 2026-01-07 lies in week 418 from Monday 1 January 2018.
      EXPECT_EQ(v.line.value("week", 0), 418);
      EXPECT_EQ(v.line.value("digest", "").size(), 16u);
      EXPECT_GT(v.line.value("steps", 0), 60 * 5);
      EXPECT_EQ(v.line.value("frames", 0), v.line.value("steps", -1));
      // The seed in decimal, as the server's tickets write theirs.
      const Record record = decode(readFile(report.at("record").get<std::string>()));
      EXPECT_EQ(v.line.value("seed", ""), std::to_string(record.seed));
    }
  }
}

// The bot's game through the driver: each move is the one the bot would choose on the state
// the game reports, so a run killed anywhere and taken up again goes on with the same moves.
class BotThroughThePipe {
 public:
  BotThroughThePipe(const fs::path& data, int seed)
      : game_(data, {"--seed", std::to_string(seed), "--clock", cClock, "--network", "on"}) {}
  bool started() const { return game_.started(); }
  std::optional<json> Ask(const std::string& lines) { return game_.Ask(lines); }
  void Send(const std::string& lines) { game_.Send(lines); }
  int Kill() { return game_.KillAndWait(); }
  std::string errors() const { return game_.errors(); }

  static int StateOf(const json& s) { return s.at("gameState").at("number").get<int>(); }
  static bool Settled(const json& s) {
    return s.at("boardStableIdle").get<bool>() && s.at("stockStable").get<bool>() &&
           !s.at("stepPending").get<bool>();
  }
  // Frames until the board and the stock have settled and the move is stored (or the game
  // is no longer under play: the board full at its end, an offer to go back up).
  std::optional<json> Settle(std::optional<json> s) {
    auto inPlay = [](const json& s) {
      return StateOf(s) == GameSceneManager::eStateGame && s.at("boardState") != 4;
    };
    for (int i = 0; i < 200 && s && inPlay(*s) && !Settled(*s); ++i) s = Ask("frames 5\n");
    return s;
  }
  // The bot's move on this state as driver lines; empty when the board has no room.
  static std::string Move(const json& s) {
    BoardGrid grid;
    grid.SetSaveData(s.at("board").get<std::string>());
    const auto stock = e2e::GamePipe::Fields(s.at("stock").get<std::string>());
    if (stock.size() < 2 || grid.BlockCount() == BoardGrid::cCellCount) return {};
    const scene::GameBot::Move m = scene::GameBot::Choose(
        grid, std::stoi(stock[0]), s.at("keep").get<int>(), std::stoi(stock[1]));
    const std::string from = m.from == scene::GameBot::Move::From::Stock ? "stock" : "keep";
    const std::string to = m.to == scene::GameBot::Move::To::Keep
                               ? "keep"
                               : "cell " + std::to_string(m.x) + " " + std::to_string(m.y);
    return "drag " + from + " " + to + "\n";
  }

 private:
  e2e::GamePipe game_;
};

// The newest record in the data folder.
fs::path newestRecord(const fs::path& data) {
  fs::path newest;
  for (const auto& e : fs::directory_iterator(data / "records"))
    if (newest.empty() || e.path() > newest) newest = e.path();
  return newest;
}

TEST(GameRecordE2E, AGameKilledAndResumedFiftyTimesEndsAsTheSameGamePlayedThrough) {
  TestTempDir dir;
  const fs::path through = dir / "through", killed = dir / "killed";
  pastTheTutorial(through);
  pastTheTutorial(killed);
  constexpr int cSeed = 12;
  auto start = [](BotThroughThePipe& game) {
    auto s = game.Ask("wait 0.5\nclick NormalModeButton\nwait 1\n");
    return s && BotThroughThePipe::StateOf(*s) == GameSceneManager::eStateGame ? s : std::nullopt;
  };
  // Plays on to the result: moves while the board has room, then the offers run out.
  auto finish = [](BotThroughThePipe& game, std::optional<json> s) {
    for (int i = 0;
         i < 500 && s && BotThroughThePipe::StateOf(*s) != GameSceneManager::eStateResult; ++i) {
      s = game.Settle(s);
      const std::string move = s && BotThroughThePipe::StateOf(*s) == GameSceneManager::eStateGame
                                   ? BotThroughThePipe::Move(*s)
                                   : "";
      s = game.Ask(move.empty() ? "wait 1\n" : move);
    }
    return s;
  };

  int movesThrough = 0;
  {
    BotThroughThePipe game(through, cSeed);
    auto s = start(game);
    ASSERT_TRUE(s) << game.errors();
    s = finish(game, s);
    ASSERT_TRUE(s && BotThroughThePipe::StateOf(*s) == GameSceneManager::eStateResult)
        << game.errors();
    movesThrough = s->at("dropCounter").get<int>();
    game.Ask("quit\n");
  }
  ASSERT_GT(movesThrough, 50) << "a game long enough for fifty kills";
  const Verdict whole = verify(newestRecord(through));
  ASSERT_TRUE(whole.line.value("ok", false)) << whole.line.dump();

  // The same game on another data folder, killed in every run at one of four moments of a
  // move: settled, just after the drop (the board dividing, the stock sliding), some frames
  // after it, or at an instant while frames run. Every launch takes the stored game up.
  std::mt19937 random(20260107);
  int kills = 0, moments[4] = {};
  std::optional<json> s;
  for (int run = 0; run < 50; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // The first launch's seed makes the game's; a resuming launch's does not matter.
    BotThroughThePipe game(killed, run == 0 ? cSeed : 700 + run);
    ASSERT_TRUE(game.started());
    // A resumed game is in reach once the title has faded away.
    s = run == 0 ? start(game) : game.Ask("wait 1\n");
    ASSERT_TRUE(s && BotThroughThePipe::StateOf(*s) == GameSceneManager::eStateGame)
        << (s ? s->dump() : game.errors());
    s = game.Settle(s);
    ASSERT_TRUE(s);
    const std::string move = BotThroughThePipe::Move(*s);
    ASSERT_FALSE(move.empty()) << "the board filled before the fiftieth kill";
    const int moment = run % 4;
    ++moments[moment];
    if (moment == 0) {
      game.Settle(game.Ask(move));
    } else if (moment == 1) {
      game.Ask(move);
    } else if (moment == 2) {
      game.Ask(move + "frames " + std::to_string(1 + random() % 60) + "\n");
    } else {
      game.Send(move + "frames 240\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 60));
    }
    game.Kill();
    ++kills;
  }
  {
    BotThroughThePipe game(killed, 999);
    s = game.Ask("wait 1\n");
    ASSERT_TRUE(s && BotThroughThePipe::StateOf(*s) == GameSceneManager::eStateGame);
    s = finish(game, s);
    ASSERT_TRUE(s && BotThroughThePipe::StateOf(*s) == GameSceneManager::eStateResult)
        << game.errors();
    game.Ask("quit\n");
  }
  ASSERT_EQ(kills, 50);
  for (int m = 0; m < 4; ++m) EXPECT_GE(moments[m], 12) << "moment " << m;

  const fs::path file = newestRecord(killed);
  const Record record = decode(readFile(file));
  int resumes = 0;
  for (const auto& e : record.entries) resumes += std::holds_alternative<Record::Resume>(e.what);
  RecordProperty("resumes", resumes);
  // A launch's resume stays in the record once that launch stores a step: every run killed
  // between moves did (the first run's is no resume, the last run's is).
  EXPECT_GE(resumes, moments[0]) << "a resume for every run killed between moves";
  const Verdict v = verify(file);
  ASSERT_TRUE(v.line.value("ok", false)) << v.line.dump();
  EXPECT_EQ(v.line.at("score"), whole.line.at("score"));
  EXPECT_EQ(v.line.at("digest"), whole.line.at("digest")) << "the same final state";
  EXPECT_EQ(v.line.at("seed"), whole.line.at("seed"));
}

// The state fields the rules decide, for comparing a game with its replay.
json rulesPart(const json& s) {
  json part;
  for (const char* f :
       {"mode", "gameState", "board", "stock", "keep", "score", "dropCounter", "birthCounter",
        "level", "dustbinThreshold", "backStepsUsed", "weekId", "clock", "frame"})
    part[f] = s.at(f);
  return part;
}

TEST(GameRecordE2E, AGameOfEveryKindOfInputReplaysToTheSameFinalState) {
  TestTempDir dir;
  const fs::path data = dir / "data";
  pastTheTutorial(data);
  BotThroughThePipe game(data, 41);
  // The title by the keys: the ring is in use as the game comes within reach, and the record
  // keeps that.
  auto s = game.Ask("wait 0.5\nkey tab\nkey return\nwait 1\n");
  ASSERT_TRUE(s && BotThroughThePipe::StateOf(*s) == GameSceneManager::eStateGame) << game.errors();
  // The keyboard: the first key shows the cursor, the next moves it, Space drops there; K
  // parks the next block.
  s = game.Ask("key 7\nkey 9\nkey space\nwait 1\nkey k\nwait 1\n");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->at("dropCounter"), 1) << "the keyboard's drop";
  EXPECT_NE(s->at("keep"), 0) << "the keyboard's keep";
  // The pause menu and the quit question, each opened and closed again.
  s = game.Ask(
      "click PauseButtonRoot\nwait 1\nclick MenuResumeButton\nwait 1\n"
      "key escape\nwait 1\nkey escape\nwait 1\n");
  ASSERT_TRUE(s && BotThroughThePipe::StateOf(*s) == GameSceneManager::eStateGame);

  // The bot's moves to the end, a block thrown into the dustbin once it is shown, the first
  // back-step offer taken and the second let run out.
  bool thrown = false, wentBack = false;
  for (int i = 0; i < 600 && s && BotThroughThePipe::StateOf(*s) != GameSceneManager::eStateResult;
       ++i) {
    s = game.Settle(s);
    if (!s) break;
    const int state = BotThroughThePipe::StateOf(*s);
    const auto buttons = s->at("buttons");
    const auto offers = [&](const char* name) {
      return std::find(buttons.begin(), buttons.end(), name) != buttons.end();
    };
    if (!wentBack && offers("TimedYesButton")) {
      s = game.Ask("click TimedYesButton\nwait 1\n");
      wentBack = true;
    } else if (state == GameSceneManager::eStateGame && !thrown && s->at("dustbin") == "shown") {
      s = game.Ask("drag stock dustbin\nwait 1\nclick DialogYesButton\nwait 1\n");
      thrown = true;
    } else if (const std::string move =
                   state == GameSceneManager::eStateGame ? BotThroughThePipe::Move(*s) : "";
               !move.empty()) {
      s = game.Ask(move);
    } else {
      s = game.Ask("frames 10\n");
    }
  }
  ASSERT_TRUE(s && BotThroughThePipe::StateOf(*s) == GameSceneManager::eStateResult)
      << game.errors();
  EXPECT_TRUE(thrown) << "the dustbin came";
  EXPECT_TRUE(wentBack) << "the back-step offer came";
  EXPECT_EQ(s->at("backStepsUsed"), 1);
  const json live = *s;
  game.Ask("quit\n");

  const fs::path file = newestRecord(data);
  const Verdict v = verify(file);
  ASSERT_TRUE(v.line.value("ok", false)) << v.line.dump();
  EXPECT_EQ(v.line.at("score"), live.at("score"));
  // The replay's state line at the frame the game ended: what the rules made of the input is
  // the live game's, frame for frame (the live line came a second after the end).
  e2e::ChildProcess replay(QUOLIX_BINARY, {"--headless", "--replay", file.string()});
  const auto line = replay.ReadLine(std::chrono::seconds(240));
  ASSERT_EQ(replay.Wait(), 0) << replay.errors();
  ASSERT_TRUE(line);
  json replayed = rulesPart(json::parse(*line));
  json expected = rulesPart(live);
  EXPECT_LE(replayed["frame"].get<int>(), expected["frame"].get<int>());
  EXPECT_GT(replayed["frame"].get<int>(), expected["frame"].get<int>() - 90);
  replayed.erase("frame");
  expected.erase("frame");
  replayed.erase("clock");  // the clocks are a second apart, as the frames
  expected.erase("clock");
  // At the end's frame the flow has asked for the result and takes it at its next step.
  EXPECT_EQ(replayed.at("gameState").at("name"), "game");
  replayed.erase("gameState");
  expected.erase("gameState");
  EXPECT_EQ(replayed, expected);
}

// A record as a cheat or a damaged file would make it, and the reason --verify gives.
struct Tamper {
  const char* name;
  std::function<std::string(const std::string& good)> make;
  const char* reason;
};
void PrintTo(const Tamper& t, std::ostream* os) { *os << t.name; }

std::string reencode(const std::string& good, const std::function<void(Record&)>& change) {
  Record r = decode(good);
  change(r);
  return RecordCodec::Encode(r);
}

// The first pointer release after the anchor: a drop.
Record::Pointer* firstRelease(Record& r) {
  for (auto& e : r.entries)
    if (auto* p = std::get_if<Record::Pointer>(&e.what);
        p && p->type == engine::InputEvent::Type::PointerUp)
      return p;
  return nullptr;
}

class GameRecordTampered : public ::testing::TestWithParam<Tamper> {
 protected:
  // One short time-limit game of the bot, recorded once for every case.
  static void SetUpTestSuite() {
    dir_ = new TestTempDir;
    const fs::path data = *dir_ / "data";
    pastTheTutorial(data);
    const auto reports = runBot(data, 1, true, 33);
    if (reports.size() == 1 && reports[0].contains("record"))
      good_ = readFile(reports[0].at("record").get<std::string>());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static inline TestTempDir* dir_ = nullptr;
  static inline std::string good_;
};

TEST_P(GameRecordTampered, IsRefusedWithItsReason) {
  ASSERT_FALSE(good_.empty()) << "the bot's game was not recorded";
  const Tamper& t = GetParam();
  const fs::path file = *dir_ / (std::string(t.name) + ".qxr");
  {
    std::ofstream out(file, std::ios::binary);
    const std::string bytes = t.make(good_);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const Verdict v = verify(file);
  EXPECT_EQ(v.code, 1);
  EXPECT_FALSE(v.line.value("ok", true)) << v.line.dump();
  const std::string reason = v.line.value("reason", "");
  EXPECT_NE(reason.find(t.reason), std::string::npos) << reason;
  EXPECT_EQ(v.line.size(), 2u) << "ok and the reason only: " << v.line.dump();
}

TEST_F(GameRecordTampered, TheUntouchedRecordVerifies) {
  ASSERT_FALSE(good_.empty());
  const fs::path file = *dir_ / "untouched.qxr";
  std::ofstream(file, std::ios::binary) << good_;
  const Verdict v = verify(file);
  EXPECT_EQ(v.code, 0);
  EXPECT_TRUE(v.line.value("ok", false)) << v.line.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Verify, GameRecordTampered,
    ::testing::Values(
        Tamper{"ScoreChanged",
               [](const std::string& g) {
                 return reencode(g, [](Record& r) {
                   std::get<Record::End>(r.entries.back().what).score += 10;
                 });
               },
               "the record says score"},
        Tamper{"OneInputChanged",
               [](const std::string& g) {
                 return reencode(g, [](Record& r) {
                   // The first drop lands one cell to the side.
                   if (Record::Pointer* p = firstRelease(r)) p->at.x += 300;
                 });
               },
               "replay"},
        Tamper{"SeedChanged",
               [](const std::string& g) { return reencode(g, [](Record& r) { r.seed ^= 1; }); },
               "replay"},
        Tamper{"InputsAppendedAfterTheEnd",
               [](const std::string& g) {
                 return reencode(g, [](Record& r) {
                   const std::int64_t f = r.entries.back().frame + 1;
                   r.entries.emplace_back(
                       f, Record::Pointer{engine::InputEvent::Type::PointerDown, false, {0, 0}});
                 });
               },
               "goes on after the end"},
        Tamper{"Truncated", [](const std::string& g) { return g.substr(0, g.size() - 9); },
               "cut short"},
        Tamper{"EndCutOff",
               [](const std::string& g) {
                 return reencode(g, [](Record& r) { r.entries.pop_back(); });
               },
               "ends before the game does"},
        Tamper{
            "OlderRulesVersion",
            [](const std::string& g) { return reencode(g, [](Record& r) { r.rulesVersion = 0; }); },
            "rules version 0"},
        Tamper{"ClockInAnotherWeek",
               [](const std::string& g) {
                 return reencode(g, [](Record& r) {
                   for (auto& e : r.entries)
                     if (auto* a = std::get_if<Record::Anchor>(&e.what))
                       a->clock.startMs -= 7LL * 24 * 3600 * 1000;
                 });
               },
               "week"},
        Tamper{"GarbageBytes",
               [](const std::string&) {
                 std::mt19937 random(7);
                 std::string bytes(4096, '\0');
                 for (char& c : bytes) c = static_cast<char>(random());
                 return bytes;
               },
               "not a game record"},
        Tamper{"TenMegabytesOfInputs",
               [](const std::string& g) {
                 // The game's entries, then ten megabytes of Tab pressed and released in its
                 // last frame (a small file: they compress well).
                 Record r = decode(g);
                 r.entries.pop_back();
                 std::string payload = RecordCodec::EncodePayload(r);
                 for (int i = 0; i < 2'500'000; ++i) payload += std::string("\x07\x09\x07\x89", 4);
                 return test_support::WrapRecordPayload(payload);
               },
               "inputs are larger than"},
        Tamper{"TenMegabyteFile",
               [](const std::string& g) { return g + std::string(10 << 20, '\0'); },
               "larger than 1048576 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
