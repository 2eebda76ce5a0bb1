// A simple greedy player for benchmarks and soak runs: plays whole games of
// either mode through the real pointer input, as a player would from launch:
// the tutorial's four drops where its hints say, the mode button on the
// title, try again after each result, "Later" when the review prompt asks.
// Each drop is chosen by simulating it with the board rules.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/rules/BoardGrid.h"
#include "engine/math/Vector.h"

namespace engine {
class Engine;
}

namespace scene {

class GameBot {
 public:
  struct GameReport {
    int score = 0;
    int moves = 0;  // blocks placed on the board
    int largestCombo = 0;
    bool finished = false;  // reached the result (false: stopped by the move cap)
    bool timeLimit = false;
  };

  // What the bot may do with the current blocks.
  struct Move {
    enum class From { Stock, Keep } from = From::Stock;
    enum class To { Cell, Keep } to = To::Cell;
    int x = 0;
    int y = 0;
  };

  static constexpr int cMaxMovesPerGame = 2000;
  // Pointer moves of one of the bot's drags, one a frame.
  static constexpr int cDragMoves = 6;
  static constexpr int cMaxSettleFrames = 60 * 30;
  // Frames to wait for a screen (a title, a result, a countdown) before giving up.
  static constexpr int cMaxScreenFrames = 60 * 60;

  explicit GameBot(engine::Engine& engine) : engine_(engine) {}

  // Plays `games` games of the mode one after another, from whatever is on
  // screen: the tutorial, the title, a result, or a game already begun (which
  // is the first game).
  std::vector<GameReport> Play(int games, bool time_limit = false);
  std::int64_t framesRun() const { return frames_; }

  // The move the bot makes on this position (pure: used by tests).
  static Move Choose(const BoardGrid& grid, int stock_number, int keep_number, int next_number);

 private:
  void frame_();
  bool settle_();
  // Frames until `done` holds, at most `limit`; whether it came.
  template <class F>
  bool waitFor_(F done, int limit = cMaxScreenFrames);
  bool click_(const std::string& name);
  // From the tutorial, the title or a result to a game of the mode under way.
  bool reachGame_(bool time_limit);
  bool playTutorial_();
  GameReport playGame_();
  void drag_(engine::Vec2 from, engine::Vec2 to);
  std::optional<engine::Vec2> point_(const std::string& word, int x = 0, int y = 0) const;

  engine::Engine& engine_;
  std::int64_t frames_ = 0;
  int largestCombo_ = 0;
};

}  // namespace scene
