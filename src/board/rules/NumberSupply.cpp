/*
 * Hands out the stock's numbers through a 14-entry queue: each hand-out takes the front entry and
 * adds a new production at the end, so a number is settled 14 hand-outs before it arrives.
 * birthCounter picks the level to draw from, the turns that give primes and the turns open to
 * larger numbers. currLevel trails it by the queue length, to match the blocks that have arrived.
 * A save text restores only the queue, so a resumed game needs SetBirthCounter as well.
 */
#include "board/rules/NumberSupply.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <random>

namespace {

// Production counts stay far below the integer limit so n + 1 and n - 14 never overflow.
constexpr int cMaxBirthCounter = INT_MAX / 2;

// Divides out the small primes and counts them with repetition: 12 has three factors and passes,
// 13 has one and fails, 34 leaves 17 and fails. value must be positive, as 0 would never leave the
// inner loop.
bool isSmoothComposite(int value) {
  int rest = value;
  int factors = 0;
  for (int prime : NumberSupply::primeNumberList) {
    while (rest % prime == 0) {
      rest /= prime;
      ++factors;
    }
  }
  return rest == 1 && factors >= 2;
}

}  // namespace

const std::array<int, NumberSupply::cNumberListSize>& NumberSupply::numberList() {
  static const std::array<int, cNumberListSize> list = [] {
    std::array<int, cNumberListSize> built{};
    built.fill(-1);
    // Filling from index 6 puts 4 there and 22 at index 18, which is just what level 0 draws from
    // with its exclusive bound of 19.
    int index = minNumber;
    for (int value = 4; value <= 2000 && index < cNumberListSize; ++value) {
      if (isSmoothComposite(value)) built[index++] = value;
    }
    return built;
  }();
  return list;
}

NumberSupply::NumberSupply(Environment environment) : env(std::move(environment)) {
  if (!env.range) {
    // Without an injected source the supply still works, on a private generator.
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    env.range = [generator](int a, int b) {
      return std::uniform_int_distribution<int>(a, b - 1)(*generator);
    };
  }
}

void NumberSupply::ResetParams() {
  isReserveLevelUpEffect = false;
  birthCounter = 0;
  currLevel = 0;
  previousBirthNumber = 0;
  ProducePreNumbers();
}

void NumberSupply::ProducePreNumbers() {
  // The level is worked out again for each entry: in a new normal-mode game the 14th sees a count
  // of 13, past the threshold of 12, and is drawn from level 1.
  for (int& entry : preNumbers) entry = birthNumber(levelForBirth());
}

int NumberSupply::TakeNextNumber() {
  const int produced = birthNumber(levelForBirth());
  const int next = preNumbers[0];
  std::copy(preNumbers.begin() + 1, preNumbers.end(), preNumbers.begin());
  preNumbers[numPreNumbers - 1] = produced;
  return next;
}

void NumberSupply::SetBirthCounter(int count) {
  birthCounter = std::clamp(count, 0, cMaxBirthCounter);
  updateCurrLevel();
}

int NumberSupply::getLevelUpExp(int level) const {
  if (level < 0 || level >= cMaxLevel - 1) return INT_MAX;
  return isTimeLimit_() ? levelUpExpTimeLimit[level] : levelUpExp[level];
}

int NumberSupply::levelForBirth() const {
  int level = 0;
  for (int l = 0; l < cMaxLevel - 1; ++l) {
    if (getLevelUpExp(l) < birthCounter) ++level;
  }
  return level;
}

void NumberSupply::updateCurrLevel() {
  // In normal mode a count of 26 means 12 arrived and level 0, while 27 means 13 arrived and level
  // 1. The level is set outright, with no effect shown or reserved.
  const int arrived = birthCounter - numPreNumbers;
  int level = 0;
  for (int l = 0; l < cMaxLevel - 1; ++l) {
    if (getLevelUpExp(l) < arrived) ++level;
  }
  currLevel = level;
}

int NumberSupply::birthNumber(int level) {
  level = std::clamp(level, 0, cMaxLevel - 1);
  if (birthCounter < cMaxBirthCounter) ++birthCounter;
  const int n = birthCounter;

  int max = levelMaxNumber[level];
  // The three-digit cap: on high levels only some productions may reach 100 and more.
  if (level >= cOverThreeDigitLevel &&
      ((n + 1) % levelOverThreeDigitRate[level] != 0 || isDebugMode)) {
    // The bound is exclusive, so a capped draw ends at index 58, which holds 98. At level 8, with
    // a rate of 5, n = 504 keeps the full range and n = 505 is capped.
    max = cOverThreeDigitStartIndex - 1;
  }
  const int min = minNumber;

  // Tutorial turns come before the prime rule; otherwise n = 4, a multiple of level 0's rate,
  // would give a prime chosen for the board.
  if (!isTutorialFinished_() && n <= cMaxTutorialBirthCount) return birthNormalNumber_(n, min, max);
  if (n % levelPrimeNumberRate[level] == 0 && !isDebugMode) return birthPrimeNumber_();

  int number = birthNormalNumber_(n, min, max);
  // Primes return without setting previousBirthNumber, so the comparison reaches back across them
  // to the last ordinary number. Once the redraws are used up a repeat is accepted, so a constant
  // source cannot loop forever.
  for (int redraw = 0; redraw < cMaxRedraws && number == previousBirthNumber; ++redraw) {
    number = birthNormalNumber_(n, min, max);
  }
  previousBirthNumber = number;
  return number;
}

int NumberSupply::birthNormalNumber_(int n, int min, int max) {
  if (!isTutorialFinished_() && n >= 1 && n <= cMaxTutorialBirthCount) {
    return tutorialNumbers[n - 1];
  }
  // The level step: at most one level per draw, judged by the blocks that will have arrived.
  if (currLevel < cMaxLevel - 1 && getLevelUpExp(currLevel) < n - numPreNumbers) {
    ++currLevel;
    if (isTimeLimit_()) {
      if (env.startSmallEffect) env.startSmallEffect(currLevel);
    } else {
      isReserveLevelUpEffect = true;
    }
  }
  return numberList()[drawIndex_(min, max)];
}

int NumberSupply::birthPrimeNumber_() {
  const std::vector<int> candidates(primeNumberList.begin(), primeNumberList.end());
  std::vector<int> divisible;
  if (env.getDivisibleNumbers) {
    for (int number : env.getDivisibleNumbers(candidates)) {
      // Only the small primes may come out of here, whatever the board answers.
      if (std::find(candidates.begin(), candidates.end(), number) != candidates.end()) {
        divisible.push_back(number);
      }
    }
  }
  if (divisible.empty()) return primeNumberList[0];
  return divisible[drawIndex_(0, static_cast<int>(divisible.size()))];
}

int NumberSupply::drawIndex_(int a, int b) {
  if (b <= a) return a;
  // Kept inside [a, b) even if the source misbehaves, so the index stays in the table.
  return std::clamp(env.range(a, b), a, b - 1);
}

bool NumberSupply::isTimeLimit_() const { return env.isTimeLimit && env.isTimeLimit(); }

bool NumberSupply::isTutorialFinished_() const {
  return !env.isTutorialFinished || env.isTutorialFinished();
}

bool NumberSupply::UpdateReservedLevelUpEffect(bool board_full, bool board_stable_idle) {
  if (!isReserveLevelUpEffect) return false;
  // Tested before idleness, so a full board drops the effect even when it is settled.
  if (board_full) {
    isReserveLevelUpEffect = false;
    return false;
  }
  if (!board_stable_idle) return false;
  isReserveLevelUpEffect = false;
  return true;
}

std::string NumberSupply::GetSaveData(int current_number) const {
  std::array<std::optional<int>, cSaveFieldCount> fields;
  fields[0] = current_number;
  for (int i = 0; i < numPreNumbers; ++i) fields[i + 1] = preNumbers[i];
  return SaveText::Write(fields);
}

NumberSupply::LoadResult NumberSupply::SetSaveData(std::string_view str) {
  LoadResult result;
  // The untouched report expects 0 fields and found 0, so it is Ok().
  if (str.empty()) return result;
  SaveText::Parsed parsed = SaveText::Read(str, cSaveFieldCount, /*empty_allowed=*/false);
  result.currentNumber = parsed.numbers[0];
  for (int i = 0; i < numPreNumbers; ++i) {
    if (parsed.numbers[i + 1]) preNumbers[i] = *parsed.numbers[i + 1];
  }
  result.report = parsed.report;
  return result;
}
