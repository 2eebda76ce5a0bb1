// Where the combo labels of the game scene are drawn: whole inside the
// screen, under the header, and off the numbers their pass just changed.
// Judged on the drawn pixels: the label's own colour, and the changed
// number's ink with the effects switched off.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "effects/ComboEffectManager.h"
#include "effects/ComboParticleController.h"
#include "engine/core/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/build/GameLayoutProbe.h"
#include "scene/kit/Theme.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

// A box of pixels, origin bottom-left, y up; empty until a pixel is added.
struct PixelBox {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool empty() const { return maxX < 0; }
  void add(int x, int y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  bool overlaps(const PixelBox& o) const {
    return !empty() && !o.empty() && minX <= o.maxX && o.minX <= maxX && minY <= o.maxY &&
           o.minY <= maxY;
  }
};

// The scene drawn at the screen size, read back.
SDL_Surface* screenshot(GameSceneRig& rig) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("quolix-combo-" + std::to_string(getpid()) + ".png");
  if (!engine::SaveScreenshot(rig.engine().scene(), engine::Screen::width(),
                              engine::Screen::height(), file))
    return nullptr;
  SDL_Surface* s = IMG_Load(file.string().c_str());
  std::filesystem::remove(file);
  return s;
}

// Pixels of one colour, inside a screen box.
PixelBox pixelsNear(SDL_Surface* s, engine::Color32 colour, engine::RectTransform::Bounds in) {
  PixelBox box;
  for (int y = std::max(0, static_cast<int>(in.min.y)); y < std::min(s->h, int(in.max.y)); ++y)
    for (int x = std::max(0, static_cast<int>(in.min.x)); x < std::min(s->w, int(in.max.x)); ++x)
      if (game_test::Near(game_test::PixelAt(s, x, y), colour)) box.add(x, y);
  return box;
}

struct PlacementCase {
  const char* name;
  int width, height;
  const char* board;       // save text before the drop
  int stockNumber;         // the block dropped
  int dropX, dropY;        // the cell it is dropped on
  int combo;               // the pass whose label is judged
  int changedX, changedY;  // a block that pass divides and leaves on the board
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class ComboLabelPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ComboLabelPlacement, IsDrawnWholeOnScreenUnderTheHeaderAndOffTheChangedNumber) {
  const PlacementCase& c = GetParam();
  GameSceneRig rig(true, 7, c.width, c.height);
  rig.board().SetSaveData(c.board);
  rig.stock().SetSaveData(std::to_string(c.stockNumber) +
                          ",5,7,11,13,17,19,23,29,31,37,41,43,47,53,");
  rig.Frames(2);
  rig.DragToCell("stock", c.dropX, c.dropY);

  // The label of the pass, once it is fully shown; its size springs past
  // full on the way.
  const std::string wanted = std::to_string(c.combo) + " Combo!";
  ComboParticleController* label = nullptr;
  float largest = 0;
  for (int i = 0; i < 600 && !(label && label->Alpha() >= 1.0f); ++i) {
    rig.Frame();
    for (engine::Transform* t : engine::Find("ComboEffect")->transform()->children())
      if (auto* l = t->gameObject()->GetComponent<ComboParticleController>())
        if (t->gameObject()->GetComponent<engine::Text>()->text == wanted) label = l;
    if (label) largest = std::max(largest, label->SpringScale().x);
  }
  ASSERT_NE(label, nullptr) << "no " << wanted;
  SDL_Surface* shot = screenshot(rig);
  ASSERT_NE(shot, nullptr);
  const engine::RectTransform::Bounds everywhere{{0, 0}, {float(c.width), float(c.height)}};
  const auto* manager = ComboEffectManager::Instance();
  const PixelBox drawn =
      pixelsNear(shot, manager->GetComboEffectFontColor(c.combo).To32(), everywhere);
  ASSERT_FALSE(drawn.empty()) << "the label is drawn";
  SDL_FreeSurface(shot);
  // Where that ink reached at the label's largest.
  const engine::Vec2 pivot = label->transform()->position().XY();
  const float grow = largest / label->SpringScale().x;
  PixelBox ink;
  ink.add(int(pivot.x + (drawn.minX - pivot.x) * grow),
          int(pivot.y + (drawn.minY - pivot.y) * grow));
  ink.add(int(pivot.x + (drawn.maxX - pivot.x) * grow),
          int(pivot.y + (drawn.maxY - pivot.y) * grow));

  EXPECT_GT(ink.minX, 0) << "not cut at the left edge";
  EXPECT_LT(ink.maxX, c.width - 1) << "not cut at the right edge";
  engine::RectTransform::Bounds score;
  ASSERT_TRUE(game_test::ScreenBoundsOf("ScoreText", score));
  EXPECT_LT(ink.maxY, score.min.y) << "under the score";

  // The changed number's own ink, with the effects out of the way.
  engine::Find("ComboEffect")->SetActive(false);
  engine::Find("EmitterRoot")->SetActive(false);
  SDL_Surface* plain = screenshot(rig);
  ASSERT_NE(plain, nullptr);
  BlockController* changed = rig.board().BlockAt(c.changedX, c.changedY);
  ASSERT_NE(changed, nullptr);
  const PixelBox number =
      pixelsNear(plain, scene::theme::cInk.To32(),
                 changed->gameObject()->GetComponent<engine::RectTransform>()->WorldBounds());
  SDL_FreeSurface(plain);
  ASSERT_FALSE(number.empty()) << "the changed number is drawn";
  // The label's outline reaches a little past its colour.
  const float outlinePx = 10 * engine::Find("Canvas")->transform()->WorldMatrix().ScaleY();
  PixelBox labelInk = ink;
  labelInk.add(ink.minX - int(outlinePx), ink.minY - int(outlinePx));
  labelInk.add(ink.maxX + int(outlinePx), ink.maxY + int(outlinePx));
  EXPECT_FALSE(labelInk.overlaps(number)) << "the label leaves the changed number readable";
}

// Boards read by row from the top, each cell followed by a comma.
INSTANTIATE_TEST_SUITE_P(
    Passes, ComboLabelPlacement,
    ::testing::Values(
        // The 3 divides the 6 at the top right; the 2 left there divides the 10 below it:
        // "2 Combo!" for the right column, which ran past the right edge.
        PlacementCase{"SecondComboInTheRightColumn", 540, 960, ",,6,,,10,,,,", 3, 0, 1, 2, 1, 2},
        // The same chain along the top row: "2 Combo!" sat on the score.
        PlacementCase{"SecondComboInTheTopRow", 540, 960, ",6,10,,,,,,,", 3, 0, 0, 2, 0, 2},
        // A pair in the middle row: the label covered the new number.
        PlacementCase{"PairInTheMiddleRow", 540, 960, ",,,,,12,,,,", 4, 1, 1, 1, 1, 2},
        PlacementCase{"PairInTheBottomRow", 540, 960, ",,,,,,12,,,", 4, 2, 1, 1, 2, 0},
        // The right column on narrow screens.
        PlacementCase{"RightColumnOnANarrowWindow", 300, 900, ",,12,,,,,,,", 4, 1, 2, 1, 0, 2},
        PlacementCase{"RightColumnOnATallPhone", 1080, 2340, ",,12,,,,,,,", 4, 1, 2, 1, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The labels of one move's passes do not cover each other: while the second comes in, the
// first still shows beside it, not under it ("1 Con2 Combo!").
TEST(ComboLabelPlacement, TheLabelsOfAChainsPassesDoNotOverlap) {
  GameSceneRig rig(true);
  // Along the middle row: the 3 divides the 6; the 2 left there divides the 10 beside it.
  rig.board().SetSaveData(",,,,6,10,,,,");
  rig.stock().SetSaveData("3,5,7,11,13,17,19,23,29,31,37,41,43,47,53,");
  rig.Frames(2);
  rig.DragToCell("stock", 1, 0);
  const auto labelOf = [](int combo) -> ComboParticleController* {
    for (engine::Transform* t : engine::Find("ComboEffect")->transform()->children())
      if (auto* l = t->gameObject()->GetComponent<ComboParticleController>())
        if (t->gameObject()->GetComponent<engine::Text>()->text ==
            std::to_string(combo) + " Combo!")
          return l;
    return nullptr;
  };
  ASSERT_TRUE(rig.Until(
      [&] {
        auto* second = labelOf(2);
        return second && second->Alpha() >= 0.5f;
      },
      10));
  ComboParticleController* first = labelOf(1);
  ASSERT_NE(first, nullptr) << "the first pass's label still shows";
  EXPECT_GT(first->Alpha(), 0.3f);
  // Both drawn opaque, so that their colours can be told apart on the picture.
  for (int combo : {1, 2}) labelOf(combo)->GetComponent<engine::Text>()->color.a = 1;
  engine::Find("EmitterRoot")->SetActive(false);
  SDL_Surface* shot = screenshot(rig);
  ASSERT_NE(shot, nullptr);
  const engine::RectTransform::Bounds everywhere{
      {0, 0}, {float(engine::Screen::width()), float(engine::Screen::height())}};
  const auto* manager = ComboEffectManager::Instance();
  const PixelBox one = pixelsNear(shot, manager->GetComboEffectFontColor(1).To32(), everywhere);
  const PixelBox two = pixelsNear(shot, manager->GetComboEffectFontColor(2).To32(), everywhere);
  SDL_FreeSurface(shot);
  ASSERT_FALSE(one.empty());
  ASSERT_FALSE(two.empty());
  EXPECT_FALSE(one.overlaps(two)) << "1 Combo! at x " << one.minX << ".." << one.maxX << ", y "
                                  << one.minY << ".." << one.maxY << "; 2 Combo! at x " << two.minX
                                  << ".." << two.maxX << ", y " << two.minY << ".." << two.maxY;
}

}  // namespace
