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
