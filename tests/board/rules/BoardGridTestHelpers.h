// Builds small boards for the rule tests and prints them as their save text on failure.
#pragma once

#include <initializer_list>
#include <ostream>

#include "board/rules/BoardGrid.h"

struct Placed {
  int x;
  int y;
  int number;
};

inline BoardGrid makeGrid(std::initializer_list<Placed> blocks) {
  BoardGrid grid;
  for (const Placed& b : blocks) grid.Set(b.x, b.y, b.number);
  return grid;
}

inline void PrintTo(const BoardGrid& grid, std::ostream* os) {
  *os << '"' << grid.GetSaveData() << '"';
}

inline void PrintTo(const BoardGrid::Cell& cell, std::ostream* os) {
  *os << '(' << cell.x << ',' << cell.y << ')';
}
