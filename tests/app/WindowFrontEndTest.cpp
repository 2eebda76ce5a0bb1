/*
 * Checks three static decisions of the window front end by calling them with plain numbers and
 * strings, so no window is opened and SDL is not started. They cover the size of a first window,
 * the rectangle a saved window comes back to, and whether a video driver is good enough to open
 * one. Each test walks a table of independent cases.
 */
#include "app/WindowFrontEnd.h"

#include <gtest/gtest.h>

#include <optional>

namespace app {
namespace {

TEST(WindowFrontEnd, InitialSizeIsPortraitAndFitsTheDisplay) {
  struct Case {
    int usableW, usableH;
  };
  for (const Case& c :
       {Case{1920, 1050}, Case{1080, 1920}, Case{3840, 2100}, Case{800, 2400}, Case{300, 400}}) {
    const SDL_Point p = WindowFrontEnd::InitialSize(c.usableW, c.usableH);
    EXPECT_LE(p.x, c.usableW) << c.usableW << "x" << c.usableH;
    EXPECT_LE(p.y, c.usableH) << c.usableW << "x" << c.usableH;
    // The tolerance leaves room for whole-pixel sizes, which seldom give exactly 9:16.
    EXPECT_NEAR(static_cast<double>(p.x) / p.y, 9.0 / 16.0, 0.01);
    // As tall as the share allows unless the width is what limits it.
    const bool widthBound = c.usableW * WindowFrontEnd::cDisplayShare <
                            c.usableH * WindowFrontEnd::cDisplayShare * 9 / 16;
    // At 800 x 2400, 9/16 of the height is 1350, more than the 800 of width, so the width decides
    // and the height check is skipped.
    if (!widthBound) {
      EXPECT_NEAR(p.y, c.usableH * WindowFrontEnd::cDisplayShare, 2);
    }
  }
}

TEST(WindowFrontEnd, RestoredRectKeepsTheSavedPlaceOnlyWhereADisplayStillShowsIt) {
  constexpr int C = SDL_WINDOWPOS_CENTERED;
  // The displays stand side by side: the second covers x from 1920 to 3200 and is 50 lower in
  // height.
  const SDL_Rect displays[] = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
  const SDL_Point fallback{540, 960};
  struct Case {
    const char* what;
    std::optional<SDL_Rect> saved;
    SDL_Rect expected;
  };
  const Case cases[] = {
      {"nothing saved", std::nullopt, {C, C, 540, 960}},
      {"on the first display", SDL_Rect{100, 50, 600, 900}, {100, 50, 600, 900}},
      {"on the second display", SDL_Rect{2000, 20, 500, 800}, {2000, 20, 500, 800}},
      {"hanging over the edge: moved in", SDL_Rect{1500, 300, 600, 900}, {1320, 150, 600, 900}},
      {"taller than its display: shrunk", SDL_Rect{2100, 0, 500, 1400}, {2100, 0, 500, 1000}},
      {"on a display that is gone", SDL_Rect{4000, 100, 500, 800}, {C, C, 540, 960}},
      {"smaller than the smallest window", SDL_Rect{100, 100, 50, 900}, {C, C, 540, 960}},
  };
  for (const Case& c : cases) {
    // The overhanging case ends at 1500 + 600 = 2100, past 1920, so x becomes 1920 - 600 = 1320;
    // likewise y becomes 1050 - 900 = 150.
    const SDL_Rect r = WindowFrontEnd::RestoredRect(c.saved, displays, fallback);
    EXPECT_EQ(r.x, c.expected.x) << c.what;
    EXPECT_EQ(r.y, c.expected.y) << c.what;
    EXPECT_EQ(r.w, c.expected.w) << c.what;
    EXPECT_EQ(r.h, c.expected.h) << c.what;
  }
}

}  // namespace
}  // namespace app

// An offscreen or dummy driver passes only when that same name was requested; offscreen after
// asking for x11 is refused.
TEST(WindowFrontEnd, OnlyARealDisplayOrAnOffscreenDriverAskedForOpensAWindow) {
  struct Case {
    const char* driver;
    const char* requested;  // SDL_VIDEODRIVER, or nullptr when unset
    bool opens;
  };
  const Case cases[] = {
      {"x11", nullptr, true},        {"wayland", nullptr, true},  {"x11", "x11", true},
      {"offscreen", nullptr, false},  // SDL's fallback when there is no display
      {"dummy", nullptr, false},     {"offscreen", "x11", false}, {"offscreen", "offscreen", true},
      {"dummy", "dummy", true},      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::WindowFrontEnd::ShowsOnADisplay(c.driver, c.requested), c.opens)
        << (c.driver ? c.driver : "no driver") << " asked for "
        << (c.requested ? c.requested : "nothing");
  }
}
