#include "app/WindowFrontEnd.h"

#include <gtest/gtest.h>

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
    EXPECT_NEAR(static_cast<double>(p.x) / p.y, 9.0 / 16.0, 0.01);
    // As tall as the share allows unless the width is what limits it.
    const bool widthBound = c.usableW * WindowFrontEnd::cDisplayShare <
                            c.usableH * WindowFrontEnd::cDisplayShare * 9 / 16;
    if (!widthBound) {
      EXPECT_NEAR(p.y, c.usableH * WindowFrontEnd::cDisplayShare, 2);
    }
  }
}

}  // namespace
}  // namespace app

TEST(WindowFrontEnd, OnlyARealDisplayOrAnOffscreenDriverAskedForOpensAWindow) {
  struct Case {
    const char* driver;
    const char* requested;  // SDL_VIDEODRIVER, or nullptr when unset
    bool opens;
  };
  const Case cases[] = {
      {"x11", nullptr, true},
      {"wayland", nullptr, true},
      {"x11", "x11", true},
      {"offscreen", nullptr, false},  // SDL's fallback when there is no display
      {"dummy", nullptr, false},
      {"offscreen", "x11", false},
      {"offscreen", "offscreen", true},
      {"dummy", "dummy", true},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::WindowFrontEnd::ShowsOnADisplay(c.driver, c.requested), c.opens)
        << (c.driver ? c.driver : "no driver") << " asked for "
        << (c.requested ? c.requested : "nothing");
  }
}
