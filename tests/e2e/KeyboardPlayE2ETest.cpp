// A whole normal game played through the headless driver with `key` commands
// only, beside the same game played with drags and clicks: from the title's
// mode button, through a back-step offer taken and one declined, to the
// result, the two give the same board, stock, keep slot and score after every
// move. The two runs go in lockstep, frame for frame, so that what runs on a
// clock (the vanishing of divided blocks, the stock's slide, effects that
// draw random numbers every frame) is the same on both sides.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/rules/BoardGrid.h"
#include "e2e/GamePipe.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameSceneManager.h"
#include "scene/driver/GameBot.h"
#include "support/TestTempDir.h"

namespace {

using app::testing::TestTempDir;
using nlohmann::json;
using Move = scene::GameBot::Move;

// A player past the tutorial, so the game opens on the title.
void seedPrefs(const std::filesystem::path& data) {
  std::filesystem::create_directories(data);
  auto prefs = engine::Prefs::Open(data / "prefs.sqlite3");
  prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
  prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
  prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
  prefs->Commit();
}

// The two runs of one game: `keys` sees only `key` commands, `mouse` drags and clicks.
class Pair {
 public:
  explicit Pair(const TestTempDir& dir)
      : keys_((seedPrefs(dir / "keys"), dir / "keys"), args()),
        mouse_((seedPrefs(dir / "mouse"), dir / "mouse"), args()) {}
  static std::vector<std::string> args() {
    return {"--seed", "5", "--clock", "2024-03-04 10:00:00", "--network", "off"};
  }
  bool started() const { return keys_.started() && mouse_.started(); }

  // One action: the keys on one side; on the other, frames in step and then
  // `mouse_line`. A key takes two frames; the keyboard's press or drag starts
  // on the frame after its key, which is where the mouse's starts once
  // 2n - 1 frames have run. Both sides then run on to the same frame.
  bool Act(const std::vector<std::string>& key_names, const std::string& mouse_line) {
    std::string lines;
    for (const std::string& k : key_names) lines += "key " + k + "\n";
    const auto k = keys_.Ask(lines);
    const auto m =
        mouse_.Ask("frames " + std::to_string(2 * key_names.size() - 1) + "\n" + mouse_line + "\n");
    if (!k || !m) return false;
    return Align(*k, *m);
  }
  // Runs the side behind on to the other's frame; the states then.
  bool Align(const json& k, const json& m) {
    const long fk = k.at("frame").get<long>(), fm = m.at("frame").get<long>();
    auto& behind = fk < fm ? keys_ : mouse_;
    const auto s = behind.Ask("frames " + std::to_string(std::labs(fk - fm)) + "\n");
    if (!s) return false;
    keyState = fk < fm ? *s : k;
    mouseState = fk < fm ? m : *s;
    return keyState.at("frame") == mouseState.at("frame");
  }
  // Half seconds on both sides until `done` holds for both (at most a minute).
  template <class F>
  bool WaitBoth(F done) {
    for (int i = 0; i < 120; ++i) {
      if (done(keyState) && done(mouseState)) return true;
      const auto k = keys_.Ask("wait 0.5\n"), m = mouse_.Ask("wait 0.5\n");
      if (!k || !m) return false;
      keyState = *k;
      mouseState = *m;
    }
    return done(keyState) && done(mouseState);
  }
  // What each side shows, for a failure's message; and what they wrote on stderr.
  std::string errors() const {
    const auto brief = [](const json& s) {
      if (!s.is_object()) return std::string("(no state)");
      json b;
      for (const char* field : {"frame", "gameState", "panels", "buttons", "keyboard", "board"})
        if (s.contains(field)) b[field] = s[field];
      return b.dump();
    };
    return "\nkeys: " + brief(keyState) + "\nmouse: " + brief(mouseState) + "\n" + keys_.errors() +
           mouse_.errors();
  }
  int Quit() { return keys_.QuitAndWait() + mouse_.QuitAndWait(); }

  json keyState, mouseState;

 private:
  e2e::GamePipe keys_, mouse_;
};

std::string flowName(const json& s) { return s.at("gameState").at("name").get<std::string>(); }

bool settled(const json& s) {
  return flowName(s) == "result" ||
         (s.at("boardStableIdle") == true && s.at("stockStable") == true &&
          s.at("dragging") == false && s.at("keyboard").at("dragging") == false);
}

bool offers(const json& s, const std::string& button) {
  const auto& b = s.at("buttons");
  return std::find(b.begin(), b.end(), button) != b.end();
}

bool boardFull(const json& s) {
  BoardGrid grid;
  grid.SetSaveData(s.at("board").get<std::string>());
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      if (!grid.Has(x, y)) return false;
  return true;
}

// The digit that names cell (row x, column y) on a number pad's layout.
int digitFor(int x, int y) { return (2 - x) * 3 + y + 1; }

std::string asDrag(const Move& m) {
  const std::string from = m.from == Move::From::Stock ? "stock" : "keep";
  const std::string to =
      m.to == Move::To::Keep ? "keep" : "cell " + std::to_string(m.x) + " " + std::to_string(m.y);
  return "drag " + from + " " + to;
}

std::vector<std::string> asKeys(const Move& m) {
  if (m.to == Move::To::Keep) return {"k"};  // park the stock's block
  std::vector<std::string> keys;
  if (m.from == Move::From::Keep) keys.push_back("k");  // take the kept block in hand
  keys.push_back(std::to_string(digitFor(m.x, m.y)));
  keys.push_back("space");
  return keys;
}

TEST(KeyboardPlayE2E, AWholeGameWithKeysOnlyMatchesTheSameMovesAsDragsAfterEveryMove) {
  TestTempDir dir;
  Pair game(dir);
  ASSERT_TRUE(game.started()) << game.errors();
  // The title: the first key rings its default button (Normal), Enter presses it.
  ASSERT_TRUE(game.Act({"tab"}, "frames 0")) << game.errors();
  ASSERT_TRUE(game.Act({"return"}, "click NormalModeButton")) << game.errors();
  ASSERT_TRUE(game.WaitBoth([](const json& s) { return flowName(s) == "game" && settled(s); }))
      << game.errors();

  int moves = 0, offersSeen = 0;
  bool usedKeep = false;
  const auto compare = [&](const std::string& at) {
    for (const char* field : {"board", "stock", "keep", "score", "level", "dropCounter"})
      EXPECT_EQ(game.keyState.at(field), game.mouseState.at(field)) << at << ": " << field;
    EXPECT_EQ(game.keyState.at("gameState"), game.mouseState.at("gameState")) << at;
    return !::testing::Test::HasFailure();
  };
  while (flowName(game.mouseState) != "result" && moves < 400) {
    const json& a = game.mouseState;
    if (boardFull(a) || flowName(a) != "game") {
      // The end of the game: the back-step offer (or the result) comes a second after the last drop.
      ASSERT_TRUE(game.WaitBoth([](const json& s) {
        return flowName(s) == "result" || offers(s, "TimedYesButton");
      })) << game.errors();
      if (flowName(game.mouseState) == "result") break;
      ++offersSeen;
      // A question that opens by itself while the keys play on the board shows no ring until
      // a key comes, so a key meant for the board presses none of its buttons; the first key
      // rings its answer that changes nothing (No, on the left). The first offer is taken:
      // the right arrow moves to Yes, Enter presses it. The second is declined with Enter.
      ASSERT_TRUE(game.keyState.at("focus").is_null()) << game.errors();
      const bool take = offersSeen == 1;
      ASSERT_TRUE(take ? game.Act({"right", "right", "return"}, "click TimedYesButton")
                       : game.Act({"return", "return"}, "click TimedNoButton"))
          << game.errors();
      ASSERT_TRUE(game.WaitBoth(settled)) << game.errors();
      ASSERT_TRUE(compare("after offer " + std::to_string(offersSeen)));
      continue;
    }
    BoardGrid grid;
    grid.SetSaveData(a.at("board").get<std::string>());
    // The stock's save text: the current number, then the previews.
    const std::vector<std::string> stock = e2e::GamePipe::Fields(a.at("stock").get<std::string>());
    ASSERT_GE(stock.size(), 2u) << a.dump();
    const Move m = scene::GameBot::Choose(grid, std::stoi(stock[0]), a.at("keep").get<int>(),
                                          std::stoi(stock[1]));
    usedKeep = usedKeep || m.to == Move::To::Keep || m.from == Move::From::Keep;
    ASSERT_TRUE(game.Act(asKeys(m), asDrag(m))) << game.errors();
    ASSERT_TRUE(game.WaitBoth(settled)) << game.errors();
    ++moves;
    ASSERT_TRUE(compare("after move " + std::to_string(moves) + " (" + asDrag(m) + ")"));
  }
  RecordProperty("moves", moves);
  RecordProperty("score", game.mouseState.at("score").dump());
  EXPECT_EQ(flowName(game.keyState), "result") << "the keys reached the result";
  EXPECT_EQ(flowName(game.mouseState), "result");
  EXPECT_EQ(offersSeen, 2) << "both back-step offers came and were answered with keys";
  EXPECT_GT(moves, 20);
  EXPECT_TRUE(usedKeep) << "the keep slot was used by keys too";
  EXPECT_EQ(game.Quit(), 0) << game.errors();
}

}  // namespace
