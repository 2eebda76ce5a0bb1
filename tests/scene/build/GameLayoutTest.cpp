// The game scene's layout on screens of every shape, headless: built at a
// size, or resized after it was built, it shows the whole game.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/LevelUpEffectController.h"
#include "engine/core/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "ranking/InputNameSceneManager.h"
#include "ranking/RankingSceneManager.h"
#include "scene/build/GameLayoutProbe.h"
#include "scene/kit/Theme.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

// One screen shape to test. The name also becomes the test's suffix through the generator in
// INSTANTIATE_TEST_SUITE_P, so it must be unique and hold only letters, digits and underscores.
struct ScreenCase {
  const char* name;
  int width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class GameLayout : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GameLayout, BuiltAtTheSizeEverythingLiesInsideTheScreen) {
  const ScreenCase& c = GetParam();
  // The size goes in with the constructor, so the scene is built for this shape from the start;
  // the next test covers the other route, a resize.
  GameSceneRig rig(true, 7, c.width, c.height);
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the names of the objects outside.
  EXPECT_EQ(game_test::ObjectsOutside(c.width, c.height), std::vector<std::string>{});
  // Keeps a layout from passing by shrinking into a corner. One axis is enough: at 1200 x 700 the
  // objects must span more than 1020 pixels across or more than 595 up.
  EXPECT_GT(game_test::LargestSpanShare(c.width, c.height), 0.85f) << "the game uses the screen";
}

TEST_P(GameLayout, ResizedToTheSizeEverythingLiesInsideTheScreenAfterOneFrame) {
  const ScreenCase& c = GetParam();
  GameSceneRig rig(true);  // built at 540 x 960
  engine::Screen::SetSize(c.width, c.height);
  // One frame is all the layout gets to follow the new size; the measurements below read whatever
  // it has reached by then.
  rig.Frame();
  EXPECT_EQ(game_test::ObjectsOutside(c.width, c.height), std::vector<std::string>{});
  EXPECT_GT(game_test::LargestSpanShare(c.width, c.height), 0.85f) << "the game uses the screen";
}

// The ranking screen and the name entry over it, slid in, and the buttons that open the
// ranking from the title and the result.
TEST_P(GameLayout, TheRankingScreenTheNameEntryAndTheirButtonsLieInsideTheScreen) {
  const ScreenCase& c = GetParam();
  auto prefs = GameSceneRig::PastTheTutorial();
  GameSceneRig rig(*prefs, 7);
  engine::Screen::SetSize(c.width, c.height);
  rig.Frames(30);
  // The explicit list replaces the always-visible default, so only the title's button is asked for
  // here.
  EXPECT_EQ(game_test::ObjectsOutside(c.width, c.height, {"TitleRankingButton"}),
            std::vector<std::string>{});

  // Both panels are opened through their managers and not by clicks, which puts the name entry
  // over the ranking at once.
  RankingSceneManager::Instance()->sceneObj->SlideIn();
  InputNameSceneManager::Instance()->sceneObj->SlideIn();
  // Rectangles are measured only after the slide, since a panel on its way in is not yet at its
  // final place. Both slides start together, and the wait watches the name entry's.
  ASSERT_TRUE(rig.Until(
      [] {
        auto* name = InputNameSceneManager::Instance()->sceneObj.Get();
        return name->IsStateIdle() && name->IsFinishSlideIn();
      },
      3));
  // A missing or inactive object counts as outside too, so this also demands that both panels'
  // parts are switched on.
  EXPECT_EQ(game_test::ObjectsOutside(
                c.width, c.height,
                {"RankingTitle", "RankingModeText", "RankingNote", "RankingHeader", "RankingScroll",
                 "RankingCloseButton", "InputNameTitle", "InputNameNote", "NameField",
                 "NameConfirmButton", "NameCloseButton"}),
            std::vector<std::string>{});
}

// Eight shapes for three TEST_P bodies make 24 tests. 540x960 and 180x320 are both 9:16, so the
// smallest differs from the first in scale alone, while the others change the proportions.
INSTANTIATE_TEST_SUITE_P(Screens, GameLayout,
                         ::testing::Values(ScreenCase{"Portrait540x960", 540, 960},
                                           ScreenCase{"TallPhone1080x2340", 1080, 2340},
                                           ScreenCase{"Landscape1200x700", 1200, 700},
                                           ScreenCase{"Maximised1920x1059", 1920, 1059},
                                           ScreenCase{"FullHd1920x1080", 1920, 1080},
                                           ScreenCase{"Squarish800x1000", 800, 1000},
                                           ScreenCase{"Narrow300x900", 300, 900},
                                           ScreenCase{"Smallest180x320", 180, 320}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameLayout, AWideWindowsMarginsShowOnlyTheBackgroundNotTheDustbinWaitingThere) {
  // 1200 x 700 is far wider than the portrait layout, which leaves margins at its sides where
  // waiting objects could show.
  GameSceneRig rig(true, 7, 1200, 700);
  engine::RectTransform::Bounds bin, frame;
  ASSERT_TRUE(game_test::ScreenBoundsOf("DustbinPanel", bin));
  ASSERT_TRUE(game_test::ScreenBoundsOf("GameFrame", frame));
  // These two checks are preconditions: unless the bin lies wholly within the margin, the pixel
  // read below would say nothing about whether it is hidden.
  ASSERT_GT(bin.min.x, frame.max.x) << "the hidden dustbin waits right of the layout";
  ASSERT_LT(bin.max.x, 1200.0f) << "...inside the window's margin";
  // The process id keeps test processes running side by side from overwriting each other's
  // picture.
  const auto file = std::filesystem::temp_directory_path() /
                    ("quolix-margin-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(engine::SaveScreenshot(rig.engine().scene(), 1200, 700, file));
  SDL_Surface* shot = IMG_Load(file.string().c_str());
  // The picture is in memory by now, so the file goes before the null check, whose early return
  // would otherwise leave it behind.
  std::filesystem::remove(file);
  ASSERT_NE(shot, nullptr);
  // The bin's centre is where it would show if it were drawn. Bounds have y pointing up, as
  // PixelAt expects: in a picture 700 high it reads y 0 from row 699.
  const int x = static_cast<int>((bin.min.x + bin.max.x) / 2);
  const int y = static_cast<int>((bin.min.y + bin.max.y) / 2);
  // An EXPECT and not an ASSERT, so that a wrong colour still reaches the line that frees the
  // surface.
  EXPECT_TRUE(game_test::Near(game_test::PixelAt(shot, x, y), scene::theme::cBackground.To32()));
  SDL_FreeSurface(shot);
}

TEST(GameLayout, ATallPhoneShowsTheGameLargerThanItsWidthAloneWould) {
  // 1080 x 2340 is narrower than 9:16: the layout leans toward the height
  // as far as the game's own width allows.
  GameSceneRig rig(true, 7, 1080, 2340);
  engine::RectTransform::Bounds board;
  ASSERT_TRUE(game_test::ScreenBoundsOf("MainField", board));
  // Fitting the width alone, the 1080-unit layout is drawn at 1 pixel a unit.
  const float unscaled = engine::Find("MainField")->GetComponent<engine::RectTransform>()->Size().x;
  // At 1 pixel a unit the board's width in units is also its width in pixels, so the drawn board
  // must beat that by over 3%: one of 900 units would have to be wider than 927 pixels.
  EXPECT_GT(board.max.x - board.min.x, unscaled * 1.03f);
}

// The level-up banner of a normal game, at its largest, covers neither the board's cells nor
// the preview row under it.
TEST(GameLayout, TheLevelUpBannerCoversNeitherTheBoardNorThePreviews) {
  GameSceneRig rig(true);
  auto* levelUp = engine::Find("LevelUpEffect")->GetComponent<LevelUpEffectController>();
  ASSERT_NE(levelUp, nullptr);
  // Starts the banner directly, without playing up to a new level.
  levelUp->StartLargeEffect(1);
  // Strict comparisons, so rectangles that only share an edge do not overlap: 0 to 10 and 10 to 20
  // fail on 10 < 10.
  const auto overlaps = [](const engine::RectTransform::Bounds& a,
                           const engine::RectTransform::Bounds& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  std::vector<std::string> covered;
  int shownFrames = 0;
  // Checking frame after frame meets the banner at its largest without having to know which frame
  // that is.
  for (int frame = 0; frame < 150; ++frame) {
    rig.Frame();
    engine::GameObject* banner = engine::Find("LevelUpBanner");
    // A banner that is absent, inactive or fully transparent covers nothing, so such frames are
    // neither checked nor counted.
    if (!banner || banner->GetComponent<engine::CanvasGroup>()->alpha <= 0) continue;
    ++shownFrames;
    engine::RectTransform::Bounds b, other;
    ASSERT_TRUE(game_test::ScreenBoundsOf("Rim", b));
    std::vector<std::string> names = {"NextLabel", "NextBlock0", "NextBlock13"};
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y)
        names.push_back("Slot-" + std::to_string(x) + "-" + std::to_string(y));
    // Each name is recorded once, however many frames it is covered in, which keeps the failure
    // message short.
    for (const std::string& name : names)
      if (game_test::ScreenBoundsOf(name, other) && overlaps(b, other) &&
          std::find(covered.begin(), covered.end(), name) == covered.end())
        covered.push_back(name);
  }
  // Without this count a banner that never appeared would pass, as the list of covered names would
  // stay empty.
  EXPECT_GT(shownFrames, 30) << "the banner showed";
  EXPECT_EQ(covered, std::vector<std::string>{});
}

// The sound switch shows over the game, the title and the result, and lies under the panels
// that dim the game (the pause menu, the settings), which cover it as they cover the rest.
TEST(GameLayout, TheSoundSwitchLiesAboveTheScreensAndUnderThePanelsThatDimTheGame) {
  auto prefs = GameSceneRig::PastTheTutorial();
  GameSceneRig rig(*prefs, 7);
  engine::Scene& scene = rig.engine().scene();
  // Asks the event system what a press at the switch's centre reaches, so a panel lying over the
  // switch makes this false even while the switch itself stays active.
  const auto pressable = [&] {
    return rig.engine().eventSystem().HitsAtCentre(scene, *engine::Find("SoundButton"));
  };
  // Makes a condition for Until. The panel is looked up again on each call because it may not be
  // active yet; until it is, the answer is false.
  const auto slidIn = [](const char* panel) {
    return [panel] {
      auto* o = engine::Find(panel);
      auto* slide = o ? o->GetComponent<PN::Scene::SlideInSceneObjController>() : nullptr;
      return slide && slide->IsFinishSlideIn();
    };
  };
  rig.Seconds(1);
  EXPECT_TRUE(pressable()) << "over the title";
  ASSERT_TRUE(rig.Click("TitleSettingsButton"));
  ASSERT_TRUE(rig.Until(slidIn("Settings"), 3));
  EXPECT_FALSE(pressable()) << "under the settings";
  rig.BackKey();
  rig.Seconds(1);
  rig.StartFromTitle("NormalModeButton");
  EXPECT_TRUE(pressable()) << "over the game";
  ASSERT_TRUE(rig.Click("PauseButtonRoot"));
  ASSERT_TRUE(rig.Until(slidIn("Menu"), 3));
  EXPECT_FALSE(pressable()) << "under the pause menu";
  ASSERT_TRUE(rig.Click("MenuResumeButton"));
  ASSERT_TRUE(rig.UntilState(GameSceneManager::eStateGame, 3));
  // Nine different primes, one for each cell of the 3 x 3 board, bring up the timed question;
  // answering no to it leads to the result.
  rig.board().SetSaveData("11,13,17,19,23,29,31,37,41,");
  ASSERT_TRUE(rig.Until([] { return engine::Find("TimedNoButton") != nullptr; }, 3));
  rig.Seconds(1);
  ASSERT_TRUE(rig.Click("TimedNoButton"));
  ASSERT_TRUE(rig.UntilState(GameSceneManager::eStateResult, 3));
  rig.Seconds(1);
  EXPECT_TRUE(pressable()) << "over the result";
}

}  // namespace

namespace {

TEST(PreviewRow, IsCentredUnderTheBoardWithoutOverlapsAndEveryPreviewLegibleAt540x960) {
  GameSceneRig rig(true);  // 540 x 960
  engine::RectTransform::Bounds board, slot;
  ASSERT_TRUE(game_test::ScreenBoundsOf("MainField", board));
  ASSERT_TRUE(game_test::ScreenBoundsOf("SFSlot", slot));
  // Kept for the whole row, as each preview is compared with the one before it and the row's two
  // ends are needed after the loop.
  std::vector<engine::RectTransform::Bounds> previews(StockFieldController::numPreNumbers);
  for (int i = 0; i < StockFieldController::numPreNumbers; ++i) {
    const std::string name = "NextBlock" + std::to_string(i);
    ASSERT_TRUE(game_test::ScreenBoundsOf(name, previews[i])) << name;
    const auto& p = previews[i];
    EXPECT_GT(p.min.y, slot.max.y) << name << " is above the stock slot";
    EXPECT_LT(p.max.y, board.min.y) << name << " is under the board";
    EXPECT_GE(p.max.y - p.min.y, 22.0f) << name << " is big enough to read";
    engine::GameObject* preview = engine::Find(name);
    const auto* text = preview->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    // Font sizes are in layout units, so the world scale turns them into pixels: a size of 22 at
    // scale 0.5 gives 11, just enough.
    const float pixelsPerUnit = text->transform()->WorldMatrix().ScaleY();
    EXPECT_GE(text->fontSize * pixelsPerUnit, 11.0f) << name << "'s number is readable";
    EXPECT_GE(engine::CanvasGroup::AlphaAt(preview), 0.5f) << name << " is not too faint";
    if (i > 0) {
      EXPECT_LE(previews[i - 1].max.x, p.min.x) << name << " overlaps the one before";
    }
  }
  // The first and last previews are the row's ends because the loop has checked that they run from
  // left to right.
  const float rowLeft = previews.front().min.x, rowRight = previews.back().max.x;
  EXPECT_GE(rowLeft, board.min.x);
  EXPECT_LE(rowRight, board.max.x);
  EXPECT_NEAR((rowLeft + rowRight) / 2, (board.min.x + board.max.x) / 2, 2.0f)
      << "centred under the board";
}

TEST(PreviewRow, TheSlideEndsWithEveryPreviewCloseToItsNextPlace) {
  // The slide stops when the first preview gets within a few units of its
  // target and puts every preview back: none may still be far from where it
  // was going, or the row jumps.
  GameSceneRig rig(true);
  constexpr int n = StockFieldController::numPreNumbers;
  std::vector<engine::Transform*> previews;
  std::vector<engine::Vec3> places;
  for (int i = 0; i < n; ++i) {
    previews.push_back(engine::Find("NextBlock" + std::to_string(i))->transform());
    // The resting places, taken before the drag, serve twice below: as the targets of the slide
    // and as the places to return to.
    places.push_back(previews.back()->localPosition());
  }
  // Moving the stock block onto the board empties its slot, which sets the row sliding.
  rig.DragToCell("stock", 0, 0);
  std::vector<engine::Vec3> lastSeen(n);
  int frames = 0;
  for (; frames < 120 && !rig.stock().slot()->block(); ++frames) {
    // Recorded before the frame runs, so once the slot is filled this holds the positions just
    // before the frame that ended the slide and put the row back.
    for (int i = 0; i < n; ++i) lastSeen[i] = previews[i]->localPosition();
    rig.Frame();
  }
  ASSERT_NE(rig.stock().slot()->block(), nullptr) << "the slide ended";
  EXPECT_GT(frames, 10) << "a visible slide, not a jump";
  for (int i = 0; i < n; ++i) {
    // Each preview heads for the place of the one before it, so preview 3 aims at places[2]; the
    // first has none before it and aims at the local origin.
    const engine::Vec3 target = i == 0 ? engine::Vec3{0, 0, 0} : places[i - 1];
    EXPECT_LT((target - lastSeen[i]).Length(), 30.0f) << "preview " << i;
    EXPECT_EQ(previews[i]->localPosition(), places[i]) << "preview " << i << " is back";
  }
}

}  // namespace
