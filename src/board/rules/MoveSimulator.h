// Plays one drop on a board to its end, pass after pass, exactly as the board component scores
// it: used to check the rules and by anything that wants to look ahead (a bot, a hint).
#pragma once

#include <vector>

#include "board/rules/BoardGrid.h"

class MoveSimulator {
 public:
  // One division pass of a move.
  struct PassResult {
    int combo = 0;          // 1 for the first pass of the move, 2 for the next, ...
    int dividedCount = 0;   // j: blocks that were divided in this pass
    int score = 0;          // PassScore(j, combo)
    bool allClear = false;  // every block on the board reached 1; earns the bonus
    BoardGrid after;        // the board once the blocks that reached 1 are gone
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
};
