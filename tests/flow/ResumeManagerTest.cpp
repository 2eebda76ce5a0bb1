// The saved steps: the ring of eleven slots under their keys, writes only once
// the board and the stock have settled, going back, and stored values that no
// game can hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "flow/ResumeManager.h"
#include "support/FrameRig.h"
#include "support/GameSceneRig.h"
#include "support/LogCapture.h"

namespace {

using engine::PlayerPrefs;
using game_test::GameSceneRig;
using Record = ResumeManager::StepRecord;

// A record that tells its step apart: step i scores 100 + i.
Record stepRecord(int step) {
  // The text holds one number, from 2 to 8, in the first of nine cells; step 9 gives 2 + 9 % 7 =
  // 4. Fields not set here keep their cleared values.
  Record r = Record::Cleared();
  r.mainFieldData = std::to_string(2 + step % 7) + ",,,,,,,,,";
  r.score = 100 + step;
  r.dropCounter = step;
  r.birthCounter = 15 + step;
  return r;
}

// Fills the ring with steps first..last, as a game would have written them,
// over the steps of an older game in every slot.
void storeSteps(int first, int last) {
  // The older steps go in first, so a slot that first..last does not reach holds a score from 1100
  // up instead of the cleared record. After storeSteps(0, 4) that is true of slots 5 to 10, which
  // lets a test see whether they were cleared.
  for (int slot = 0; slot < ResumeManager::cMaxBackSteps; ++slot)
    ResumeManager::StoreSlot(slot, stepRecord(1000 + slot));
  // Runs upwards so that the newest step wins when the range wraps: with 0..14, steps 11 to 14
  // replace steps 0 to 3.
  for (int i = first; i <= last; ++i)
    ResumeManager::StoreSlot(ResumeManager::SlotOf(i), stepRecord(i));
  PlayerPrefs::SetInt(ResumeManager::cCurrStepIndexKey, last);
}

// The tests call this after building their GameSceneRig and ask for the instance again at each
// use.
ResumeManager& resume() { return *ResumeManager::Instance(); }

// The keys are compared with literal text, because values stored under a former key would no
// longer be found after a renaming.
TEST(ResumeRing, KeysAreTheBaseNamesFollowedByTheSlotNumber) {
  const std::vector<std::string> slot10 = {"mainfFieldNumberKey10", "stockfFieldNumberKey10",
                                           "keepfFieldNumberKey10", "currScoreKey10",
                                           "currDropCountKey10",    "nextDustbinEnableCountKey10",
                                           "birthCounterKey10"};
  // slot10 is indexed by the field number, so its entries must stand in the order of EField.
  for (int f = 0; f < ResumeManager::eNumFields; ++f)
    EXPECT_EQ(ResumeManager::Key(static_cast<ResumeManager::EField>(f), 10), slot10[f]);
  EXPECT_EQ(ResumeManager::Key(ResumeManager::eScore, 7), "currScoreKey7");
  // The slot is the remainder on division by eleven: 12 leaves 1, 10 leaves 10 and 22 leaves 0.
  EXPECT_EQ(ResumeManager::SlotOf(12), 1);
  EXPECT_EQ(ResumeManager::SlotOf(10), 10);
  EXPECT_EQ(ResumeManager::SlotOf(22), 0);
}

TEST(ResumeRing, ClearFillsEverySlotAndTheNextWriteIsStepZeroInSlotZero) {
  GameSceneRig rig(true);
  rig.Settle();
  storeSteps(0, 14);
  resume().Clear();
  for (int slot = 0; slot < ResumeManager::cMaxBackSteps; ++slot)
    EXPECT_EQ(ResumeManager::LoadSlot(slot), Record::Cleared()) << "slot " << slot;
  EXPECT_EQ(PlayerPrefs::GetInt(ResumeManager::cCurrStepIndexKey), 14) << "untouched by Clear";

  rig.DragToCell("stock", 0, 0);
  rig.Settle();
  rig.Frame();
  // The stored index falls from 14 to 0 although Clear left the key alone: Clear restarts the
  // count held in memory, and the next write stores it. CurrStepIndex is one ahead, as it names
  // the step to be written next.
  EXPECT_EQ(PlayerPrefs::GetInt(ResumeManager::cCurrStepIndexKey), 0);
  EXPECT_EQ(ResumeManager::LoadSlot(0).dropCounter, 1);
  EXPECT_EQ(ResumeManager::LoadSlot(0).mainFieldData, rig.board().GetSaveData());
  EXPECT_EQ(resume().CurrStepIndex(), 1);
}

struct BackStepCase {
  const char* name;
  int storedIndex;
  // Steps asked for, which may be more than there are: five steps back from index 3 stop at step
  // 0.
  int steps;
  int restored;              // the step put back on the board
  std::vector<int> cleared;  // slots holding the cleared record afterwards
};
// Cases print their names, so test names and listings read the same in every build.
void PrintTo(const BackStepCase& c, std::ostream* os) { *os << c.name; }

class ResumeBackSteps : public ::testing::TestWithParam<BackStepCase> {};

TEST_P(ResumeBackSteps, RestoresTheOlderStepAndMakesTheLaterOnesUnreachable) {
  const BackStepCase& c = GetParam();
  GameSceneRig rig(true);
  rig.Settle();
  // Stores at most eleven steps, one per slot. For index 12 these are steps 2 to 12, so ten steps
  // back just reaches the oldest.
  storeSteps(std::max(0, c.storedIndex - 10), c.storedIndex);

  resume().ReadOldData(c.steps);
  EXPECT_EQ(rig.board().Score(), 100 + c.restored);
  EXPECT_EQ(rig.board().GetSaveData(), stepRecord(c.restored).mainFieldData);
  EXPECT_EQ(MFSlotController::GetDropCounter(), c.restored);
  EXPECT_EQ(rig.stock().BirthCounter(), 15 + c.restored);
  EXPECT_EQ(PlayerPrefs::GetInt(ResumeManager::cCurrStepIndexKey), c.restored);
  // The cleared slots are the c.steps slots that follow the restored one round the ring. Going
  // from index 12 back to 2 clears steps 3 to 12, in slots 3 to 10, 0 and 1. Five steps back from
  // index 3 also clears slots 4 and 5, which held steps of the older game.
  for (int slot = 0; slot < ResumeManager::cMaxBackSteps; ++slot) {
    const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), slot) != c.cleared.end();
    EXPECT_EQ(ResumeManager::LoadSlot(slot) == Record::Cleared(), cleared) << "slot " << slot;
  }
  EXPECT_EQ(ResumeManager::LoadSlot(ResumeManager::SlotOf(c.restored)), stepRecord(c.restored));

  // The restored state is written again as the following step.
  resume().RequestUpdate();
  // The write waits until the board is at rest, hence Settle and then one more Frame.
  rig.Settle();
  rig.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt(ResumeManager::cCurrStepIndexKey), c.restored + 1);
  EXPECT_EQ(ResumeManager::LoadSlot(ResumeManager::SlotOf(c.restored + 1)).score, 100 + c.restored);
}

INSTANTIATE_TEST_SUITE_P(
    Ring, ResumeBackSteps,
    ::testing::Values(BackStepCase{"Index12Back10", 12, 10, 2, {3, 4, 5, 6, 7, 8, 9, 10, 0, 1}},
                      BackStepCase{"Index4Back10", 4, 10, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                      BackStepCase{"Index20Back5", 20, 5, 15, {5, 6, 7, 8, 9}},
                      BackStepCase{"Index3Back5StopsAtZero", 3, 5, 0, {1, 2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResumeRing, FixedCountFormsGoBackTheirCount) {
  using Form = void (ResumeManager::*)();
  // The loop picks entry n - 1 for n steps, so the order of this list matters.
  const Form forms[] = {&ResumeManager::ReadOldData1, &ResumeManager::ReadOldData2,
                        &ResumeManager::ReadOldData3, &ResumeManager::ReadOldData4,
                        &ResumeManager::ReadOldData5, &ResumeManager::ReadOldData6,
                        &ResumeManager::ReadOldData7, &ResumeManager::ReadOldData8,
                        &ResumeManager::ReadOldData9, &ResumeManager::ReadOldData10};
  GameSceneRig rig(true);
  rig.Settle();
  for (int n = 1; n <= 10; ++n) {
    // The ring is filled anew in each round, because going back clears slots and moves the stored
    // index. Steps 20 to 30 take up the eleven slots exactly, so ten steps back still finds step
    // 20 with score 120.
    storeSteps(20, 30);
    (resume().*forms[n - 1])();
    EXPECT_EQ(PlayerPrefs::GetInt(ResumeManager::cCurrStepIndexKey), 30 - n) << n << " steps";
    EXPECT_EQ(rig.board().Score(), 100 + 30 - n) << n << " steps";
  }
}

TEST(ResumeRing, AStepIsWrittenOnlyOnceTheBoardAndTheStockHaveSettled) {
  GameSceneRig rig(true);
  rig.Settle();
  rig.Frame();
  resume().Clear();
  // 3 beside 9 beside 6: a chain of two passes runs for about two seconds.
  rig.board().SetSaveData("9,6,,,,,,,,");
  // The chain needs the 3 at the front, as that is the block the drag brings to the board.
  rig.stock().SetSaveData("3,5,7,11,13,17,19,23,29,31,37,41,43,47,53,");
  rig.Frame();
  const int before = resume().CurrStepIndex();
  rig.DragToCell("stock", 1, 0);
  resume().RequestUpdate();  // a second request before the write: still one step
  int frames = 0;
  // The write drops the request and so ends the loop. The limit of 600 frames ends it if no write
  // comes, and the index check below then fails.
  while (resume().IsUpdateRequested() && frames < 600) {
    rig.Frame();
    ++frames;
  }
  EXPECT_GT(frames, 2 * 54) << "both passes of the chain ran before the write";
  EXPECT_EQ(resume().CurrStepIndex(), before + 1);
  const Record written = ResumeManager::LoadSlot(ResumeManager::SlotOf(before));
  EXPECT_EQ(written.mainFieldData, rig.board().GetSaveData());
  // The text agrees with two passes: 9 / 3 leaves 3, then 6 / 3 leaves 2 in the second cell. A
  // record taken before the second pass would still hold the 6.
  EXPECT_EQ(written.mainFieldData, ",2,,,,,,,,");
  EXPECT_EQ(written.score, rig.board().Score());
  EXPECT_EQ(written.stockFieldData, rig.stock().GetSaveData());
}

TEST(ResumeRing, AnEmptyStockTextLeavesTheFreshStockAsItIs) {
  GameSceneRig rig(true);
  rig.Settle();
  const std::string fresh = rig.stock().GetSaveData();
  Record r = stepRecord(3);
  r.stockFieldData = "";
  ResumeManager::StoreSlot(3, r);
  PlayerPrefs::SetInt(ResumeManager::cCurrStepIndexKey, 3);
  resume().ReadLatest();
  EXPECT_EQ(rig.stock().GetSaveData(), fresh);
  EXPECT_EQ(rig.board().Score(), 103);
  // After ReadLatest the index stays on the step that was read, whereas after ReadOldData the next
  // write goes one step further.
  EXPECT_EQ(resume().CurrStepIndex(), 3) << "the next write goes to the slot just read";
}

struct BadValueCase {
  const char* name;
  ResumeManager::EField field;
  int stored;
  int readAs;
};
// Cases print their names, so test names and listings read the same in every build.
void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name; }

class ResumeBadValues : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(ResumeBadValues, ReadAsTheClearedValueWithOneLogLine) {
  const BadValueCase& c = GetParam();
  GameSceneRig rig(true);
  // Capturing starts once the rig is built, so lines logged while it starts are not counted.
  test_support::LogCapture log;
  PlayerPrefs::SetInt(ResumeManager::Key(c.field, 4), c.stored);
  const Record r = ResumeManager::LoadSlot(4);
  // Indexed by EField. The two zeros hold the places of the board and stock texts, which are not
  // numbers and have no case here.
  const int values[] = {
      0, 0, r.keepFieldData, r.score, r.dropCounter, r.dustBinCount, r.birthCounter};
  EXPECT_EQ(values[c.field], c.readAs);
  EXPECT_EQ(log.lines.size(), 1u);
}

// The value read instead is 30 for the dustbin threshold and 0 for the other four fields. A kept
// number of 1 is refused just like a negative one.
INSTANTIATE_TEST_SUITE_P(
    Ring, ResumeBadValues,
    ::testing::Values(BadValueCase{"KeepOne", ResumeManager::eKeepField, 1, 0},
                      BadValueCase{"KeepNegative", ResumeManager::eKeepField, -8, 0},
                      BadValueCase{"ScoreNegative", ResumeManager::eScore, -5, 0},
                      BadValueCase{"DropCounterNegative", ResumeManager::eDropCounter, -1, 0},
                      BadValueCase{"DustbinThresholdNegative", ResumeManager::eDustbinCount, -30,
                                   30},
                      BadValueCase{"BirthCounterNegative", ResumeManager::eBirthCounter, -2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResumeRing, AStepIndexOutsideTheRingsArithmeticReadsAsZero) {
  // A negative index has a negative remainder in C++, -12 % 11 being -1, which is no slot number.
  // From 0x7fffffff, the largest 32-bit int, counting on to the next step would overflow.
  for (const int stored : {-1, -12, 0x7fffffff}) {
    GameSceneRig rig(true);
    test_support::LogCapture log;
    PlayerPrefs::SetInt(ResumeManager::cCurrStepIndexKey, stored);
    EXPECT_EQ(ResumeManager::StoredStepIndex(), 0) << stored;
    EXPECT_EQ(log.lines.size(), 1u) << stored;
  }
  GameSceneRig rig(true);
  // The limit is inclusive: the largest index itself is read back unchanged.
  PlayerPrefs::SetInt(ResumeManager::cCurrStepIndexKey, ResumeManager::cMaxStepIndex);
  EXPECT_EQ(ResumeManager::StoredStepIndex(), ResumeManager::cMaxStepIndex);
}

TEST(ResumeRing, ADamagedBoardTextResumesWhatCanBeReadAndNoNumberBelowTwo) {
  GameSceneRig rig(true);
  rig.Settle();
  Record r = stepRecord(0);
  // Only 12, 5 and 9 survive: 1, 0 and -4 are below two, x7 is no number, and 2147483648 is one
  // more than a 32-bit int can hold. A refused field leaves its cell empty and does not shift the
  // ones after it, so 5 stays in the eighth cell.
  r.mainFieldData = "1,0,-4,x7,12,,2147483648,5,9";  // last field has no comma: still read
  ResumeManager::StoreSlot(0, r);
  PlayerPrefs::SetInt(ResumeManager::cCurrStepIndexKey, 0);
  resume().ReadLatest();
  rig.Frames(2);
  EXPECT_EQ(rig.board().GetSaveData(), ",,,,12,,,5,9,");
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      // The blocks are examined as well as the saved text; an empty cell yields null and is passed
      // over.
      if (const BlockController* b = rig.board().BlockAt(x, y)) {
        EXPECT_GE(b->number, 2);
      }
    }
  }
}

}  // namespace
