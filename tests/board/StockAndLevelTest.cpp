// The stock's faults a first player met: the level label one level behind after a ninth drop,
// the previews left over the block the kept one became, and a new game's primes chosen
// against the previous game's board.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

std::string levelLabel() { return engine::Find("LevelText")->GetComponent<engine::Text>()->text; }

struct LevelCase {
  const char* name;
  const char* board;  // before the drop at (2, 2)
  int number;         // the block dropped there
  const char* after;  // the settled board
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelLabel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelLabel, ShowsTheNewLevelOnceTheBoardHasSettled) {
  const LevelCase& c = GetParam();
  GameSceneRig rig(/*tutorial_finished=*/true);
  rig.board().SetSaveData(c.board);
  rig.stock().SetSaveData(std::to_string(c.number) + ",41,43,47,53,59,61,67,71,73,79,83,89,97,8,");
  // The number the coming slide produces (the 27th) passes the first level's threshold.
  rig.stock().SetBirthCounter(26);
  rig.Frames(2);
  ASSERT_EQ(levelLabel(), "1");
  rig.DragToCell("stock", 2, 2);
  rig.Settle();
  rig.Seconds(1.0);  // the banner's label waits 0.2 s
  ASSERT_EQ(rig.board().GetSaveData(), c.after);
  EXPECT_EQ(rig.stock().CurrLevel(), 1);
  EXPECT_EQ(levelLabel(), "2");
}

INSTANTIATE_TEST_SUITE_P(
    NinthDrops, LevelLabel,
    ::testing::Values(LevelCase{"RoomLeft", "7,,,,,,,,,", 11, "7,,,,,,,,11,"},
                      // 14 divided by the 7 beside it: full while the 7 vanishes, then not.
                      LevelCase{"NinthBlockDivides", "11,13,17,19,23,29,31,7,,", 14,
                                "11,13,17,19,23,29,31,,2,"},
                      // The game ends: no banner, but the label keeps up with the level.
                      LevelCase{"NinthBlockFillsTheBoard", "11,13,17,19,23,29,31,37,,", 41,
                                "11,13,17,19,23,29,31,37,41,"}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(StockSlide, TheKeptBlockDroppedOnTheStockDuringTheSlidePutsThePreviewsBack) {
  GameSceneRig rig(/*tutorial_finished=*/true);
  rig.Drag(rig.Point("stock"), rig.Point("keep"));
  rig.Settle();
  const int kept = rig.keep().GetSaveData();
  engine::Transform* preview = engine::Find("NextBlock0")->transform();
  const engine::Vec3 place = preview->localPosition();
  const engine::Vec3 scale = preview->localScale();
  const std::string queue = rig.stock().GetSaveData().substr(rig.stock().GetSaveData().find(','));

  rig.DragToCell("stock", 1, 1);  // the stock slides its previews toward the slot
  ASSERT_EQ(rig.StockNumber(), 0) << "still sliding";
  ASSERT_NE(preview->localPosition().x, place.x);
  rig.Drag(rig.Point("keep"), rig.Point("stock"));
  ASSERT_EQ(rig.StockNumber(), kept) << "taken while the slot was empty";
  rig.Settle();

  EXPECT_EQ(rig.keep().GetSaveData(), 0);
  EXPECT_EQ(preview->localPosition().x, place.x) << "preview 0 no longer covers the slot";
  EXPECT_EQ(preview->localPosition().y, place.y);
  EXPECT_EQ(preview->localScale().x, scale.x);
  EXPECT_EQ(rig.stock().GetSaveData(), std::to_string(kept) + queue) << "nothing was produced";
}

struct NewGameCase {
  const char* name;
  const char* board;  // the previous game's board
};
void PrintTo(const NewGameCase& c, std::ostream* os) { *os << c.name; }

class NewGamePrimes : public ::testing::TestWithParam<NewGameCase> {};

TEST_P(NewGamePrimes, AreChosenAgainstTheEmptyBoard) {
  GameSceneRig rig(/*tutorial_finished=*/true);
  rig.board().SetSaveData(GetParam().board);
  rig.Frames(2);
  rig.flow().Restart();  // the pause menu's restart
  // Queue entry i holds production i + 2; productions 4, 8 and 12 are primes (rate 4), which on
  // an empty board are 2.
  const auto& queue = rig.stock().Supply().PreNumbers();
  EXPECT_EQ(queue[2], 2);
  EXPECT_EQ(queue[6], 2);
  EXPECT_EQ(queue[10], 2);
  rig.Frames(2);
  EXPECT_EQ(rig.board().GetSaveData(), MainFieldController::GetClearSaveDataStr());
}

INSTANTIATE_TEST_SUITE_P(PreviousBoards, NewGamePrimes,
                         ::testing::Values(NewGameCase{"Fives", "25,,,,,,,,,"},
                                           NewGameCase{"Elevens", ",,,,121,,,,,"},
                                           NewGameCase{"Mixed", "35,,,,143,,,,27,"}),
                         [](const ::testing::TestParamInfo<NewGameCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
