// The stock's number production: the queue of coming numbers, the level derived from the count of
// numbers produced, primes that fit the board, the tutorial opening and the stock's save text.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/rules/SaveText.h"

class NumberSupply {
 public:
  static constexpr int numPreNumbers = 14;
  static constexpr int cNumPrimeNumbers = 6;
  static constexpr int cMaxTutorialBirthCount = 4;
  static constexpr int minNumber = 6;
  static constexpr int cMaxLevel = 17;
  static constexpr int cOverThreeDigitLevel = 8;
  static constexpr int cOverThreeDigitStartIndex = 60;
  static constexpr int cNumberListSize = 345;
  // Redraws allowed when an ordinary draw repeats the previous ordinary number.
  static constexpr int cMaxRedraws = 22;
  // Fields of the stock's save text: the current block and the 14 previews.
  static constexpr int cSaveFieldCount = numPreNumbers + 1;

  // Thresholds for leaving level index L (row L), normal and time-limit mode.
  static constexpr std::array<int, cMaxLevel - 1> levelUpExp = {
      12, 30, 60, 100, 160, 240, 320, 480, 640, 800, 960, 1120, 1280, 1440, 1600, 1760};
  static constexpr std::array<int, cMaxLevel - 1> levelUpExpTimeLimit = {
      10, 20, 30, 40, 50, 60, 70, 80, 90, 140, 200, 300, 400, 500, 600, 700};
  // Exclusive upper index into numberList per level index.
  static constexpr std::array<int, cMaxLevel> levelMaxNumber = {
      19, 34, 59, 59, 59, 59, 59, 59, 96, 104, 112, 120, 128, 150, 170, 200, 240};
  // Every production whose count is a multiple of this rate is a prime.
  static constexpr std::array<int, cMaxLevel> levelPrimeNumberRate = {
      4, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  // From level index 8 on, only productions n with n + 1 a multiple of this rate reach 100 or more.
  static constexpr std::array<int, cMaxLevel> levelOverThreeDigitRate = {1, 1, 1, 1, 1, 1, 1, 1, 5,
                                                                         4, 3, 2, 1, 1, 1, 1, 1};
  static constexpr std::array<int, cNumPrimeNumbers> primeNumberList = {2, 3, 5, 7, 11, 13};
  static constexpr std::array<int, cMaxTutorialBirthCount> tutorialNumbers = {24, 4, 10, 3};

  // Entries 0 to 5 are -1; then, ascending, every composite from 4 to 2000 whose prime factors
  // are all at most 13.
  static const std::array<int, cNumberListSize>& numberList();

  // What the supply needs from the rest of the game. Only `range` is required.
  struct Environment {
    // A uniform integer in [a, b): a to b - 1, each equally likely.
    std::function<int(int a, int b)> range;
    std::function<bool()> isTimeLimit;
    std::function<bool()> isTutorialFinished;
    // The candidates, in order, that divide at least one block on the board now.
    std::function<std::vector<int>(const std::vector<int>& candidates)> getDivisibleNumbers;
    // A time-limit level-up: show the small effect for this level index at once.
    std::function<void(int level)> startSmallEffect;
  };

  explicit NumberSupply(Environment environment);

  // A new game: counters and the previous number back to 0, no reserved effect, and 14 fresh
  // numbers in the queue.
  void ResetParams();
  // Produces a number into each of the 14 queue entries, in order.
  void ProducePreNumbers();
  // Hands out the number for the stock slot (queue entry 0), moves the queue forward and produces
  // a new number at its end.
  int TakeNextNumber();

  int BirthCounter() const { return birthCounter; }
  // Sets the production count (a resumed game) and recomputes the level.
  void SetBirthCounter(int count);
  int CurrLevel() const { return currLevel; }
  const std::array<int, numPreNumbers>& PreNumbers() const { return preNumbers; }
  bool IsDebugMode() const { return isDebugMode; }
  void SetDebugMode(bool debug) { isDebugMode = debug; }

  // The threshold for leaving level index `level` in the current mode; none past the last level.
  int getLevelUpExp(int level) const;
  // The level the next production is drawn from.
  int levelForBirth() const;
  // currLevel from the count of blocks that have reached the stock slot (birthCounter - 14).
  void updateCurrLevel();
  // One production at `level` (clamped to 0..16); raises birthCounter.
  int birthNumber(int level);

  // The last ordinary (not prime) number produced: the next ordinary draw avoids repeating it.
  // A resumed game puts it back, as the save text does not hold it.
  int PreviousBirthNumber() const { return previousBirthNumber; }
  void SetPreviousBirthNumber(int number) { previousBirthNumber = number; }

  // A normal-mode level-up waits here until the board has settled.
  bool IsReserveLevelUpEffect() const { return isReserveLevelUpEffect; }
  // The per-frame test of the reserved effect: a full board drops it; a stable idle board takes
  // it. True when the large effect for CurrLevel() is to start now.
  bool UpdateReservedLevelUpEffect(bool board_full, bool board_stable_idle);

  // The current block's number and the 14 queued numbers, each followed by a comma.
  std::string GetSaveData(int current_number) const;
  static std::string GetClearSaveDataStr() { return {}; }
  // Loads the queue from a save text; an empty text changes nothing. Fields that cannot be read
  // keep their queue entry and are listed in the report.
  struct LoadResult {
    std::optional<int> currentNumber;  // for the block in the stock slot, when readable
    SaveTextReport report;
  };
  LoadResult SetSaveData(std::string_view str);

 private:
  bool isTimeLimit_() const;
  bool isTutorialFinished_() const;
  int drawIndex_(int a, int b);
  int birthNormalNumber_(int n, int min, int max);
  int birthPrimeNumber_();

  Environment env;
  std::array<int, numPreNumbers> preNumbers{};
  int birthCounter = 0;
  int currLevel = 0;
  int previousBirthNumber = 0;
  bool isReserveLevelUpEffect = false;
  bool isDebugMode = false;
};
