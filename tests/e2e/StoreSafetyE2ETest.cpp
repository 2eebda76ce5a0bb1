// The player's store through the real binary in a hostile environment: a store the game may
// not read at launch, two copies of the game on one data folder, the folder deleted and the
// disk filled under a running game, no HOME, a damaged page, objects planted in the file.
// Each row checks what is on disk before and after: nothing the player had is lost without
// being told.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/ChildProcess.h"
#include "e2e/GamePipe.h"
#include "e2e/ScriptRun.h"
#include "engine/prefs/Prefs.h"
#include "support/TestTempDir.h"

namespace {

namespace fs = std::filesystem;
using app::testing::TestTempDir;
using nlohmann::json;

constexpr const char* cStore = "prefs.sqlite3";
constexpr const char* cCannotSaveNow =
    "The game cannot save right now: your progress is kept until it can.";
constexpr const char* cDamaged =
    "Your saved data was damaged. Everything that could still be read was kept, and the "
    "damaged file was set aside unchanged.";
constexpr const char* cNotSaved =
    "This game is not being saved: the saved data cannot be reached. What was saved before is "
    "left as it was.";

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> filesOf(const fs::path& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) out[e.path().filename().string()] = readBytes(e.path());
  return out;
}

bool shows(const json& state, const std::string& text) {
  for (const auto& t : state.at("texts"))
    if (t == text) return true;
  return false;
}

// One run of a program (the game, or the game behind unshare, setpriv or env) driven through
// its standard input, one state line per question.
class Driven {
 public:
  Driven(const std::string& program, const std::vector<std::string>& args)
      : child_(program, args) {}
  std::optional<json> Ask(const std::string& lines) {
    if (!child_.Write(lines + "state\n")) return std::nullopt;
    auto line = child_.ReadLine(std::chrono::seconds(60));
    if (!line) return std::nullopt;
    auto state = json::parse(*line, nullptr, false);
    if (state.is_discarded()) return std::nullopt;
    return state;
  }
  int Quit() {
    child_.Write("quit\n");
    return child_.Wait();
  }
  int Wait() { return child_.Wait(); }
  void Signal(int signal) { child_.Kill(signal); }
  pid_t pid() const { return child_.pid(); }
  bool started() const { return child_.started(); }
  const std::string& errors() const { return child_.errors(); }
  e2e::ChildProcess& child() { return child_; }

 private:
  e2e::ChildProcess child_;
};

std::vector<std::string> headless(const fs::path& data, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--headless",  "--lang",    "en",  "--seed",
                                   "3",           "--network", "off", "--data-dir",
                                   data.string(), "--script",  "-",   "--log"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// The tutorial's four drops and two moves of the normal game after it: a saved game to resume.
constexpr const char* cTutorialAndTwoMoves =
    "frames 1\nwait 0.5\n"
    "drag stock cell 1 1\nwait 1\n"
    "drag stock cell 1 2\nwait 7\n"
    "drag stock cell 1 2\nwait 1\n"
    "drag stock cell 1 0\nwait 22\n"
    "drag stock cell 0 0\nwait 2\n"
    "drag stock cell 2 2\nwait 2\n";

// What a player's store holds that matters: the best and the saved game, as the game reports
// them at launch.
struct Held {
  int best = -1;
  bool resumable = false;
  std::string board, stock;
  int score = -1;
  bool operator==(const Held&) const = default;
};

Held heldBy(const json& state) {
  return {state.at("bestScore").get<int>(), state.at("resumable").get<bool>(),
          state.at("board").get<std::string>(), state.at("stock").get<std::string>(),
          state.at("score").get<int>()};
}

// A store as a player leaves it: a saved game two moves into normal play, and a best of
// `best` (set afterwards, as a long career would have).
Held makePlayersStore(const fs::path& data, int best) {
  {
    Driven game(QUOLIX_BINARY, headless(data));
    EXPECT_TRUE(game.Ask(cTutorialAndTwoMoves));
    EXPECT_EQ(game.Quit(), 0);
  }
  engine::Prefs::Open(data / cStore)->SetInt("bestScore", best);
  fs::remove(data / "quolix.lock");
  // What the next launch sees.
  Driven look(QUOLIX_BINARY, headless(data));
  const auto state = look.Ask("frames 2\n");
  EXPECT_TRUE(state);
  look.Quit();
  fs::remove(data / "quolix.lock");
  return state ? heldBy(*state) : Held{};
}

// What a fresh launch on the folder finds, with the folder left as that launch leaves it.
Held launchAndLook(const fs::path& data) {
  Driven look(QUOLIX_BINARY, headless(data));
  const auto state = look.Ask("frames 2\n");
  look.Quit();
  return state ? heldBy(*state) : Held{};
}

// --- a store that cannot be read at launch -------------------------------------------------

TEST(StoreSafetyE2E, AStoreUnreadableAtLaunchIsNeverWrittenEvenOnceReadableAndThePlayerIsTold) {
  TestTempDir dir;
  const fs::path data = dir / "data";
  const Held before = makePlayersStore(data, 1028);
  ASSERT_TRUE(before.resumable);
  ASSERT_EQ(before.best, 1028);
  fs::permissions(data / cStore, fs::perms::none);
  const auto filesBefore = filesOf(data);

  // Root reads any file: the game runs without the powers that let it, as a player would.
  std::vector<std::string> args = headless(data);
  std::string program = QUOLIX_BINARY;
  if (geteuid() == 0) {
    args.insert(args.begin(),
                {"--bounding-set", "-dac_override,-dac_read_search", "--", QUOLIX_BINARY});
    program = "/usr/bin/setpriv";
  }
  Driven game(program, args);
  auto start = game.Ask("frames 30\n");
  ASSERT_TRUE(start) << game.errors();
  EXPECT_TRUE(shows(*start, cNotSaved)) << start->at("texts").dump();
  EXPECT_EQ(start->at("bestScore"), 0) << "nothing of the store could be read";
  EXPECT_EQ(start->at("gameState")["name"], "introduction");
  // The session plays on; the file becomes readable in the middle of it.
  ASSERT_TRUE(game.Ask("drag stock cell 1 1\nwait 2\n"));
  fs::permissions(data / cStore, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(game.Ask("drag stock cell 1 2\nwait 12\n"));
  EXPECT_EQ(game.Quit(), 0);
  EXPECT_NE(game.errors().find("this session is not saved"), std::string::npos) << game.errors();

  fs::permissions(data / cStore, fs::perms::none);
  auto filesAfter = filesOf(data);
  filesAfter.erase("quolix.lock");
  auto expected = filesBefore;
  expected.erase("quolix.lock");
  EXPECT_EQ(filesAfter, expected) << "every byte of the player's store is as it was";
  fs::permissions(data / cStore, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(launchAndLook(data), before);
}

// --- two copies on one folder --------------------------------------------------------------

TEST(StoreSafetyE2E, TwoHeadlessRunsStartedTogetherOnOneFolderLeaveOnlyTheHoldersGame) {
  TestTempDir dir;
  const fs::path data = dir / "data";
  const Held before = makePlayersStore(data, 2446);
  ASSERT_EQ(before.best, 2446);
  // Started within a few milliseconds of each other; whichever takes the folder first keeps
  // it.
  Driven a(QUOLIX_BINARY, headless(data));
  Driven b(QUOLIX_BINARY, headless(data));
  auto stateA = a.Ask("wait 1\n");
  auto stateB = b.Ask("wait 1\n");
  ASSERT_TRUE(stateA && stateB);
  EXPECT_EQ(heldBy(*stateA), before) << "both read the player's store";
  EXPECT_EQ(heldBy(*stateB), before);
  // Each plays a move of its own, then the two quit.
  stateA = a.Ask("drag stock cell 0 1\nwait 3\n");
  stateB = b.Ask("drag stock cell 2 0\nwait 3\n");
  ASSERT_TRUE(stateA && stateB);
  ASSERT_NE(stateA->at("board"), stateB->at("board"));
  EXPECT_EQ(a.Quit(), 0);
  EXPECT_EQ(b.Quit(), 0);
  const bool aHeld = b.errors().find("another copy of the game") != std::string::npos;
  const bool bHeld = a.errors().find("another copy of the game") != std::string::npos;
  EXPECT_NE(aHeld, bHeld) << "exactly one of them held the folder\n"
                          << a.errors() << "\n"
                          << b.errors();
  const json& holder = aHeld ? *stateA : *stateB;
  const Held after = launchAndLook(data);
  EXPECT_EQ(after.best, 2446);
  EXPECT_EQ(after.board, holder.at("board")) << "the holder's move is the one saved";
  EXPECT_EQ(after.score, holder.at("score"));
}

// A window of the game on a folder, on SDL's offscreen video driver.
std::vector<std::string> window(const fs::path& data) {
  return {"SDL_VIDEODRIVER=offscreen",
          "SDL_AUDIODRIVER=dummy",
          QUOLIX_BINARY,
          "--data-dir",
          data.string(),
          "--log"};
}

// Whether a child still runs (an ended one waits as a zombie until it is collected).
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST(StoreSafetyE2E, ASecondWindowOnAHeldFolderBringsTheFirstForwardAndWritesNothing) {
  TestTempDir dir;
  const fs::path data = dir / "data";
  const Held before = makePlayersStore(data, 2446);
  for (const auto& [name, gap] : {std::pair{"within 100 ms", std::chrono::milliseconds(20)},
                                  std::pair{"seconds later", std::chrono::milliseconds(3000)}}) {
    SCOPED_TRACE(name);
    Driven first("/usr/bin/env", window(data));
    std::this_thread::sleep_for(gap);
    Driven second("/usr/bin/env", window(data));
    // One of them finds the folder held, says so and leaves; the other plays on.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const bool firstAlive = running(first.pid());
    const bool secondAlive = running(second.pid());
    ASSERT_NE(firstAlive, secondAlive) << "exactly one game runs on the folder";
    Driven& running = firstAlive ? first : second;
    Driven& left = firstAlive ? second : first;
    running.Signal(SIGTERM);
    EXPECT_EQ(running.Wait(), 0) << running.errors();
    left.Wait();
    EXPECT_NE(left.errors().find("Quolix is already running on " + data.string()),
              std::string::npos)
        << left.errors();
    if (left.errors().find("its window was asked to come forward") != std::string::npos) {
      EXPECT_NE(running.errors().find("a second launch asked for this window"), std::string::npos)
          << running.errors();
    }
    if (gap > std::chrono::milliseconds(1000)) {
      // Long started, the first had its window up: it was asked, and came forward.
      EXPECT_NE(left.errors().find("its window was asked to come forward"), std::string::npos);
    }
    EXPECT_EQ(left.errors().find("Prefs:"), std::string::npos)
        << "the second copy never opened the store:\n"
        << left.errors();
    const Held after = launchAndLook(data);
    EXPECT_EQ(after.best, 2446);
    EXPECT_EQ(after, before) << "the window only looked at the title";
  }
}

// --- the folder deleted, the disk full -----------------------------------------------------

// A move, then what the player sees half a second and two frames later. The store writes on a
// thread of its own; headless frames run far faster than the clock, so the state line waits
// for the writer (as it always does) and the two frames after it are the ones a window shows
// within milliseconds of a failed write: the notice must be up by then.
std::optional<json> toldAfterAMove(Driven& game) {
  if (!game.Ask("drag stock cell 0 1\nwait 0.5\n")) return std::nullopt;
  return game.Ask("frames 2\n");
}

TEST(StoreSafetyE2E, AFolderDeletedMidGameIsNoticedWithinASecondAndSavedAgainWhole) {
  TestTempDir dir;
  const fs::path data = dir / "data";
  const Held before = makePlayersStore(data, 1028);
  Driven game(QUOLIX_BINARY, headless(data));
  ASSERT_TRUE(game.Ask("wait 1\n"));
  fs::remove_all(data);
  auto moved = toldAfterAMove(game);
  ASSERT_TRUE(moved);
  EXPECT_TRUE(shows(*moved, cCannotSaveNow)) << "told within a second of the move";
  const auto settled = game.Ask("wait 3\n");
  ASSERT_TRUE(settled);
  EXPECT_EQ(game.Quit(), 0);
  EXPECT_NE(game.errors().find("deleted or replaced"), std::string::npos) << game.errors();
  EXPECT_NE(game.errors().find("saving again"), std::string::npos) << game.errors();
  const Held after = launchAndLook(data);
  EXPECT_EQ(after.best, 1028) << "everything the session held went into the fresh folder";
  EXPECT_TRUE(after.resumable);
  EXPECT_EQ(after.board, settled->at("board"));
  EXPECT_EQ(after.score, settled->at("score"));
  EXPECT_NE(after.board, before.board);
}

// A copy of the store files inside a running game's view of the folder.
void copyStore(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const char* suffix : {"", "-wal"}) {
    const fs::path file = from / (std::string(cStore) + suffix);
    std::error_code ec;
    if (fs::exists(file, ec)) fs::copy_file(file, to / file.filename(), ec);
  }
}

TEST(StoreSafetyE2E, ADiskFullAtAMoveIsNoticedWithinASecondAndTheMoveIsSavedOnceThereIsRoom) {
  TestTempDir dir;
  const fs::path seed = dir / "seed";
  const Held before = makePlayersStore(seed, 1028);
  for (const bool roomComesBack : {true, false}) {
    SCOPED_TRACE(roomComesBack ? "room comes back" : "quit while the disk is full");
    const fs::path data = dir / (roomComesBack ? "data1" : "data2");
    copyStore(seed, data);
    // A 1 MB disk of the game's own (a tmpfs in a mount namespace of its own), holding the
    // player's store.
    const std::string shell = "cp -a " + data.string() + " " + data.string() +
                              ".src && mount -t tmpfs -o size=1m tmpfs " + data.string() +
                              " && cp -a " + data.string() + ".src/. " + data.string() +
                              " && exec " + QUOLIX_BINARY + " --headless --lang en --seed 3 " +
                              "--network off --log --script - --data-dir " + data.string();
    Driven game("/usr/bin/unshare", {"-rm", "sh", "-c", shell});
    auto start = game.Ask("wait 1\n");
    if (!start) GTEST_SKIP() << "no mount namespace for a disk of its own: " << game.errors();
    EXPECT_EQ(heldBy(*start), before);
    // The game's folder as the game sees it, through its process.
    const fs::path inside =
        fs::path("/proc") / std::to_string(game.pid()) / "root" / data.relative_path();
    struct statfs disk {};
    ASSERT_EQ(statfs(inside.c_str(), &disk), 0);
    ASSERT_EQ(disk.f_type, 0x01021994) << "the game's own tmpfs, never this machine's disk";
    {
      // Fill it: no more than the disk holds, however the write ends.
      std::ofstream filler(inside / "filler", std::ios::binary);
      const std::string block(64 * 1024, '\0');
      for (int i = 0; i < 32 && filler; ++i) filler.write(block.data(), block.size());
    }
    const auto moved = toldAfterAMove(game);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(shows(*moved, cCannotSaveNow)) << "told within a second of the move";
    if (roomComesBack) {
      fs::remove(inside / "filler");
      const auto saved = game.Ask("wait 9\n");  // the retries wait up to 8 s
      ASSERT_TRUE(saved);
      copyStore(inside, dir / "after1");
      EXPECT_EQ(game.Quit(), 0);
      EXPECT_NE(game.errors().find("disk is full"), std::string::npos) << game.errors();
      EXPECT_NE(game.errors().find("work again"), std::string::npos) << game.errors();
      const Held after = launchAndLook(dir / "after1");
      EXPECT_EQ(after.best, 1028);
      EXPECT_EQ(after.board, saved->at("board")) << "the move reached the disk after all";
      EXPECT_NE(after.board, before.board);
    } else {
      copyStore(inside, dir / "after2");
      EXPECT_EQ(game.Quit(), 0);
      EXPECT_NE(game.errors().find("quolix: the last changes could not be saved"),
                std::string::npos)
          << game.errors();
      // The move is lost with the disk, but nothing older: the player was told at the move.
      EXPECT_EQ(launchAndLook(dir / "after2"), before);
    }
  }
}

// --- no home -------------------------------------------------------------------------------

TEST(StoreSafetyE2E,
     WithoutHomeTheWindowSaysWhereItSavesOrThatItSavesNothingButNeverInTheStartFolder) {
  TestTempDir dir;
  const fs::path start = dir / "started-here";
  fs::create_directories(start);
  const std::string game =
      "cd " + start.string() +
      " && env -u HOME -u XDG_DATA_HOME SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
      QUOLIX_BINARY + " & pid=$!; sleep 4; kill -TERM $pid; wait $pid; echo exit=$?; ";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
    const char* finds;  // what the shell lists after the game
  };
  const Case cases[] = {
      // As root in a namespace of its own, over a home folder of its own (a tmpfs on /root).
      {"the user database's home",
       {"-rm", "sh", "-c",
        "mount -t tmpfs tmpfs /root && " + game + "ls /root/.local/share/quolix"},
       "quolix: HOME is not set; the game saves in /root/.local/share/quolix (the home folder "
       "of root)",
       "prefs.sqlite3"},
      // A user the user database does not know.
      {"no home anywhere",
       {"--map-user=54321", "--map-group=54321", "sh", "-c", game},
       "quolix: HOME is not set and no home folder is known, so nothing is saved this run",
       "exit=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::ChildProcess child("/usr/bin/unshare", c.args);
    ASSERT_TRUE(child.started());
    std::string out;
    while (auto line = child.ReadLine(std::chrono::seconds(30))) out += *line + "\n";
    const int code = child.Wait();
    if (code != 0 && child.errors().find("unshare:") != std::string::npos)
      GTEST_SKIP() << "no user namespaces here: " << child.errors();
    EXPECT_NE(out.find("exit=0"), std::string::npos) << out << child.errors();
    EXPECT_NE(child.errors().find(c.says), std::string::npos) << child.errors();
    EXPECT_NE(out.find(c.finds), std::string::npos) << out;
    EXPECT_TRUE(fs::is_empty(start)) << "nothing in the folder the game was started from";
  }
}

// --- a damaged page, planted objects -------------------------------------------------------

struct PageInfo {
  std::string name, type;
};

std::map<int, PageInfo> pagesOf(const fs::path& file) {
  std::map<int, PageInfo> pages;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT pageno, name, pagetype FROM dbstat", -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    pages[sqlite3_column_int(stmt, 0)] = {
        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))};
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return pages;
}

std::string keyAt(int slot, const char* base) { return base + std::to_string(slot); }

TEST(StoreSafetyE2E, ADamagedPageCostsNothingAndBothCopiesOfARowDamagedCostOnlyThatRow) {
  TestTempDir dir;
  const fs::path seed = dir / "seed";
  const Held before = makePlayersStore(seed, 1028);
  ASSERT_TRUE(before.resumable);
  const std::string original = readBytes(seed / cStore);
  const auto pages = pagesOf(seed / cStore);
  // What resuming the saved game needs: the launch's keys and the newest step's.
  int step = 0;
  {
    auto prefs = engine::Prefs::Open(seed / cStore);
    step = prefs->GetInt("currStepIndex");
  }
  std::vector<std::string> stepKeys = {"isFirst", "appVersionKey", "isTutorialFinished",
                                       "pelno_IsResumable", "currStepIndex"};
  for (const char* base :
       {"mainfFieldNumberKey", "stockfFieldNumberKey", "keepfFieldNumberKey", "currScoreKey",
        "currDropCountKey", "nextDustbinEnableCountKey", "birthCounterKey"})
    stepKeys.push_back(keyAt(step % 11, base));
  // The leaf of `table` holding a row: the key's bytes right after the record's header, whose
  // first column type says a text of exactly that length (so "bestScore" is not found in
  // "bestScoreTimeLimit"). The indexes hold the keys too, in pages of their own.
  auto pageOfRow = [&](const std::string& key, const std::string& table) {
    const auto textType = static_cast<char>(2 * key.size() + 13);
    for (const auto& [page, info] : pages) {
      if (info.name != table || info.type != "leaf") continue;
      const std::string_view bytes(original.data() + (page - 1) * 4096, 4096);
      for (auto at = bytes.find(key); at != std::string_view::npos; at = bytes.find(key, at + 1))
        if ((at >= 3 && bytes[at - 3] == textType) || (at >= 4 && bytes[at - 4] == textType))
          return page;
    }
    return 0;
  };
  for (const std::string& key : stepKeys)
    for (const char* table : {"prefs", "prefs_mirror"}) ASSERT_NE(pageOfRow(key, table), 0) << key;

  // Runs the game on the store with the byte ranges destroyed: what it shows at launch.
  struct Outcome {
    bool keptAside = false, judgedDamaged = false, told = false;
    int best = -1;
    bool resumedAsItWas = false, boardEmpty = false;
  };
  int runs = 0;
  auto launchDamaged = [&](std::vector<std::pair<std::size_t, std::size_t>> ranges) {
    const fs::path data = dir / ("data" + std::to_string(runs++));
    fs::create_directories(data);
    std::string bytes = original;
    std::mt19937 rng(static_cast<unsigned>(runs));
    for (const auto& [from, to] : ranges)
      for (std::size_t i = from; i < to; ++i) bytes[i] = static_cast<char>(rng());
    std::ofstream(data / cStore, std::ios::binary) << bytes;
    Driven game(QUOLIX_BINARY, headless(data));
    const auto state = game.Ask("frames 2\n");
    Outcome o;
    if (!state) return o;
    game.Quit();
    o.judgedDamaged = game.errors().find("was damaged") != std::string::npos;
    for (const auto& [name, content] : filesOf(data))
      o.keptAside =
          o.keptAside || (name.find(".corrupt-") != std::string::npos && content == bytes);
    o.told = shows(*state, cDamaged);
    o.best = state->at("bestScore").get<int>();
    o.resumedAsItWas = state->at("gameState")["name"] == "game" &&
                       state->at("board") == before.board && state->at("score") == before.score;
    o.boardEmpty = state->at("board") == ",,,,,,,,,";
    return o;
  };
  auto wholePage = [](int page) {
    return std::pair{static_cast<std::size_t>(page - 1) * 4096,
                     static_cast<std::size_t>(page) * 4096};
  };

  // A whole page destroyed, each in turn: every row is in the table and in its mirror, in
  // pages of their own, so nothing goes.
  for (const auto& [page, info] : pages) {
    SCOPED_TRACE("page " + std::to_string(page) + " of " + info.name + " (" + info.type + ")");
    const Outcome o = launchDamaged({wholePage(page)});
    EXPECT_TRUE(o.judgedDamaged && o.keptAside && o.told);
    EXPECT_EQ(o.best, 1028);
    EXPECT_TRUE(o.resumedAsItWas);
  }

  // One 512-byte sector destroyed, each in turn: nothing goes either.
  for (std::size_t from = 0; from < original.size(); from += 512) {
    SCOPED_TRACE("bytes " + std::to_string(from) + " to " + std::to_string(from + 512));
    const Outcome o = launchDamaged({{from, from + 512}});
    if (o.judgedDamaged) {
      EXPECT_TRUE(o.keptAside && o.told);
    }  // else bytes nothing reads (a page's free space): the store is used as it is
    EXPECT_EQ(o.best, 1028);
    EXPECT_TRUE(o.resumedAsItWas);
  }

  // Both copies of a row destroyed (a leaf of the table and a leaf of its mirror together):
  // the rows on both go, nothing else; the saved game comes back whole or not at all.
  for (const auto& [table, tableInfo] : pages) {
    if (tableInfo.name != "prefs" || tableInfo.type != "leaf") continue;
    for (const auto& [mirror, mirrorInfo] : pages) {
      if (mirrorInfo.name != "prefs_mirror" || mirrorInfo.type != "leaf") continue;
      SCOPED_TRACE("pages " + std::to_string(table) + " and " + std::to_string(mirror));
      const Outcome o = launchDamaged({wholePage(table), wholePage(mirror)});
      EXPECT_TRUE(o.judgedDamaged && o.keptAside && o.told);
      const int tablePage = table, mirrorPage = mirror;
      auto lost = [&](const std::string& key) {
        return pageOfRow(key, "prefs") == tablePage && pageOfRow(key, "prefs_mirror") == mirrorPage;
      };
      bool stepLost = false;
      for (const std::string& key : stepKeys) stepLost = stepLost || lost(key);
      EXPECT_EQ(o.best, lost("bestScore") ? 0 : 1028);
      EXPECT_EQ(o.resumedAsItWas, !stepLost);
      if (stepLost) {
        EXPECT_TRUE(o.boardEmpty) << "no half a game";
      }
    }
  }
}

TEST(StoreSafetyE2E, PlantedObjectsMakeTheStoreDamagedTheirRowsAreKeptAndTheyNeverRun) {
  struct Planted {
    const char* name;
    const char* sql;
    const char* says;
  };
  const Planted cases[] = {
      {"a trigger that stops every save",
       "CREATE TRIGGER stop BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END",
       "a trigger 'stop'"},
      {"a trigger that fills the file",
       "CREATE TABLE junk (x); CREATE TRIGGER grow AFTER UPDATE ON prefs BEGIN "
       "INSERT INTO junk SELECT randomblob(4000) FROM (SELECT 1 UNION SELECT 2); END",
       "a table 'junk'"},
      {"a view", "CREATE VIEW peek AS SELECT key FROM prefs", "a view 'peek'"},
      {"a table of its own", "CREATE TABLE extra (a, b)", "a table 'extra'"},
      {"an index of its own", "CREATE INDEX byvalue ON prefs(value)", "an index 'byvalue'"},
      {"a changed table", "ALTER TABLE prefs ADD COLUMN note DEFAULT 'x'", "a table 'prefs'"},
  };
  TestTempDir dir;
  const fs::path seed = dir / "seed";
  const Held before = makePlayersStore(seed, 1028);
  for (const Planted& p : cases) {
    SCOPED_TRACE(p.name);
    const fs::path data = dir / p.name;
    copyStore(seed, data);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / cStore).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, p.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    const std::string planted = readBytes(data / cStore);

    Driven game(QUOLIX_BINARY, headless(data));
    const auto start = game.Ask("wait 1\n");
    ASSERT_TRUE(start);
    EXPECT_EQ(heldBy(*start), before) << "the player's rows were read out of it";
    // A session of moves: every one is saved, and the file does not grow.
    const auto played = game.Ask("drag stock cell 0 1\nwait 3\ndrag stock cell 2 0\nwait 3\n");
    ASSERT_TRUE(played);
    EXPECT_FALSE(shows(*played, cCannotSaveNow));
    EXPECT_EQ(game.Quit(), 0);
    EXPECT_NE(game.errors().find("it holds " + std::string(p.says)), std::string::npos)
        << game.errors();
    bool kept = false;
    for (const auto& [name, content] : filesOf(data))
      kept = kept || (name.find(".corrupt-") != std::string::npos && content == planted);
    EXPECT_TRUE(kept) << "the planted file is kept byte for byte";
    EXPECT_LT(fs::file_size(data / cStore), 64u * 1024u);
    const Held after = launchAndLook(data);
    EXPECT_EQ(after.best, 1028);
    EXPECT_EQ(after.board, played->at("board"));
    // The fresh store holds only its own objects.
    sqlite3_open_v2((data / cStore).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> objects;
    sqlite3_exec(
        db, "SELECT name FROM sqlite_schema ORDER BY name",
        [](void* out, int, char** v, char**) {
          static_cast<std::vector<std::string>*>(out)->push_back(v[0]);
          return 0;
        },
        &objects, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(objects,
              (std::vector<std::string>{"prefs", "prefs_mirror", "sqlite_autoindex_prefs_1",
                                        "sqlite_autoindex_prefs_mirror_1", "store_meta"}));
  }
}

}  // namespace
