/*
 * Plays moves on copies of a BoardGrid, so the caller's board stays unchanged. SimulateMove places
 * the number and hands the copy to RunPasses, which repeats PlayPass, each time on the board the
 * last pass left, until a check finds nothing to divide.
 */
#include "board/rules/MoveSimulator.h"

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
  // RunPasses counts pass points only, so the placement is added here.
  result.score = BoardGrid::AddScore(result.score, result.placementScore);
  return result;
}

MoveSimulator::PassResult MoveSimulator::PlayPass(const BoardGrid& grid, int combo) {
  PassResult pass;
  pass.combo = combo;
  pass.check = grid.Check();
  pass.after = grid;
  if (!pass.check.any) return pass;
  pass.dividedCount = pass.after.ApplyDivisions(pass.check);
  pass.score = BoardGrid::PassScore(pass.dividedCount, combo);
  // Asked before RemoveOnes, which would take away the very blocks it looks for.
  pass.allClear = pass.after.AllBlocksAreOne();
  pass.points =
      pass.allClear ? BoardGrid::AddScore(pass.score, BoardGrid::cAllDisappearBonus) : pass.score;
  pass.after.RemoveOnes();
  return pass;
}

MoveSimulator::MoveResult MoveSimulator::RunPasses(const BoardGrid& grid) {
  MoveResult result;
  result.accepted = true;
  result.grid = grid;
  // Every pass removes at least the block that divided, so a board of nine cells ends in at
  // most nine passes; the bound only guards against numbers a real board never holds.
  for (int guard = 0; guard <= BoardGrid::cCellCount; ++guard) {
    PassResult pass = PlayPass(result.grid, result.passes + 1);
    if (!pass.check.any) break;
    result.score = BoardGrid::AddScore(result.score, pass.points);
    result.grid = pass.after;
    result.passes = pass.combo;
    // Moved last, because the lines above still read the pass.
    result.passDetails.push_back(std::move(pass));
  }
  // Judged after the passes: a drop that fills the ninth cell does not end the game if a division
  // then frees one.
  result.gameOver = result.grid.IsFull();
  return result;
}
