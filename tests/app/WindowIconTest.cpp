#include "app/WindowIcon.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "board/BlockController.h"
#include "scene/build/GameLayoutProbe.h"
#include "scene/kit/Theme.h"

namespace app {
namespace {

TEST(WindowIcon, EverySizeIsTheRoundedTileWithItsBlocks) {
  for (const int size : WindowIcon::cSizes) {
    const std::string label = std::to_string(size) + " px";
    SDL_Surface* icon = WindowIcon::Draw(size);
    ASSERT_NE(icon, nullptr) << label;
    ASSERT_EQ(icon->w, size);
    ASSERT_EQ(icon->h, size);
    EXPECT_EQ(game_test::PixelAt(icon, 0, 0).a, 0) << label << ": round corners show through";
    EXPECT_GE(game_test::PixelAt(icon, size / 2, size / 2).a, 250) << label << ": a solid tile";
    // The top-right block, dragged green, a fifth of the size from the middle.
    const engine::Color32 block =
        game_test::PixelAt(icon, size / 2 + size / 5, size / 2 + size / 5);
    EXPECT_TRUE(game_test::Near(block, BlockController::colorDrag().To32())) << label;
    if (size >= 32) {
      // Between the blocks lies the tile, in the numbers' ink.
      EXPECT_TRUE(
          game_test::Near(game_test::PixelAt(icon, size / 2, size / 2), scene::theme::cInk.To32()))
          << label;
    }
    SDL_FreeSurface(icon);
  }
}

TEST(WindowIcon, TheX11ListHoldsEachSizeWithItsPixels) {
  const int sizes[] = {16, 32};
  const std::vector<unsigned long> data = WindowIcon::NetWmIconData(sizes);
  ASSERT_EQ(data.size(), 2u + 16 * 16 + 2u + 32 * 32);
  EXPECT_EQ(data[0], 16u);
  EXPECT_EQ(data[1], 16u);
  EXPECT_EQ(data[2 + 16 * 16], 32u);
  EXPECT_EQ(data[3 + 16 * 16], 32u);
  // 0xAARRGGBB: the top-left corner is clear, the 32 px middle is the ink.
  EXPECT_EQ(data[2] >> 24, 0u);
  const unsigned long middle = data[4 + 16 * 16 + 16 * 32 + 16];
  const engine::Color32 ink = scene::theme::cInk.To32();
  EXPECT_EQ(middle >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), ink.r, 6);
  EXPECT_NEAR(static_cast<int>((middle >> 8) & 0xFF), ink.g, 6);
  EXPECT_NEAR(static_cast<int>(middle & 0xFF), ink.b, 6);
}

}  // namespace
}  // namespace app
