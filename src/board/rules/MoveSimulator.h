// The board's passes and their scores as plain rules. PlayPass is one division pass; the board
// component (MainFieldController) plays each of its passes through it, so the live board and
// anything that looks ahead (the bot, a hint, the tests) score the same. SimulateMove plays one
// drop to its end, pass after pass.
#pragma once

#include <vector>

#include "board/rules/BoardGrid.h"

class MoveSimulator {
 public:
  // One division pass of a move.
  struct PassResult {
    int combo = 0;                 // 1 for the first pass of the move, 2 for the next, ...
    BoardGrid::CheckResult check;  // the requests the pass sends to the blocks
    int dividedCount = 0;          // j: blocks that were divided in this pass
    int score = 0;                 // PassScore(j, combo)
    bool allClear = false;         // every block on the board reached 1; earns the bonus
    int points = 0;                // what the pass adds to the game's score: score and bonus
    BoardGrid after;               // the board once the blocks that reached 1 are gone
  };

  struct MoveResult {
    bool accepted = false;   // false when the cell is off the board or occupied
    int placementScore = 0;  // the dropped number / 10
    int score = 0;           // placement + every pass score + every all-clear bonus
    int passes = 0;          // the combo count reached by the move
    std::vector<PassResult> passDetails;
    BoardGrid grid;         // the board when the move has settled
    bool gameOver = false;  // the settled board is full: the game ends
  };

  // Drops `number` on the empty cell (x, y) of `grid` and runs every pass to the end. A refused
  // drop (off the board or on a block) leaves the board as it was and scores nothing.
  static MoveResult SimulateMove(const BoardGrid& grid, int x, int y, int number);

  // Runs the passes of a board on which a block has just been placed; placement is not scored.
  static MoveResult RunPasses(const BoardGrid& grid);

  // One pass over `grid` as it stands, numbered `combo` within its move. When its check finds
  // nothing (check.any is false) nothing was divided and it scores nothing.
  static PassResult PlayPass(const BoardGrid& grid, int combo);
};
