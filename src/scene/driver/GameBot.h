// A simple greedy player for benchmarks and soak runs: plays whole games of
// either mode through the real input, as a player would from launch: the
// tutorial's four drops where its hints say, the mode button on the title,
// try again after each result, "Later" when the review prompt asks. Each drop
// is chosen by simulating it with the board rules.
//
// With the mouse (the default) it drags and clicks; with the keys it plays
// from the keyboard alone (a digit and Space for a drop, K for the keep slot,
// Tab and Enter for the buttons) and looks after every move at where the
// keyboard's marks are: the focus ring on no button and the board's cursor
// shown on the cell the move went to.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/rules/BoardGrid.h"
#include "engine/input/Input.h"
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
    std::string record;     // the file the game's record went to (empty when none)
    int ringMisplaced = 0;  // keys: moves after which the keyboard's marks were elsewhere
  };
  // Keys: where the keyboard's marks were after one move (a drop, or a block parked).
  struct RingCheck {
    int game = 0;                // the game's number in Play, from 1
    int move = 0;                // the move's number in its game, from 1
    int cellX = -1, cellY = -1;  // the cell the block went to; -1 for the keep slot
    int cursorX = 0, cursorY = 0;
    bool cursorShown = false;
    std::string focus;  // the ringed button, "" for none
    // No button is ringed and the cursor shows, on that cell (anywhere after a block parked).
    bool onBoard = false;
  };
  enum class Hands { mouse, keys };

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

  explicit GameBot(engine::Engine& engine, Hands hands = Hands::mouse)
      : engine_(engine), hands_(hands) {}
  // Keys: called after each move with where the keyboard's marks were.
  std::function<void(const RingCheck&)> onRingCheck;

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
  // The move from `from` (a point word: "stock" or "keep") to a cell or the keep slot, with
  // the mouse or the keys.
  void move_(const Move& move);
  void key_(engine::KeyCode key);
  // Keys: rings the button `name` with Tab and presses it with Enter.
  bool pressWithKeys_(const std::string& name);
  // Keys: waits for the keyboard's drag, then looks at the marks.
  RingCheck checkRing_(const Move& move, int number);
  std::optional<engine::Vec2> point_(const std::string& word, int x = 0, int y = 0) const;

  engine::Engine& engine_;
  Hands hands_;
  int game_ = 0;  // the game Play is at, from 1
  std::int64_t frames_ = 0;
  int largestCombo_ = 0;
};

}  // namespace scene
