// The 3 by 3 board as plain numbers: the division check, the divisible colouring, the candidate
// filter for the number supply, the pass scores and the board's save text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/rules/SaveText.h"

class BoardGrid {
 public:
  static constexpr int xSlotNum = 3;
  static constexpr int ySlotNum = 3;
  static constexpr int cCellCount = xSlotNum * ySlotNum;
  static constexpr int cBlockDividedScore = 10;
  static constexpr int cAllDisappearBonus = 100;

  // A cell [x, y]: x is the row from the top, y the column from the left (the scene builds the
  // cells so); cell order runs along a row, then to the next row.
  struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
  };

  // One request of a check, in the order the board makes them: a divisor sent to the block at
  // (x, y), or (disappear) the block at (x, y) sending its own number to itself.
  struct Request {
    Cell cell;
    int divisor = 0;
    bool disappear = false;
    bool operator==(const Request&) const = default;
  };

  // The outcome of one check over the unchanged board.
  struct CheckResult {
    std::vector<Request> requests;                        // in the order they were made
    std::array<std::vector<int>, cCellCount> divisors{};  // per cell (Index), in arrival order
    std::array<bool, cCellCount> disappearing{};          // cells whose block divided something
    bool any = false;                                     // some block was sent a divisor

    const std::vector<int>& DivisorsAt(int x, int y) const { return divisors[Index(x, y)]; }
    bool DisappearsAt(int x, int y) const { return disappearing[Index(x, y)]; }
    // Blocks that were sent at least one divisor: the j of the pass score.
    int DividedCount() const;
  };

  // Position of (x, y) in cell order: x in the outer loop, y in the inner loop.
  static constexpr int Index(int x, int y) { return x * ySlotNum + y; }
  static constexpr Cell CellAt(int index) { return {index / ySlotNum, index % ySlotNum}; }
  static constexpr bool InBoard(int x, int y) {
    return x >= 0 && x < xSlotNum && y >= 0 && y < ySlotNum;
  }
  // The neighbours of (x, y) inside the board, in the order (x-1,y), (x+1,y), (x,y-1), (x,y+1).
  static std::vector<Cell> Neighbours(int x, int y);

  // Cells outside the board read as empty; writes to them are ignored.
  std::optional<int> Get(int x, int y) const;
  bool Has(int x, int y) const { return Get(x, y).has_value(); }
  void Set(int x, int y, int number);
  void Clear(int x, int y);
  void ClearAll();
  int BlockCount() const;
  bool IsFull() const { return BlockCount() == cCellCount; }
  bool IsEmpty() const { return BlockCount() == 0; }

  // One pass of division requests: every block, in cell order, sends its number to each neighbour
  // it divides (all four are examined) and, if it sent any, to itself.
  CheckResult Check() const;
  // Gives every block that received divisors its best quotient; returns how many were divided.
  int ApplyDivisions(const CheckResult& check);
  // True when the board holds blocks and every one of them is 1 (an all-clear pass).
  bool AllBlocksAreOne() const;
  // Removes the blocks that reached 1.
  void RemoveOnes();

  // Neighbours of (x, y), in neighbour order, whose block m is in a dividing relation with num
  // (num divides m or m divides num, and neither is 1). Empty when (x, y) is off the board.
  std::vector<Cell> DivisibleCells(int num, int x, int y) const;
  // Per cell: whether the full recolouring leaves its block in the divisible colour.
  std::array<bool, cCellCount> DivisibleColorMap() const;
  // The candidates, in their order, that divide at least one block on the board.
  std::vector<int> GetDividableNumbers(const std::vector<int>& candidates) const;

  // Nine cells in cell order, each the block's number or nothing, each followed by a comma.
  std::string GetSaveData() const;
  static std::string GetClearSaveDataStr();
  // Empties the board and loads the cells of the text; fields that cannot be read leave their cell
  // empty and are listed in the report.
  SaveTextReport SetSaveData(std::string_view str);

  // Score of a pass that divided j blocks in combo number combo: max(0, j-1) * combo^2 * 10.
  static int PassScore(int j, int combo);
  // Score of placing a block: its number divided by 10, rounded toward zero.
  static int PlacementScore(int number);
  // A running score plus points, held at the largest integer instead of overflowing.
  static int AddScore(int total, int points);

  bool operator==(const BoardGrid&) const = default;

 private:
  std::array<std::optional<int>, cCellCount> cells{};
};
