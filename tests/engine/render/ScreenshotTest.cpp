/*
 * Saves pictures to PNG files in a temporary folder and reads them back through SDL_image to check
 * their pixels. Scene tests build a canvas in the fixture's scene, pass it to SaveScreenshot and
 * inspect the result with Picture, while the window test gives SaveWindowScreenshot a plain SDL
 * renderer. The screen size is shared state outside the fixture, so it is saved before each test
 * and put back after.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    // Clearing first removes what an interrupted run with the same id may have left.
    dir = fs::temp_directory_path() / ("quolix-shot-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    savedWidth = Screen::width();
    savedHeight = Screen::height();
    Screen::SetSize(1080, 1920);
  }
  void TearDown() override {
    fs::remove_all(dir);
    Screen::SetSize(savedWidth, savedHeight);
  }

  GameObject* add(Transform* parent, Vec2 pos, Vec2 size) {
    GameObject* o = scene.CreateObject("node", parent);
    o->AddComponent<RectTransform>(size);
    o->transform()->SetLocalPosition({pos.x, pos.y, 0});
    return o;
  }
  // Counts direct entries only, folders included, so a subfolder adds one whatever it holds.
  int filesIn(const fs::path& d) const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(d)) ++n;
    return n;
  }

  fs::path dir;
  int savedWidth = 0, savedHeight = 0;
  Scene scene;
};

// Reads a PNG back as RGBA pixels.
struct Picture {
  explicit Picture(const fs::path& file) {
    if (SDL_Surface* raw = IMG_Load(file.string().c_str())) {
      // RGBA32 puts the bytes in the order r, g, b, a on any machine, which At relies on. If
      // loading fails the surface stays null, so tests assert on it before reading pixels.
      surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Picture() {
    if (surface) SDL_FreeSurface(surface);
  }
  Color32 At(int x, int y) const {
    // Rows are pitch bytes apart, which can be more than width * 4. The caller must keep x and y
    // inside the picture.
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Dark pixels in a box given in pixels, origin top-left.
  int DarkIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(surface->h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(surface->w, x1); ++x) {
        // All three channels must be low, so the swatch (30, 160, 220) does not count as dark
        // despite its red.
        const Color32 c = At(x, y);
        n += c.r < 100 && c.g < 100 && c.b < 100;
      }
    return n;
  }
  SDL_Surface* surface = nullptr;
};

TEST_F(ScreenshotTest, FiveLanguagesAndAColouredRectangleOffscreen) {
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  // The white backdrop fills the canvas, which leaves the text as the only dark thing in the
  // picture.
  add(canvas->transform(), {0, 0}, {1080, 1920})->AddComponent<Image>(Color::White());
  const Color32 swatch{30, 160, 220, 255};
  add(canvas->transform(), {0, 700}, {300, 200})
      ->AddComponent<Image>(Color::FromBytes(swatch.r, swatch.g, swatch.b));

  struct Line {
    const char* text;
    const char* language;
  };
  const Line lines[] = {{"日本語", "ja"},
                        {"English", "en"},
                        {"한국어", "ko"},
                        {"简体中文", "zh-Hans"},
                        {"繁體中文", "zh-Hant"}};
  const Vec2 box{800, 160};
  for (int i = 0; i < 5; ++i) {
    // The centres fall at y 350, 100, -150, -400 and -650. With boxes 160 high that leaves gaps of
    // 90, and the top box ends at 430, below the swatch, which starts at 600.
    Text* t = add(canvas->transform(), {0, 350.0f - 250.0f * i}, box)
                  ->AddComponent<Text>(lines[i].text, 90, Color::Black());
    t->language = lines[i].language;
  }

  struct Size {
    int width, height;
  };
  // Both sizes keep the canvas's 9:16 shape, one at half size and one at full size, so the same
  // layout is checked at two scales.
  for (const Size s : {Size{540, 960}, Size{1080, 1920}}) {
    const fs::path file = dir / ("shot-" + std::to_string(s.width) + ".png");
    ASSERT_TRUE(SaveScreenshot(scene, s.width, s.height, file));
    Picture png(file);
    ASSERT_NE(png.surface, nullptr);
    ASSERT_EQ(png.surface->w, s.width);
    ASSERT_EQ(png.surface->h, s.height);

    const float scale = Canvas::ScaleFactorFor({1080, 1920}, 0.5f, s.width, s.height);
    const auto px = [&](float canvas_x) {
      return static_cast<int>(s.width / 2.0f + canvas_x * scale);
    };
    // Canvas y grows upwards from the centre but picture rows grow downwards, hence the minus. At
    // 540x960 and scale 0.5, canvas point (0, 700) is pixel (270, 130).
    const auto py = [&](float canvas_y) {
      return static_cast<int>(s.height / 2.0f - canvas_y * scale);
    };
    const Color32 centre = png.At(px(0), py(700));
    EXPECT_EQ(centre.r, swatch.r);
    EXPECT_EQ(centre.g, swatch.g);
    EXPECT_EQ(centre.b, swatch.b);
    EXPECT_EQ(centre.a, 255);

    int inside = 0;
    for (int i = 0; i < 5; ++i) {
      const float y = 350.0f - 250.0f * i;
      // The upper edge, y + box.y / 2, goes in first because it maps to the smaller row. At scale
      // 0.5 the first box covers columns 70 to 470 and rows 265 to 345.
      const int dark =
          png.DarkIn(px(-box.x / 2), py(y + box.y / 2), px(box.x / 2), py(y - box.y / 2));
      // At scale 0.5 the area is 400 * 80 = 32000 pixels, so the text must darken more than 320
      // and fewer than 16000. The lower limit catches missing text, the upper one a filled box.
      const int area = static_cast<int>(box.x * scale * box.y * scale);
      EXPECT_GT(dark, area / 100) << lines[i].text << " shows in its box";
      EXPECT_LT(dark, area / 2) << lines[i].text << " is glyphs, not a block";
      // The boxes do not overlap, so no pixel is added twice and the sum can be compared with the
      // whole picture.
      inside += dark;
    }
    // Nothing dark anywhere else: every glyph landed in its own box.
    EXPECT_EQ(png.DarkIn(0, 0, s.width, s.height), inside) << s.width;
  }
  EXPECT_EQ(Screen::width(), 1080) << "the screen size is left as it was";
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1.0f) << "the canvas is laid out again";
}

TEST_F(ScreenshotTest, WritesWholeFilesOrNothing) {
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  add(canvas->transform(), {0, 0}, {500, 500})->AddComponent<Image>(Color(1, 0, 0));

  // Replacing an older file leaves only the new one, no temporary beside it.
  const fs::path file = dir / "shot.png";
  // The unnamed stream closes at the end of this statement, so the old bytes are on disk before
  // the save starts.
  std::ofstream(file) << "old";
  ASSERT_TRUE(SaveScreenshot(scene, 64, 64, file));
  EXPECT_EQ(filesIn(dir), 1);
  Picture png(file);
  ASSERT_NE(png.surface, nullptr) << "the old bytes were replaced by a PNG";

  // Into a missing folder: refused, and no folder is made on the way.
  EXPECT_FALSE(SaveScreenshot(scene, 32, 48, dir / "sub" / "deeper" / "shot.png"));
  EXPECT_FALSE(fs::exists(dir / "sub"));
  EXPECT_EQ(filesIn(dir), 1);
  // With the parent folder in place, a save into it works, which shows that the refusal above came
  // from the missing folder.
  fs::create_directory(dir / "sub");
  EXPECT_TRUE(SaveScreenshot(scene, 32, 48, dir / "sub" / "deeper.png"));
  EXPECT_TRUE(fs::exists(dir / "sub" / "deeper.png"));

  struct Bad {
    const char* why;
    fs::path file;
    int width, height;
  };
  // A regular file used as a parent folder makes the first bad path impossible to create.
  std::ofstream(dir / "plainfile") << "x";
  const Bad bad[] = {
      {"a folder stands in the way", dir / "plainfile" / "shot.png", 32, 32},
      {"the name is a folder", dir / "sub", 32, 32},
      {"zero size", dir / "zero.png", 0, 32},
      {"negative size", dir / "neg.png", 32, -1},
  };
  for (const Bad& b : bad) {
    // Counted afresh for each case, since the folder already holds shot.png, sub and plainfile.
    const int before = filesIn(dir);
    EXPECT_FALSE(SaveScreenshot(scene, b.width, b.height, b.file)) << b.why;
    EXPECT_EQ(filesIn(dir), before) << b.why << ": nothing is left behind";
    // Guards the case whose target is this folder: a failed save must not replace or remove it.
    EXPECT_TRUE(fs::is_directory(dir / "sub")) << b.why;
  }
}

TEST_F(ScreenshotTest, WindowScreenshotReadsTheRendererPixels) {
  // A software renderer stands in for the window's.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  SDL_SetRenderDrawColor(sdl, 200, 100, 50, 255);
  SDL_RenderClear(sdl);
  // SDL may queue draw commands, so the flush makes sure the clear has reached the surface.
  SDL_RenderFlush(sdl);
  const fs::path file = dir / "window.png";
  ASSERT_TRUE(SaveWindowScreenshot(sdl, file));
  Picture png(file);
  ASSERT_NE(png.surface, nullptr);
  EXPECT_EQ(png.surface->w, 40);
  const Color32 c = png.At(20, 15);
  EXPECT_EQ(c.r, 200);
  EXPECT_EQ(c.g, 100);
  EXPECT_EQ(c.b, 50);
  EXPECT_FALSE(SaveWindowScreenshot(nullptr, dir / "none.png"));
  EXPECT_FALSE(fs::exists(dir / "none.png"));
  // The renderer draws into the surface, so it is destroyed first.
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

}  // namespace
