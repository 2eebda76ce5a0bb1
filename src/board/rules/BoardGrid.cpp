/*
 * Splits a division pass into steps: Check reads the unchanged board and collects the divisors
 * sent to each cell, and ApplyDivisions then changes the numbers, so the order of the cells does
 * not affect the outcome. RemoveOnes comes last and empties the cells that reached 1. A
 * CheckResult is meant for the board it was made from. The colouring, the candidate filter and the
 * save text work on the same cells, while the score functions are static and keep no state.
 */
#include "board/rules/BoardGrid.h"

#include <algorithm>
#include <climits>

#include "board/rules/DivisionRules.h"

int BoardGrid::CheckResult::DividedCount() const {
  return static_cast<int>(
      std::count_if(divisors.begin(), divisors.end(),
                    [](const std::vector<int>& list) { return !list.empty(); }));
}

std::vector<BoardGrid::Cell> BoardGrid::Neighbours(int x, int y) {
  std::vector<Cell> result;
  const Cell around[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
  for (const Cell& cell : around) {
    if (InBoard(cell.x, cell.y)) result.push_back(cell);
  }
  return result;
}

std::optional<int> BoardGrid::Get(int x, int y) const {
  if (!InBoard(x, y)) return std::nullopt;
  return cells[Index(x, y)];
}

void BoardGrid::Set(int x, int y, int number) {
  if (InBoard(x, y)) cells[Index(x, y)] = number;
}

void BoardGrid::Clear(int x, int y) {
  if (InBoard(x, y)) cells[Index(x, y)].reset();
}

void BoardGrid::ClearAll() { cells.fill(std::nullopt); }

int BoardGrid::BlockCount() const {
  return static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                        [](const std::optional<int>& c) { return c.has_value(); }));
}

BoardGrid::CheckResult BoardGrid::Check() const {
  CheckResult result;
  auto send = [&result](Cell cell, int divisor, bool disappear) {
    result.requests.push_back({cell, divisor, disappear});
    result.divisors[Index(cell.x, cell.y)].push_back(divisor);
    result.any = true;
  };
  for (int index = 0; index < cCellCount; ++index) {
    if (!cells[index]) continue;
    const Cell cell = CellAt(index);
    const int n = *cells[index];
    bool sent = false;
    for (const Cell& around : Neighbours(cell.x, cell.y)) {
      const std::optional<int> m = Get(around.x, around.y);
      if (m && DivisionRules::Divides(n, *m)) {
        send(around, n, false);
        sent = true;
      }
    }
    // Dividing a positive number by itself gives 1, which marks the block for RemoveOnes. With 3
    // beside 12, the 12 receives 3 and becomes 4, and the 3 receives its own 3 and becomes 1. Two
    // neighbouring 6s send to each other and both become 1.
    if (sent) {
      send(cell, n, true);
      result.disappearing[index] = true;
    }
  }
  return result;
}

int BoardGrid::ApplyDivisions(const CheckResult& check) {
  int divided = 0;
  for (int index = 0; index < cCellCount; ++index) {
    if (!cells[index] || check.divisors[index].empty()) continue;
    // Several divisors can be used in turn: 12 with 2 and 3 becomes 2. A block that divided others
    // is counted here too, through the divisor it sent itself.
    cells[index] = DivisionRules::BestQuotient(*cells[index], check.divisors[index]);
    ++divided;
  }
  return divided;
}

bool BoardGrid::AllBlocksAreOne() const {
  bool any = false;
  for (const std::optional<int>& cell : cells) {
    // Empty cells are skipped, and the flag keeps a board with no blocks from passing as all
    // clear.
    if (!cell) continue;
    if (*cell != 1) return false;
    any = true;
  }
  return any;
}

void BoardGrid::RemoveOnes() {
  for (std::optional<int>& cell : cells) {
    if (cell && *cell == 1) cell.reset();
  }
}

std::vector<BoardGrid::Cell> BoardGrid::DivisibleCells(int num, int x, int y) const {
  std::vector<Cell> result;
  // 1 divides every number, so without this test it would mark each neighbouring block.
  if (!InBoard(x, y) || num == 1) return result;
  for (const Cell& around : Neighbours(x, y)) {
    const std::optional<int> m = Get(around.x, around.y);
    if (!m || *m == 1) continue;
    // Tested both ways, since either block may be the divisor: a 4 marks a neighbouring 12 as well
    // as a neighbouring 2.
    if (DivisionRules::Divides(num, *m) || DivisionRules::Divides(*m, num))
      result.push_back(around);
  }
  return result;
}

std::array<bool, BoardGrid::cCellCount> BoardGrid::DivisibleColorMap() const {
  std::array<bool, cCellCount> colored{};
  for (int index = 0; index < cCellCount; ++index) {
    if (!cells[index]) continue;
    const Cell cell = CellAt(index);
    for (const Cell& marked : DivisibleCells(*cells[index], cell.x, cell.y)) {
      colored[Index(marked.x, marked.y)] = true;
    }
  }
  return colored;
}

std::vector<int> BoardGrid::GetDividableNumbers(const std::vector<int>& candidates) const {
  std::vector<int> result;
  for (int candidate : candidates) {
    // Looks at the whole board, not at neighbours, and in one direction only: with 12 and 7 on the
    // board, 6 is kept but 24 is not.
    const bool divides_one = std::any_of(cells.begin(), cells.end(), [candidate](const auto& c) {
      return c && DivisionRules::Divides(candidate, *c);
    });
    if (divides_one) result.push_back(candidate);
  }
  return result;
}

std::string BoardGrid::GetSaveData() const { return SaveText::Write(cells); }

std::string BoardGrid::GetClearSaveDataStr() { return BoardGrid().GetSaveData(); }

SaveTextReport BoardGrid::SetSaveData(std::string_view str) {
  SaveText::Parsed parsed = SaveText::Read(str, cCellCount, /*empty_allowed=*/true);
  // All nine cells are overwritten, so no block from before the load remains.
  for (int index = 0; index < cCellCount; ++index) cells[index] = parsed.numbers[index];
  return parsed.report;
}

int BoardGrid::PassScore(int j, int combo) {
  // A block that divides one neighbour already gives j = 2, as both are counted. That scores 1 * 1
  // * 10 = 10 in the first pass and 1 * 4 * 10 = 40 in the second.
  if (j <= 1) return 0;
  // Worked in floating point so absurd inputs saturate instead of overflowing.
  const long double score = static_cast<long double>(j - 1) * combo * combo *
                            static_cast<long double>(cBlockDividedScore);
  // Has to come before the cast, because converting an out-of-range floating value to int is
  // undefined.
  if (score >= static_cast<long double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(score);
}

int BoardGrid::PlacementScore(int number) { return number / 10; }

int BoardGrid::AddScore(int total, int points) {
  // Two ints cannot overflow a 64-bit sum, so the limits can be tested afterwards.
  const long long sum = static_cast<long long>(total) + points;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}
