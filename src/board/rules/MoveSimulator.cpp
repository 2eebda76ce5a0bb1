#include "board/rules/MoveSimulator.h"

#include <climits>

namespace {

int addScore(int total, int points) {
  const long long sum = static_cast<long long>(total) + points;
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

}  // namespace

MoveSimulator::MoveResult MoveSimulator::SimulateMove(const BoardGrid& grid, int x, int y,
                                                      int number) {
  if (!BoardGrid::InBoard(x, y) || grid.Has(x, y)) {
    MoveResult refused;
    refused.grid = grid;
    refused.gameOver = grid.IsFull();
    return refused;
  }
  BoardGrid placed = grid;
  placed.Set(x, y, number);
  MoveResult result = RunPasses(placed);
  result.placementScore = BoardGrid::PlacementScore(number);
  result.score = addScore(result.score, result.placementScore);
  return result;
}

MoveSimulator::MoveResult MoveSimulator::RunPasses(const BoardGrid& grid) {
  MoveResult result;
  result.accepted = true;
  result.grid = grid;
  // Every pass removes at least the block that divided, so a board of nine cells ends in at
  // most nine passes; the bound only guards against numbers a real board never holds.
  for (int guard = 0; guard <= BoardGrid::cCellCount; ++guard) {
    const BoardGrid::CheckResult check = result.grid.Check();
    if (!check.any) break;
    PassResult pass;
    pass.combo = result.passes + 1;
    pass.dividedCount = result.grid.ApplyDivisions(check);
    pass.score = BoardGrid::PassScore(pass.dividedCount, pass.combo);
    pass.allClear = result.grid.AllBlocksAreOne();
    result.score = addScore(result.score, pass.score);
    if (pass.allClear) result.score = addScore(result.score, BoardGrid::cAllDisappearBonus);
    result.grid.RemoveOnes();
    pass.after = result.grid;
    result.passes = pass.combo;
    result.passDetails.push_back(pass);
  }
  result.gameOver = result.grid.IsFull();
  return result;
}
