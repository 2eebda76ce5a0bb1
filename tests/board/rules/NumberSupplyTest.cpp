/*
 * Tests the producer of block numbers by replacing what it asks of the game with callbacks into a
 * Game fixture. A test sets the fixture's switches, builds a supply with makeSupply, and then
 * either fills the queue with ResetParams and plays blocks with TakeNextNumber, or places the
 * counter with SetBirthCounter and produces single numbers with birthNumber. The production
 * counter links it all: it decides the level, which productions are primes and when three digits
 * may appear. RiggedSource logs each random request with that counter, so tests can check the
 * range asked for as well as the number returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/rules/NumberSupply.h"

namespace {

// A random source whose answers the test decides; it records every request and the production
// count at the time of the request.
struct RiggedSource {
  struct Call {
    int a;
    int b;
    int production;
  };
  std::vector<Call> calls;
  std::function<int(int a, int b)> answer = [](int a, int) { return a; };
  // Not owned. It is null until makeSupply returns from the constructor, and a request made before
  // then is logged with production -1.
  const NumberSupply* supply = nullptr;

  int operator()(int a, int b) {
    calls.push_back({a, b, supply ? supply->BirthCounter() : -1});
    return answer(a, b);
  }
};

// Everything the supply asks of the game, with switches the tests flip.
struct Game {
  bool timeLimit = false;
  bool tutorialFinished = true;
  std::vector<int> divisible;         // what the board answers for the primes
  std::vector<int> primeProductions;  // production counts at which the board was asked
  std::vector<int> smallEffects;      // levels passed to the small level-up effect
  RiggedSource source;

  std::unique_ptr<NumberSupply> makeSupply() {
    NumberSupply::Environment env;
    env.range = [this](int a, int b) { return source(a, b); };
    env.isTimeLimit = [this] { return timeLimit; };
    env.isTutorialFinished = [this] { return tutorialFinished; };
    env.getDivisibleNumbers = [this](const std::vector<int>& candidates) {
      primeProductions.push_back(source.supply ? source.supply->BirthCounter() : -1);
      std::vector<int> result;
      // Walks the candidates and not divisible, so the answer keeps the candidates' order and
      // leaves out numbers that were not offered. An index picked by the source refers to that
      // order.
      for (int c : candidates) {
        if (std::find(divisible.begin(), divisible.end(), c) != divisible.end())
          result.push_back(c);
      }
      return result;
    };
    env.startSmallEffect = [this](int level) { smallEffects.push_back(level); };
    auto supply = std::make_unique<NumberSupply>(std::move(env));
    // Set after construction, since the source reads BirthCounter through this pointer. The supply
    // stays owned by the caller.
    source.supply = supply.get();
    return supply;
  }
};

// Cycles through the draw range so consecutive ordinary numbers differ.
std::function<int(int, int)> cycling() {
  auto next = std::make_shared<int>(0);
  // The upper bound is exclusive: with a = 6 and b = 19 the answers run from 6 to 18 and start
  // over. The shared counter keeps copies of the function in step with each other.
  return [next](int a, int b) { return a + (*next)++ % (b - a); };
}

}  // namespace

TEST(NumberSupplyTables, NumberListHoldsTheSmoothComposites) {
  const auto& numbers = NumberSupply::numberList();
  EXPECT_EQ(numbers.size(), 345u);
  // The indexes below minNumber hold -1 as filler, so the first usable index is 6, with the value
  // 4. A draw that slipped below it would hand out -1.
  for (int i = 0; i < NumberSupply::minNumber; ++i) EXPECT_EQ(numbers[i], -1) << i;
  // Primes are missing, and so are composites with a prime factor above 13: 34 = 2 * 17 and 38 = 2
  // * 19 are skipped, while 39 = 3 * 13 is in.
  const std::vector<int> opening = {4,  6,  8,  9,  10, 12, 14, 15, 16, 18, 20, 21, 22,
                                    24, 25, 26, 27, 28, 30, 32, 33, 35, 36, 39, 40};
  for (size_t i = 0; i < opening.size(); ++i) EXPECT_EQ(numbers[6 + i], opening[i]) << 6 + i;
  const std::pair<int, int> entries[] = {{58, 98},   {59, 99},    {60, 100},
                                         {239, 990}, {343, 1980}, {344, 2000}};
  for (const auto& [index, value] : entries) EXPECT_EQ(numbers[index], value) << index;
  EXPECT_TRUE(std::is_sorted(numbers.begin() + 6, numbers.end()));
  // Together with the sort check this makes the list strictly increasing. The filler is left out
  // because its -1 entries repeat.
  EXPECT_EQ(std::adjacent_find(numbers.begin() + 6, numbers.end()), numbers.end());
}

TEST(NumberSupplyTables, LevelLimitsAllowTheirLargestNumbers) {
  const int largest[] = {22,  45,  98,  98,  98,  98,  98,  98, 198,
                         231, 256, 288, 324, 420, 525, 702, 990};
  for (int level = 0; level < NumberSupply::cMaxLevel; ++level) {
    // levelMaxNumber is an exclusive upper index, hence the - 1: for level 0 it is 19, and
    // numbers[18] is 22.
    EXPECT_EQ(NumberSupply::numberList()[NumberSupply::levelMaxNumber[level] - 1], largest[level])
        << level;
  }
  // The cap ends the draw at 98.
  EXPECT_EQ(NumberSupply::numberList()[NumberSupply::cOverThreeDigitStartIndex - 2], 98);
}

TEST(NumberSupplyLevel, ThresholdsDependOnTheMode) {
  Game game;
  auto supply = game.makeSupply();
  const int normal[] = {12,  30,  60,  100,  160,  240,  320,  480,
                        640, 800, 960, 1120, 1280, 1440, 1600, 1760};
  const int timed[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 140, 200, 300, 400, 500, 600, 700};
  for (int level = 0; level < 16; ++level) {
    // One supply serves both modes, so the threshold has to follow the switch at each call instead
    // of being fixed at construction.
    game.timeLimit = false;
    EXPECT_EQ(supply->getLevelUpExp(level), normal[level]) << level;
    game.timeLimit = true;
    EXPECT_EQ(supply->getLevelUpExp(level), timed[level]) << level;
  }
  // A level outside 0 to 15 has a threshold no count can pass, so level 16 is the last one.
  EXPECT_EQ(supply->getLevelUpExp(16), INT_MAX);
  EXPECT_EQ(supply->getLevelUpExp(-1), INT_MAX);
}

TEST(NumberSupplyLevel, SettingTheCountRecomputesTheLevel) {
  struct Case {
    bool timeLimit;
    int count;
    int level;
  };
  // A level starts when the count reaches its threshold plus 15, because production runs ahead of
  // play. In normal mode 26 is still level 0 and 27 = 12 + 15 is level 1; with a time limit 25 =
  // 10 + 15 is enough. A negative count gives level 0.
  const Case cases[] = {
      {false, 0, 0},  {false, 26, 0},    {false, 27, 1}, {false, 44, 1},
      {false, 45, 2}, {false, 2000, 16}, {true, 24, 0},  {true, 25, 1},
      {true, 35, 2},  {true, 1000, 16},  {false, -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timeLimit ? "time limit " : "normal ") + std::to_string(c.count));
    Game game;
    game.timeLimit = c.timeLimit;
    auto supply = game.makeSupply();
    supply->SetBirthCounter(c.count);
    EXPECT_EQ(supply->CurrLevel(), c.level);
  }
}

TEST(NumberSupplyLevel, LevelRisesWhenItsBlockReachesTheStockSlot) {
  struct Case {
    bool timeLimit;
    int firstBlockOfLevel1;
    int firstBlockOfLevel2;
  };
  // Time limit, level 2: production 35 is the first ordinary one past the threshold 20.
  const Case cases[] = {{false, 13, 32}, {true, 12, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeLimit ? "time limit" : "normal");
    Game game;
    game.timeLimit = c.timeLimit;
    game.source.answer = cycling();
    auto supply = game.makeSupply();
    supply->ResetParams();
    // ResetParams has already produced the 14 numbers of the queue, before the first block is
    // taken.
    EXPECT_EQ(supply->BirthCounter(), 14);
    EXPECT_EQ(supply->CurrLevel(), 0);
    int first1 = 0, first2 = 0;
    for (int block = 1; block <= 40; ++block) {
      supply->TakeNextNumber();
      if (supply->CurrLevel() >= 1 && first1 == 0) first1 = block;
      if (supply->CurrLevel() >= 2 && first2 == 0) first2 = block;
    }
    EXPECT_EQ(first1, c.firstBlockOfLevel1);
    EXPECT_EQ(first2, c.firstBlockOfLevel2);
  }
}

TEST(NumberSupplyLevel, NextProductionIsDrawnFromTheLevelOfItsArrival) {
  Game game;
  game.source.answer = cycling();
  auto supply = game.makeSupply();
  supply->ResetParams();
  for (int block = 1; block <= 20; ++block) supply->TakeNextNumber();
  // Upper bound of the ordinary draw of each production.
  auto boundOf = [&](int production) {
    for (const RiggedSource::Call& call : game.source.calls) {
      if (call.production == production) return call.b;
    }
    return -1;
  };
  // Both productions happen inside ResetParams, while CurrLevel is still 0. The bound therefore
  // comes from the level expected when the block gets its turn, past the threshold of 12, and not
  // from the current level. Bounds are exclusive indexes: 19 ends at 22 and 34 ends at 45.
  EXPECT_EQ(boundOf(13), 19);  // the 13th block: 4 to 22
  EXPECT_EQ(boundOf(14), 34);  // the 14th block: 4 to 45
  // Holds for all requests because the board offers no divisible prime here. A choice among primes
  // would ask from 0.
  for (const RiggedSource::Call& call : game.source.calls)
    EXPECT_EQ(call.a, NumberSupply::minNumber);
}

TEST(NumberSupplyLevel, TimeLimitShowsTheSmallEffectAtOnce) {
  Game game;
  game.timeLimit = true;
  game.source.answer = cycling();
  auto supply = game.makeSupply();
  supply->ResetParams();
  // Stops one block short, so the twelfth has to be the one that raises the level.
  for (int block = 1; block <= 11; ++block) supply->TakeNextNumber();
  EXPECT_TRUE(game.smallEffects.empty());
  supply->TakeNextNumber();
  EXPECT_EQ(game.smallEffects, std::vector<int>{1});
  EXPECT_FALSE(supply->IsReserveLevelUpEffect());
}

TEST(NumberSupplyLevel, NormalModeReservesTheLargeEffect) {
  Game game;
  game.source.answer = cycling();
  auto supply = game.makeSupply();
  supply->ResetParams();
  for (int block = 1; block <= 12; ++block) supply->TakeNextNumber();
  EXPECT_FALSE(supply->IsReserveLevelUpEffect());
  // The thirteenth block makes production 27, which reaches level 1. In this mode the effect is
  // only noted for later, and startSmallEffect is not called.
  supply->TakeNextNumber();
  EXPECT_TRUE(supply->IsReserveLevelUpEffect());
  EXPECT_TRUE(game.smallEffects.empty());
}

TEST(NumberSupplyLevel, ReservedEffectWaitsForASettledBoard) {
  struct Step {
    bool full;
    bool stableIdle;
    bool starts;
    bool stillReserved;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // A reservation survives while the board is moving and is used up by the first settled update,
  // so the third step starts nothing. A full board drops it without showing the effect, and it
  // does not come back once the board has room.
  const Case cases[] = {
      {"board settles",
       {{false, false, false, true}, {false, true, true, false}, {false, true, false, false}}},
      {"board fills up first",
       {{false, false, false, true}, {true, true, false, false}, {false, true, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    game.source.answer = cycling();
    auto supply = game.makeSupply();
    supply->SetBirthCounter(26);  // the next ordinary production passes the first threshold
    // Production 27 is ordinary at this level, where primes fall on multiples of 4. A prime
    // production would leave the level alone and reserve nothing.
    supply->birthNumber(supply->levelForBirth());
    ASSERT_TRUE(supply->IsReserveLevelUpEffect());
    for (const Step& step : c.steps) {
      EXPECT_EQ(supply->UpdateReservedLevelUpEffect(step.full, step.stableIdle), step.starts);
      EXPECT_EQ(supply->IsReserveLevelUpEffect(), step.stillReserved);
    }
  }
}

TEST(NumberSupplyPrimes, ComeAtTheRateOfTheLevel) {
  struct Case {
    bool tutorialFinished;
    std::vector<int> expected;
  };
  // Primes come on multiples of 4 up to 28, then of 5 up to 60, then of 6. 32 is absent because
  // the rate has changed to 5 by then. During the tutorial production 4 is the last number of the
  // fixed opening, so the board is not asked for it.
  const Case cases[] = {
      {true, {4, 8, 12, 16, 20, 24, 28, 35, 40, 45, 50, 55, 60, 66, 72, 78, 84, 90, 96}},
      {false, {8, 12, 16, 20, 24, 28, 35, 40, 45, 50, 55, 60, 66, 72, 78, 84, 90, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tutorialFinished ? "tutorial finished" : "tutorial running");
    Game game;
    game.tutorialFinished = c.tutorialFinished;
    game.source.answer = cycling();
    auto supply = game.makeSupply();
    supply->ResetParams();
    while (supply->BirthCounter() < 100) supply->TakeNextNumber();
    EXPECT_EQ(game.primeProductions, c.expected);
  }
}

TEST(NumberSupplyPrimes, ChosenAmongThoseDividingTheBoard) {
  struct Case {
    const char* name;
    std::vector<int> divisible;
    int pick;  // what the source answers
    int expected;
    int choices;  // the range asked of the source; 0 when not asked
  };
  // The source is asked for an index into the dividing primes, from 0 up to their count,
  // exclusive. With {3, 11} the range is 0 to 2, and index 1 gives 11. When nothing divides, the
  // answer is 2 and the source is left alone.
  const Case cases[] = {
      {"empty board", {}, 0, 2, 0},
      {"one divides", {7}, 0, 7, 1},
      {"first of two", {3, 11}, 0, 3, 2},
      {"second of two", {3, 11}, 1, 11, 2},
      {"the board's odd answers are ignored", {1, 4}, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    game.divisible = c.divisible;
    game.source.answer = [&c](int, int) { return c.pick; };
    auto supply = game.makeSupply();
    supply->SetBirthCounter(7);  // production 8 is a prime
    EXPECT_EQ(supply->birthNumber(supply->levelForBirth()), c.expected);
    // The board is asked once, after the counter has moved from 7 to 8.
    ASSERT_EQ(game.primeProductions, std::vector<int>{8});
    if (c.choices == 0) {
      EXPECT_TRUE(game.source.calls.empty());
    } else {
      ASSERT_EQ(game.source.calls.size(), 1u);
      EXPECT_EQ(game.source.calls[0].a, 0);
      EXPECT_EQ(game.source.calls[0].b, c.choices);
    }
  }
}

TEST(NumberSupplyPrimes, DoNotCountAsThePreviousNumber) {
  Game game;
  game.source.answer = cycling();
  auto supply = game.makeSupply();
  // Production 3 is the ordinary number to remember; production 4 is the prime that must not
  // replace it.
  supply->SetBirthCounter(2);
  const int third = supply->birthNumber(0);
  EXPECT_EQ(supply->birthNumber(0), 2);  // production 4, empty board
  EXPECT_EQ(supply->PreviousBirthNumber(), third);
  // Productions 5 to 7 are ordinary and only bring the counter to the next prime.
  for (int n = 5; n < 8; ++n) supply->birthNumber(0);
  EXPECT_EQ(supply->birthNumber(0), 2);  // production 8: two equal primes in a row are fine
}

TEST(NumberSupplyDraw, ThreeDigitsOnlyAtTheRateOfHighLevels) {
  struct Case {
    int level;
    int production;
    bool debug;
    int bound;  // upper index of the draw
  };
  // A bound of 59 ends the draw at 98. At level 8 productions 9, 14 and 19, five apart, get the
  // level's full bound of 96, which ends at 198, while 11 to 13 stay capped. Debug mode keeps the
  // cap even where level 16 would allow 240. Level 7 ends at 98 by itself, and level 0 keeps its
  // smaller bound of 19.
  const Case cases[] = {
      {8, 9, false, 96},    {8, 11, false, 59},  {8, 12, false, 59},   {8, 14, false, 96},
      {8, 19, false, 96},   {8, 13, false, 59},  {9, 11, false, 104},  {9, 13, false, 59},
      {11, 13, false, 120}, {11, 12, false, 59}, {12, 13, false, 128}, {12, 17, false, 128},
      {16, 13, false, 240}, {8, 9, true, 59},    {16, 13, true, 59},   {7, 13, false, 59},
      {0, 13, false, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " production " +
                 std::to_string(c.production) + (c.debug ? " debug" : ""));
    Game game;
    auto supply = game.makeSupply();
    supply->SetDebugMode(c.debug);
    // birthNumber counts up before it draws, so the counter starts one below the wanted
    // production.
    supply->SetBirthCounter(c.production - 1);
    supply->birthNumber(c.level);
    ASSERT_FALSE(game.source.calls.empty());
    EXPECT_EQ(game.source.calls[0].b, c.bound);
    EXPECT_EQ(game.source.calls[0].a, NumberSupply::minNumber);
  }
}

TEST(NumberSupplyDraw, DebugModeNeverChoosesPrimes) {
  Game game;
  game.source.answer = cycling();
  auto supply = game.makeSupply();
  supply->SetDebugMode(true);
  supply->ResetParams();
  // 120 productions pass many that would be primes in normal play, so an empty primeProductions
  // shows that the choice is skipped altogether.
  while (supply->BirthCounter() < 120) {
    const int number = supply->TakeNextNumber();
    EXPECT_LT(number, 100);
  }
  EXPECT_TRUE(game.primeProductions.empty());
}

TEST(NumberSupplyDraw, NoImmediateRepeatOfTheOrdinaryNumber) {
  struct Case {
    int repeats;   // draws in a row that hit the previous number
    int expected;  // the number handed out
    size_t draws;
  };
  // At most 23 draws are made for one number. After 22 repeats the 23rd draw still finds the 6;
  // after 23 repeats the supply gives up and hands out the 4 again, so a source stuck on one
  // answer cannot hang it.
  const Case cases[] = {{0, 6, 1}, {1, 6, 2}, {5, 6, 6}, {22, 6, 23}, {23, 4, 23}, {40, 4, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.repeats) + " repeats");
    Game game;
    auto supply = game.makeSupply();
    game.source.answer = [](int, int) { return 6; };  // 4
    EXPECT_EQ(supply->birthNumber(0), 4);
    EXPECT_EQ(supply->PreviousBirthNumber(), 4);
    // Drops the request behind the first 4, so that only the draws for the second number are
    // counted.
    game.source.calls.clear();
    auto hits = std::make_shared<int>(0);
    game.source.answer = [hits, &c](int, int) { return (*hits)++ < c.repeats ? 6 : 7; };  // 4 or 6
    EXPECT_EQ(supply->birthNumber(0), c.expected);
    EXPECT_EQ(game.source.calls.size(), c.draws);
    EXPECT_EQ(supply->PreviousBirthNumber(), c.expected);
  }
}

TEST(NumberSupplyDraw, MisbehavingSourceStaysInsideTheTable) {
  // Values around the edges: 5 is the last filler index, 19 the first index past level 0, 344 the
  // last entry of the table and 345 one past its end. Whatever the source says, the number stays
  // within level 0's 4 to 22.
  const int answers[] = {-1000, -1, 0, 5, 19, 344, 345, 100000};
  for (int answer : answers) {
    SCOPED_TRACE(answer);
    Game game;
    game.source.answer = [answer](int, int) { return answer; };
    auto supply = game.makeSupply();
    const int number = supply->birthNumber(0);
    EXPECT_GE(number, 4);
    EXPECT_LE(number, 22);
  }
}

TEST(NumberSupplyTutorial, OpensWithTheFixedSequence) {
  // The level passed in must not matter for the opening. The fixed numbers also leave the previous
  // number, the level and the effects untouched, and they ask neither the source nor the board.
  for (int level : {0, 8, 16}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Game game;
    game.tutorialFinished = false;
    auto supply = game.makeSupply();
    std::vector<int> opening;
    for (int i = 0; i < 4; ++i) opening.push_back(supply->birthNumber(level));
    EXPECT_EQ(opening, (std::vector<int>{24, 4, 10, 3}));
    EXPECT_EQ(supply->PreviousBirthNumber(), 0);
    EXPECT_EQ(supply->CurrLevel(), 0);
    EXPECT_FALSE(supply->IsReserveLevelUpEffect());
    EXPECT_TRUE(game.source.calls.empty());
    EXPECT_TRUE(game.primeProductions.empty());
    supply->birthNumber(level);  // the fifth number is drawn
    EXPECT_EQ(game.source.calls.size(), 1u);
  }
}

TEST(NumberSupplyTutorial, FinishedTutorialDrawsFromTheStart) {
  Game game;
  game.source.answer = [](int, int) { return 10; };  // 10
  auto supply = game.makeSupply();
  EXPECT_EQ(supply->birthNumber(0), 10);
  EXPECT_EQ(supply->PreviousBirthNumber(), 10);
}

TEST(NumberSupplyQueue, TakingMovesTheQueueForward) {
  Game game;
  game.source.answer = cycling();
  auto supply = game.makeSupply();
  supply->ResetParams();
  for (int round = 0; round < 30; ++round) {
    // The queue is copied before the take, since the take shifts it: its front is handed out, the
    // rest moves up by one, and a new number joins at the end. Thirty rounds run through prime
    // productions and the rise to level 1.
    const auto before = supply->PreNumbers();
    const int counter = supply->BirthCounter();
    EXPECT_EQ(supply->TakeNextNumber(), before[0]);
    EXPECT_EQ(supply->BirthCounter(), counter + 1);
    const auto after = supply->PreNumbers();
    EXPECT_TRUE(std::equal(before.begin() + 1, before.end(), after.begin()));
  }
}

TEST(NumberSupplyQueue, ResetStartsANewGame) {
  Game game;
  game.tutorialFinished = false;
  game.source.answer = cycling();
  auto supply = game.makeSupply();
  supply->ResetParams();
  // Forty blocks bring the counter to 54, past the 45 that level 2 needs, so the reset has a level
  // to undo.
  for (int block = 0; block < 40; ++block) supply->TakeNextNumber();
  ASSERT_GT(supply->CurrLevel(), 0);
  supply->ResetParams();
  EXPECT_EQ(supply->BirthCounter(), 14);
  EXPECT_EQ(supply->CurrLevel(), 0);
  EXPECT_FALSE(supply->IsReserveLevelUpEffect());
  const int current = supply->TakeNextNumber();
  EXPECT_EQ(supply->BirthCounter(), 15);
  const std::string text = supply->GetSaveData(current);
  // The saved text starts with the current number, followed by the queue. The taken 24 and the
  // three waiting numbers show that the fixed opening runs again after a reset.
  EXPECT_EQ(text.substr(0, 10), "24,4,10,3,");
}

TEST(NumberSupplySave, RoundTripKeepsTheQueue) {
  Game game;
  game.source.answer = cycling();
  auto supply = game.makeSupply();
  supply->ResetParams();
  const int current = supply->TakeNextNumber();
  const std::string text = supply->GetSaveData(current);
  // One entry for the current number and 14 for the queue, each followed by a comma.
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 15);
  EXPECT_EQ(text.back(), ',');

  Game other;
  // The second game fills its queue from a constant source, so a match with the first has to come
  // from the loaded text.
  other.source.answer = [](int, int) { return 50; };
  auto loaded = other.makeSupply();
  loaded->ResetParams();
  const NumberSupply::LoadResult result = loaded->SetSaveData(text);
  EXPECT_TRUE(result.report.Ok()) << result.report.Describe("stock");
  EXPECT_EQ(result.currentNumber, current);
  EXPECT_EQ(loaded->PreNumbers(), supply->PreNumbers());
  EXPECT_EQ(loaded->GetSaveData(current), text);
  EXPECT_EQ(NumberSupply::GetClearSaveDataStr(), "");
}

TEST(NumberSupplySave, DamagedTextsKeepWhatCanBeRead) {
  using Queue = std::vector<std::optional<int>>;  // per entry: the number loaded, or kept
  const std::optional<int> keep;
  struct Case {
    std::string text;
    std::optional<int> current;
    Queue loaded;
    std::vector<int> rejected;
    bool ok;
  };
  // Field 0 is the current number and fields 1 to 14 are the queue, so rejected field 2 leaves
  // queue entry 1 as it was. A short text loads what it has and keeps the rest of the queue; a
  // long one loads 15 fields and ignores the others. Both count as not ok without rejecting a
  // field. An empty text is ok and changes nothing.
  const Case cases[] = {
      {"", std::nullopt, {}, {}, true},
      {"8,9,10,", 8, {9, 10}, {}, false},
      {"x,9,1,,12,", std::nullopt, {9, keep, keep, 12}, {0, 2, 3}, false},
      {"8,9,10,12,14,15,16,18,20,21,22,24,25,26,27,28,30,",
       8,
       {9, 10, 12, 14, 15, 16, 18, 20, 21, 22, 24, 25, 26, 27},
       {},
       false},
      {"99999999999,4,4,4,4,4,4,4,4,4,4,4,4,4,4,",
       std::nullopt,
       {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
       {0},
       false},
      {"6,4,4,4,4,4,4,4,4,4,4,4,4,4,-4,",
       6,
       {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, keep},
       {14},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    Game game;
    game.source.answer = cycling();
    auto supply = game.makeSupply();
    supply->ResetParams();
    const auto before = supply->PreNumbers();
    const NumberSupply::LoadResult result = supply->SetSaveData(c.text);
    EXPECT_EQ(result.currentNumber, c.current);
    EXPECT_EQ(result.report.rejectedFields, c.rejected);
    EXPECT_EQ(result.report.Ok(), c.ok);
    auto expected = before;
    // Lays the readable entries over the queue from before the load; entries without a value must
    // keep their old number.
    for (size_t i = 0; i < c.loaded.size(); ++i) {
      if (c.loaded[i]) expected[i] = *c.loaded[i];
    }
    EXPECT_EQ(supply->PreNumbers(), expected);
  }
}
