// The game in a real window on SDL's offscreen video driver (one 1024 x 768
// display): resized to shapes far from the layout's 9:16 it shows the whole
// game at once, F11 switches full screen, a second run opens where the first
// was left, and closing the window in the middle of a move loses nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/Application.h"
#include "app/ScopedEnv.h"
#include "app/WindowFrontEnd.h"
#include "board/BlockController.h"
#include "engine/core/DebugHooks.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameSceneManager.h"
#include "flow/ResumeManager.h"
#include "flow/TitleSceneManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "ranking/PrefKeys.h"
#include "scene/build/GameLayoutProbe.h"
#include "scene/build/GameSceneBuilder.h"
#include "scene/kit/Theme.h"
#include "support/GameSceneRig.h"
#include "support/TestTempDir.h"

namespace app {
namespace {

// Resolves a named debug point to its position. The word must be a registered point taking at most
// two arguments; it is handed only as many of x and y as it takes, so a point without arguments
// ignores them. A point that can't be resolved now comes back as (0, 0).
engine::Vec2 point(const std::string& word, int x = 0, int y = 0) {
  const auto* p = engine::DebugHooks::FindPoint(word);
  const std::string args[2] = {std::to_string(x), std::to_string(y)};
  return p->resolve(std::span<const std::string>(args, p->argCount)).value_or(engine::Vec2{});
}

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override { open(); }
  void TearDown() override { close(); }

  void open() {
    Options o;
    o.dataDir = dir_.path();
    app_.emplace(o);
    window_.emplace(*app_);
    ASSERT_TRUE(window_->Open()) << SDL_GetError();
    window_->SetClock([this] { return now_; });
    window_->Begin(scene::BuildGameScene);
    for (int i = 0; i < 3; ++i) step();
  }
  // One step's time passes on the window's clock, and the window takes it.
  bool step() {
    now_ += WindowFrontEnd::cStepSeconds;
    return window_->Step();
  }
  void close() {
    if (window_) window_->End();
    window_.reset();
    app_.reset();
  }
  SDL_Window* window() { return window_->window(); }
  SDL_Rect placeAndSize() {
    SDL_Rect r;
    SDL_GetWindowPosition(window(), &r.x, &r.y);
    SDL_GetWindowSize(window(), &r.w, &r.h);
    return r;
  }
  void pressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window());
    e.key.keysym.sym = SDLK_F11;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&e);
    step();
  }
  bool fullScreen() {
    return (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  }

  testing::TestTempDir dir_;
  ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  std::optional<Application> app_;
  std::optional<WindowFrontEnd> window_;
  double now_ = 0;  // the window's clock, seconds
};

// The desktop pairs a window with its menu entry by the window's class: it is
// the entry's StartupWMClass (and the entry's own name), unless the player set one.
TEST_F(WindowRun, TheWindowClassIsTheDesktopEntrysUnlessThePlayerSetsOne) {
  const std::string entry = std::string(QUOLIX_SOURCE_DIR) + "/packaging/linux/" +
                            WindowFrontEnd::cWindowClass + ".desktop";
  std::ifstream in(entry);
  ASSERT_TRUE(in) << entry;
  std::string line, startupClass;
  // Only a line that starts with the key counts, and 15 is the length of the key with its equals
  // sign.
  while (std::getline(in, line))
    if (line.rfind("StartupWMClass=", 0) == 0) startupClass = line.substr(15);
  EXPECT_EQ(startupClass, WindowFrontEnd::cWindowClass);
  for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
    ASSERT_NE(getenv(name), nullptr) << name;
    EXPECT_STREQ(getenv(name), WindowFrontEnd::cWindowClass) << name;
  }

  close();
  // Set between close() and open(), so that the second opening finds a value already there and has
  // to leave it alone.
  ScopedEnv own{"SDL_VIDEO_X11_WMCLASS", "players.own"};
  open();
  EXPECT_STREQ(getenv("SDL_VIDEO_X11_WMCLASS"), "players.own");
}

TEST_F(WindowRun, EveryWindowShapeShowsTheHeaderTheBoardAndBothSlotsWholeAtOnce) {
  // The title fades away from the first launch's game first.
  for (int i = 0; i < 600 && !TitleSceneManager::Instance()->sceneObj->IsFinishSlideOut(); ++i)
    step();
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{1200, 700}, Size{1920, 1059}, Size{1920, 1080}, Size{800, 1000},
                       Size{300, 900}, Size{180, 320}, Size{540, 960}}) {
    const std::string label = std::to_string(s.w) + "x" + std::to_string(s.h);
    SDL_SetWindowSize(window(), s.w, s.h);
    step();  // the frame right after the resize event
    ASSERT_EQ(engine::Screen::width(), s.w) << label;
    ASSERT_EQ(engine::Screen::height(), s.h) << label;
    EXPECT_EQ(game_test::ObjectsOutside(s.w, s.h), std::vector<std::string>{}) << label;
    EXPECT_GT(game_test::LargestSpanShare(s.w, s.h), 0.85f) << label << ": uses the window";

    // What reached the window: background in every corner, the current block
    // in the stock slot and the empty keep slot.
    const auto png = dir_ / ("window-" + label + ".png");
    ASSERT_TRUE(app_->captureScreenshot(png.string())) << label;
    SDL_Surface* shot = IMG_Load(png.string().c_str());
    ASSERT_NE(shot, nullptr) << label;
    ASSERT_EQ(shot->w, s.w);
    ASSERT_EQ(shot->h, s.h);
    const engine::Color32 background = scene::theme::cBackground.To32();
    for (const auto& [x, y] : {std::pair{0, 0}, {s.w - 1, 0}, {0, s.h - 1}, {s.w - 1, s.h - 1}})
      EXPECT_TRUE(game_test::Near(game_test::PixelAt(shot, x, y), background))
          << label << " corner " << x << "," << y;
    engine::RectTransform::Bounds slot, keep;
    ASSERT_TRUE(game_test::ScreenBoundsOf("SFSlot", slot));
    ASSERT_TRUE(game_test::ScreenBoundsOf("KFSlot", keep));
    const auto centre = [](const engine::RectTransform::Bounds& b) {
      return std::pair{static_cast<int>((b.min.x + b.max.x) / 2),
                       static_cast<int>((b.min.y + b.max.y) / 2 + 0.35f * (b.max.y - b.min.y))};
    };
    const auto [sx, sy] = centre(slot);
    const auto [kx, ky] = centre(keep);
    EXPECT_TRUE(
        game_test::Near(game_test::PixelAt(shot, sx, sy), BlockController::colorDrop().To32()))
        << label << ": the current block shows in the stock slot";
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(shot, kx, ky), scene::theme::cCell.To32()))
        << label << ": the keep slot shows empty";
    SDL_FreeSurface(shot);
  }
}

TEST_F(WindowRun, F11SwitchesFullScreenOnAndOffAndTheGameFollows) {
  SDL_SetWindowSize(window(), 400, 700);
  step();
  pressF11();
  EXPECT_TRUE(fullScreen());
  EXPECT_EQ(engine::Screen::width(), 1024);
  EXPECT_EQ(engine::Screen::height(), 768);
  EXPECT_EQ(game_test::ObjectsOutside(1024, 768), std::vector<std::string>{});
  pressF11();
  EXPECT_FALSE(fullScreen());
  const SDL_Rect back = placeAndSize();
  EXPECT_EQ(back.w, 400);
  EXPECT_EQ(back.h, 700);
  EXPECT_EQ(engine::Screen::width(), 400);
}

TEST_F(WindowRun, ASecondRunOpensWhereAndAsLargeAsTheFirstWasLeft) {
  SDL_SetWindowPosition(window(), 120, 40);
  SDL_SetWindowSize(window(), 420, 700);
  step();
  pressF11();  // left full screen: the normal place and size are what count
  ASSERT_TRUE(fullScreen());
  close();
  open();
  const SDL_Rect r = placeAndSize();
  EXPECT_FALSE(fullScreen());
  EXPECT_EQ(r.x, 120);
  EXPECT_EQ(r.y, 40);
  EXPECT_EQ(r.w, 420);
  EXPECT_EQ(r.h, 700);
  EXPECT_EQ(engine::Screen::width(), 420) << "the game is laid out for it";
}

TEST_F(WindowRun, ClosingTheWindowMidMoveKeepsTheLastSettledStepForTheNextLaunch) {
  close();
  const auto file = dir_.path() / Application::cPrefsFileName;
  {
    // A game under way, two blocks on the board.
    auto prefs = engine::Prefs::Open(file);
    prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
    prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
    prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
    prefs->SetInt(PrefKeys::IS_RESUMABLE, 1);
    prefs->SetString(ResumeManager::Key(ResumeManager::eMainField, 0), "11,,,,13,,,,,");
    prefs->SetInt(ResumeManager::Key(ResumeManager::eDropCounter, 0), 2);
    ASSERT_TRUE(prefs->Commit());
  }

  std::string settledBoard, settledStock;
  {
    open();
    Application& app = *app_;
    auto steps = [&](int n) {
      for (int i = 0; i < n; ++i) ASSERT_TRUE(step());
    };
    auto drag = [&](engine::Vec2 from, engine::Vec2 to) {
      using T = engine::InputEvent::Type;
      app.engine().QueueInput({.type = T::PointerDown, .position = from});
      steps(1);
      for (int i = 1; i <= 6; ++i) {
        app.engine().QueueInput(
            {.type = T::PointerMove, .position = from + (to - from) * (i / 6.0f)});
        steps(1);
      }
      app.engine().QueueInput({.type = T::PointerUp, .position = to});
      steps(1);
    };
    steps(60);  // the title slides away from the resumed game
    ASSERT_EQ(GameSceneManager::Instance()->State(), GameSceneManager::eStateGame);
    drag(point("stock"), point("cell", 2, 2));
    for (int i = 0; i < 300 && ResumeManager::Instance()->IsUpdateRequested(); ++i) steps(1);
    ASSERT_FALSE(ResumeManager::Instance()->IsUpdateRequested()) << "the move settled";
    settledBoard = MainFieldController::Instance()->GetSaveData();
    settledStock = StockFieldController::Instance()->GetSaveData();
    ASSERT_EQ(MFSlotController::GetDropCounter(), 3);

    // Another drop, and the window's close button while the stock slides.
    drag(point("stock"), point("cell", 0, 2));
    ASSERT_TRUE(ResumeManager::Instance()->IsUpdateRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(step()) << "the window closes";
    close();
  }

  auto prefs = engine::Prefs::Open(file);
  game_test::GameSceneRig rig(*prefs, 3);
  rig.Seconds(1);
  EXPECT_EQ(rig.flow().State(), GameSceneManager::eStateGame);
  EXPECT_EQ(rig.board().GetSaveData(), settledBoard);
  EXPECT_EQ(rig.stock().GetSaveData(), settledStock);
  EXPECT_EQ(MFSlotController::GetDropCounter(), 3);
}

}  // namespace
}  // namespace app
