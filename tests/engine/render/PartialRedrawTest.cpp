// Repainting only what changed: on an output that keeps its pixels, each
// Draw repaints the box around what changed (where it was and where it is
// now) and leaves the pixels around it, and the picture is the one a whole
// repaint makes, pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SoftwareTarget.h"
#include "engine/render/Gui.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using render_test::SoftwareTarget;

// One small screen: a background, a translucent glow over a board of tiles (one
// with a digit on it),
// labels (one outlined), a turned bar, a circle and a clipped viewport.
struct Screen {
  explicit Screen(SoftwareTarget& t) {
    t.AddImage({0, 0}, {1080, 1920}, Color(0.96f, 0.95f, 0.92f));
    for (int i = 0; i < 9; ++i) {
      Image* tile = t.AddImage({-272.0f + 272 * (i % 3), 360.0f + 272 * (1 - i / 3)}, {256, 256},
                               Color(0.85f, 0.82f, 0.76f));
      tile->shape = Image::Shape::Rounded;
      tile->cornerRadius = 32;
      tiles[i] = tile;
    }
    digit = t.Add(tiles[8]->gameObject(), {0, 0}, {200, 120})->AddComponent<Text>("24", 90);
    glow = t.AddImage({0, 360}, {256, 256}, Color(0.1f, 0.85f, 0.7f, 0.25f));
    glow->shape = Image::Shape::Rounded;
    glow->cornerRadius = 32;
    score = t.Add(nullptr, {0, 820}, {500, 120})->AddComponent<Text>("63", 100);
    level = t.Add(nullptr, {-300, 820}, {300, 120})->AddComponent<Text>("LEVEL 1", 40);
    level->outlineWidth = 3;
    bar = t.AddImage({300, -300}, {300, 30}, Color(0.8f, 0.2f, 0.2f));
    bar->transform()->SetLocalRotationZ(20);
    dot = t.AddImage({-300, -300}, {90, 90}, Color(0.2f, 0.3f, 0.7f));
    dot->shape = Image::Shape::Circle;
    Image* view = t.AddImage({0, -650}, {600, 160}, Color(1, 1, 1));
    view->gameObject()->AddComponent<RectMask>();
    row = t.Add(view->gameObject(), {0, 0}, {560, 80})->AddComponent<Text>("The game ends", 48);
  }
  Image* tiles[9] = {};
  Image* glow = nullptr;
  Image* bar = nullptr;
  Image* dot = nullptr;
  Text* score = nullptr;
  Text* digit = nullptr;  // on a tile, which hides everything below it
  Text* level = nullptr;
  Text* row = nullptr;
};

int differingPixels(const SoftwareTarget& a, const SoftwareTarget& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Color32 p = a.At(x, y), q = b.At(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
    }
  return n;
}

TEST(PartialRedraw, RepaintsTheChangedBoxToTheSamePictureAsAWholeRepaint) {
  Gui::BeginFrame();
  Text::defaultLanguage = "en";
  SoftwareTarget partial(540, 960), whole(540, 960);
  partial.renderer->partialRedraw = true;
  Screen a(partial), b(whole);
  partial.Draw();
  whole.Draw();
  EXPECT_TRUE(partial.renderer->damageIsWholeOutput()) << "the first frame paints everything";
  ASSERT_EQ(differingPixels(partial, whole), 0);

  struct Case {
    const char* name;
    std::function<void(Screen&)> change;
    float maxShare;  // of the output the repainted boxes may cover; 0: nothing repainted
    // A move may repaint where it was and where it is apart; a shape that
    // grows or shrinks, the four bands around its unchanged middle.
    std::size_t maxBoxes = 4;
  };
  const Case cases[] = {
      {"nothing", [](Screen&) {}, 0},
      {"the glow pulses", [](Screen& s) { s.glow->transform()->SetLocalScale(1.06f); }, 0.05f},
      {"and back", [](Screen& s) { s.glow->transform()->SetLocalScale(0.92f); }, 0.05f},
      {"a tile moves",
       [](Screen& s) {
         s.tiles[4]->transform()->SetLocalPosition({40, 300, 0});
       },
       0.08f},
      {"the score grows longer", [](Screen& s) { s.score->text = "1063"; }, 0.05f},
      {"the digit on a tile changes", [](Screen& s) { s.digit->text = "12"; }, 0.02f},
      {"an outlined label recolours", [](Screen& s) { s.level->color = Color(1, 0, 0); }, 0.03f},
      {"the turned bar turns", [](Screen& s) { s.bar->transform()->SetLocalRotationZ(-35); },
       0.05f},
      {"a clipped row slides half out",
       [](Screen& s) {
         s.row->transform()->SetLocalPosition({250, 30, 0});
       },
       0.05f},
      {"a tile goes", [](Screen& s) { s.tiles[0]->gameObject()->SetActive(false); }, 0.05f},
      {"and comes back", [](Screen& s) { s.tiles[0]->gameObject()->SetActive(true); }, 0.05f},
      {"the circle fades", [](Screen& s) { s.dot->color.a = 0.4f; }, 0.02f},
      {"two things far apart",
       [](Screen& s) {
         s.dot->transform()->SetLocalPosition({-320, -280, 0});
         s.score->text = "1070";
       },
       0.06f, 8},
      {"a GUI label on top",
       [](Screen&) {
         Gui::Label({10, 10, 120, 20}, "fps 60");
       },
       0.02f},
  };
  for (const Case& c : cases) {
    c.change(a);
    c.change(b);
    partial.Draw();
    whole.Draw();
    EXPECT_FALSE(partial.renderer->damageIsWholeOutput()) << c.name;
    const std::vector<SDL_Rect>& boxes = partial.renderer->damage();
    float share = 0;
    for (const SDL_Rect& d : boxes) share += static_cast<float>(d.w) * d.h / (540.0f * 960.0f);
    if (c.maxShare == 0) {
      EXPECT_TRUE(boxes.empty()) << c.name << ": nothing to repaint";
    } else {
      EXPECT_GT(share, 0) << c.name;
      EXPECT_LE(share, c.maxShare) << c.name;
      EXPECT_LE(boxes.size(), c.maxBoxes) << c.name;
    }
    EXPECT_EQ(differingPixels(partial, whole), 0) << c.name;
  }

  // A renderer told its pixels were lost repaints everything.
  partial.renderer->Invalidate();
  partial.Draw();
  EXPECT_TRUE(partial.renderer->damageIsWholeOutput());
  Gui::BeginFrame();
}

TEST(PartialRedraw, DrawIfChangedDrawsOnlyAFrameThatChanged) {
  SoftwareTarget t(270, 480);
  t.renderer->partialRedraw = true;
  Image* dot = t.AddImage({0, 0}, {100, 100}, Color(0.2f, 0.3f, 0.7f));
  EXPECT_TRUE(t.renderer->DrawIfChanged(t.scene)) << "the first frame";
  EXPECT_FALSE(t.renderer->DrawIfChanged(t.scene)) << "a still frame";
  dot->transform()->SetLocalPosition({50, 0, 0});
  EXPECT_TRUE(t.renderer->DrawIfChanged(t.scene)) << "after a move";
  EXPECT_FALSE(t.renderer->damageIsWholeOutput());
  EXPECT_FALSE(t.renderer->DrawIfChanged(t.scene));
  t.renderer->Invalidate();
  EXPECT_TRUE(t.renderer->DrawIfChanged(t.scene)) << "lost pixels";
  EXPECT_TRUE(t.renderer->damageIsWholeOutput());
}

TEST(PartialRedraw, OffUnlessAskedFor) {
  SoftwareTarget t(270, 480);
  Image* dot = t.AddImage({0, 0}, {100, 100}, Color(0.2f, 0.3f, 0.7f));
  t.Draw();
  dot->transform()->SetLocalPosition({50, 0, 0});
  t.Draw();
  EXPECT_TRUE(t.renderer->damageIsWholeOutput()) << "a GPU's back buffers keep nothing";
  ASSERT_EQ(t.renderer->damage().size(), 1u);
  EXPECT_EQ(t.renderer->damage()[0].w, 270);
  EXPECT_EQ(t.renderer->damage()[0].h, 480);
}

}  // namespace
