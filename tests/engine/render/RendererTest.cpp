/*
 * Draws small scenes into an off-screen software target and checks the resulting pixels, along
 * with the caches, shape masks and fonts behind them. A typical test adds images or texts in
 * canvas units (a 1080 x 1920 layout with its origin in the middle and y upwards), sets their
 * fields, calls Draw, and then probes single pixels or gathers the matching ones into an Ink with
 * a count and bounds. At 540 x 960 one unit is half a pixel, which is where most expected numbers
 * come from. The GUI, the default language and the resource root are shared by the whole process,
 * so tests reset or restore them.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SoftwareTarget.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Gui.h"
#include "engine/render/ShapeTextures.h"
#include "engine/render/TextCache.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using render_test::Ink;
using render_test::SoftwareTarget;

// Compares red, green and blue only, so the alpha in the expected colours plays no part. The
// tolerance is per channel and inclusive.
bool near(Color32 c, Color32 want, int tolerance = 3) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

// Neither the background (white) nor the shape colour: an edge pixel.
bool blended(Color32 c, Color32 shape) {
  // The tolerance of 8 matches the inside and outside tests further down, so a pixel that is
  // neither inside nor outside counts as blended.
  return !near(c, {255, 255, 255, 255}, 8) && !near(c, shape, 8);
}

// Colour modes are compared in their own tests; the others look at pixels.
class RendererTest : public ::testing::Test {
 protected:
  // GUI calls and the default language are reached without an object, so what one test leaves
  // there would be seen by the next. A new GUI frame is begun both before and after each test of
  // this fixture.
  void SetUp() override {
    Gui::BeginFrame();
    Text::defaultLanguage = "en";
  }
  void TearDown() override { Gui::BeginFrame(); }
  SoftwareTarget target{540, 960};  // canvas scale 0.5
};

TEST_F(RendererTest, CurvedAndTurnedEdgesAreSmoothUprightRectanglesCrisp) {
  const Color32 blue{40, 90, 200, 255};
  const Color shapeColor = Color::FromBytes(blue.r, blue.g, blue.b);
  // The shape is 400 x 300 units, 200 x 150 pixels; corners of 60 units are 30 pixels.
  constexpr double kPi = 3.14159265358979;
  // Four quarter circles of radius 30 make one whole circle, about 188 pixels. The straight sides
  // lose a radius at both ends: 2 * (140 + 90) = 460.
  const double corners = 2 * kPi * 30, straight = 2 * (200 - 60 + 150 - 60);
  // Ramanujan's approximation for the perimeter of an ellipse, here with half axes of 100 and 75
  // pixels: about 553.
  const double ellipse = kPi * (3 * (100 + 75) - std::sqrt((3 * 100 + 75) * (100 + 3 * 75)));
  struct Case {
    const char* name;
    Image::Shape shape;
    float radius, rotation;
    double smoothEdge;  // pixels of outline that must blend: curves, and any turned edge
  };
  // An upright rounded shape blends only along its corners, because its straight sides fall on
  // pixel boundaries. The turned rectangle's 700 is its whole perimeter, 2 * (200 + 150).
  const Case cases[] = {
      {"upright rect", Image::Shape::Rect, 0, 0, 0},
      {"turned rect", Image::Shape::Rect, 0, 30, 700},
      {"rounded", Image::Shape::Rounded, 60, 0, corners},
      {"turned rounded", Image::Shape::Rounded, 60, 30, corners + straight},
      {"circle", Image::Shape::Circle, 0, 0, ellipse},
      {"turned ellipse", Image::Shape::Circle, 0, 30, ellipse},
  };
  for (const bool baked : {false, true})
    for (const Case& c : cases) {
      SoftwareTarget t(540, 960);
      t.renderer->bakeColors = baked;
      Image* img = t.AddImage({0, 0}, {400, 300}, shapeColor);
      img->shape = c.shape;
      img->cornerRadius = c.radius;
      img->transform()->SetLocalRotationZ(c.rotation);
      t.Draw();
      EXPECT_TRUE(near(t.AtCanvas({0, 0}), blue)) << c.name << ": the middle is the shape's colour";
      // Counts the blended pixels of the whole output. The shape is the only thing drawn on the
      // white background, so they all belong to its outline.
      const Ink edge = t.Whole([&](Color32 p) { return blended(p, blue); });
      // For the circle's outline of about 553 pixels the count must lie between roughly 332 and
      // 1658, so both a jagged edge and a wide blur fail.
      if (c.smoothEdge > 0) {
        // Most pixels along those edges are partly covered.
        EXPECT_GT(edge.count, 0.6 * c.smoothEdge) << c.name;
        EXPECT_LT(edge.count, 3.0 * c.smoothEdge) << c.name << ": a thin ring, not a blur";
      } else {
        // The rectangle covers columns 170 to 370 and rows 405 to 555, all whole numbers, so no
        // pixel is partly covered.
        EXPECT_EQ(edge.count, 0) << c.name << ": a pixel-aligned rectangle has hard edges";
      }
      if (c.rotation != 0) {
        // A turned outline never steps straight from shape to background: a
        // gap in the feathered ring would show as such a step.
        int steps = 0;
        // Starts at 1 because each pixel is compared with its left and upper neighbours. Testing
        // both directions of the step there covers every adjoining pair.
        for (int y = 1; y < t.height(); ++y)
          for (int x = 1; x < t.width(); ++x) {
            const auto inside = [&](int i, int j) { return near(t.At(i, j), blue, 8); };
            const auto outside = [&](int i, int j) {
              return near(t.At(i, j), {255, 255, 255, 255}, 8);
            };
            steps += (inside(x, y) && (outside(x - 1, y) || outside(x, y - 1))) ||
                     (outside(x, y) && (inside(x - 1, y) || inside(x, y - 1)));
          }
        EXPECT_EQ(steps, 0) << c.name;
      }
      // Along the middle row the shape spans its width (turned: the rotated extent there).
      const Ink row = t.Count({0, 0}, {1080, 2}, [&](Color32 p) { return near(p, blue, 8); });
      const double halfW = 200, halfH = 150;
      // At 30 degrees the cosine is 0.866 and the sine 0.5. A horizontal line through the turned
      // rectangle leaves by whichever side it meets first: min(200 / 0.866, 150 / 0.5) = 231 units
      // each way, or 462 across. The ellipse equation along the same line gives about 366 units,
      // which is 183 pixels.
      const double across =
          c.rotation == 0 ? 2 * halfW
          : c.shape == Image::Shape::Rect
              ? 2 * std::min(halfW / 0.866, halfH / 0.5)
              : 2 / std::sqrt(0.866 * 0.866 / (halfW * halfW) + 0.25 / (halfH * halfH));
      // The turned rounded shape is left out because neither formula fits it. The line would meet
      // the side 115 units from the middle, but the corner's curve already starts at 150 - 60 =
      // 90.
      if (c.shape != Image::Shape::Rounded || c.rotation == 0) {
        EXPECT_NEAR(row.width(), across * 0.5, 3) << c.name;
      }
    }
}

TEST_F(RendererTest, RotationAndMasksShapeWhatIsDrawn) {
  const Color32 red{220, 30, 30, 255};
  // Unturned, the bar would span -400 to 0 across and only 20 units up and down. The probe at
  // (-200, 150) therefore hits it only once turned, and the one at (-100, 0) misses it only then.
  Image* bar = target.AddImage({-200, 0}, {400, 40}, Color::FromBytes(red.r, red.g, red.b));
  bar->transform()->SetLocalRotationZ(90);  // now upright, 40 wide and 400 tall
  Image* viewport = target.AddImage({250, 0}, {200, 200}, Color(0.9f, 0.9f, 0.9f));
  viewport->gameObject()->AddComponent<RectMask>();
  // The child is 1000 units wide around x = 250, so without the mask it would reach from -250 to
  // 750. The viewport shows only 150 to 350, hence the probes at 340 and 360, and at 140 on the
  // other side.
  target.AddImage({0, 0}, {1000, 60}, Color::FromBytes(red.r, red.g, red.b),
                  viewport->gameObject());
  target.Draw();

  EXPECT_TRUE(near(target.AtCanvas({-200, 150}), red)) << "along the turned bar";
  EXPECT_FALSE(near(target.AtCanvas({-100, 0}), red)) << "beside the turned bar";
  EXPECT_TRUE(near(target.AtCanvas({250, 0}), red)) << "inside the mask";
  EXPECT_TRUE(near(target.AtCanvas({340, 0}), red)) << "inside the mask, near its edge";
  EXPECT_FALSE(near(target.AtCanvas({360, 0}), red)) << "cut off by the mask";
  EXPECT_FALSE(near(target.AtCanvas({140, 0}), red)) << "cut off by the mask";
}

TEST_F(RendererTest, GroupAlphaBlendsOverWhatIsBelow) {
  GameObject* group = target.Add(nullptr, {0, 0}, {400, 400});
  // The image in the group is opaque black itself, so the grey read below can only come from the
  // group's alpha: 255 * 0.5 is about 128.
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  target.AddImage({0, 0}, {400, 400}, Color::Black(), group);
  target.Draw();
  const Color32 mid = target.AtCanvas({0, 0});
  EXPECT_NEAR(mid.r, 128, 3) << "half black over white";
}

// Counts the text textures made by each kind of change, in both colour modes. The changes are
// applied one after another to the same scene and are not undone, so their order matters.
TEST(RendererText, AStillFrameRendersNoNewText) {
  struct Case {
    const char* change;
    int newModulated, newBaked;  // text textures made, per colour mode
  };
  // Each row belongs to the entry of the changes array at the same index. "Back to a cached text"
  // costs nothing only because "Score 1234" was drawn earlier in the colour that plain text has by
  // then, and bold and larger text come after it.
  const Case cases[] = {
      {"move", 0, 0},
      {"plain colour", 0, 1},      // modulated: coloured per vertex
      {"fade", 0, 0},              // opacity is applied per vertex either way
      {"plain text fades", 0, 0},  // its own opacity too
      {"new text", 1, 1},
      {"back to a cached text", 0, 0},
      {"outline colour", 1, 1},
      {"bold", 1, 1},
      {"larger on screen", 1, 1},
  };
  for (const bool baked : {false, true}) {
    SoftwareTarget target(540, 960);
    target.renderer->bakeColors = baked;
    GameObject* group = target.Add(nullptr, {0, 0}, {1000, 1000});
    auto* fade = group->AddComponent<CanvasGroup>();
    Text* plain = target.Add(group, {0, 300}, {800, 120})->AddComponent<Text>("Score 1234", 60);
    Text* outlined = target.Add(group, {0, 0}, {800, 120})->AddComponent<Text>("Level 3", 60);
    outlined->outlineWidth = 4;
    target.Add(group, {0, -300}, {800, 120})->AddComponent<Text>("日本語", 60)->language = "ja";

    target.Draw();
    const std::size_t first = target.renderer->textTexturesCreated();
    // One texture for each of the three texts, whichever colour mode is on.
    EXPECT_EQ(first, 3u);
    target.Draw();
    EXPECT_EQ(target.renderer->textTexturesCreated(), first) << "a still frame renders nothing new";

    const std::function<void()> changes[] = {
        [&] {
          plain->transform()->SetLocalPosition({10, 250, 0});
        },
        [&] { plain->color = Color(0.5f, 0, 0); },
        [&] { fade->alpha = 0.4f; },
        [&] { plain->color.a = 0.5f; },
        [&] { plain->text = "Score 1235"; },
        [&] { plain->text = "Score 1234"; },
        [&] { outlined->outlineColor = Color(1, 1, 0); },
        [&] { plain->bold = true; },
        [&] { plain->transform()->SetLocalScale(2.0f); },
    };
    // The two arrays are matched by index alone, so a change added to one without the other must
    // stop the test here.
    ASSERT_EQ(std::size(changes), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      // The counter only grows, so the difference from this value is what this one change cost.
      const std::size_t before = target.renderer->textTexturesCreated();
      changes[i]();
      const auto expected = static_cast<std::size_t>(baked ? c.newBaked : c.newModulated);
      target.Draw();
      EXPECT_EQ(target.renderer->textTexturesCreated() - before, expected)
          << c.change << " baked=" << baked;
      // A second draw without a change must find the new texture in the cache; a texture made
      // again on each frame would raise the count here.
      target.Draw();
      EXPECT_EQ(target.renderer->textTexturesCreated() - before, expected)
          << c.change << " baked=" << baked << ", drawn again";
    }
  }
}

TEST(RendererColours, BakedAndModulatedColoursDrawTheSamePicture) {
  // Both targets get their scene from this one function, so a difference in the pictures can come
  // only from the colour mode. It mixes group opacity, shapes, outlined text and Japanese text.
  const auto build = [](SoftwareTarget& t) {
    GameObject* group = t.Add(nullptr, {0, 0}, {1000, 1800});
    group->AddComponent<CanvasGroup>()->alpha = 0.7f;
    Image* rounded = t.AddImage({-200, 500}, {300, 200}, Color(0.2f, 0.5f, 0.9f), group);
    rounded->shape = Image::Shape::Rounded;
    rounded->cornerRadius = 40;
    Image* tile = t.AddImage({200, 500}, {80, 80}, Color(0.9f, 0.4f, 0.2f), group);
    tile->shape = Image::Shape::Rounded;
    tile->cornerRadius = 16;
    t.AddImage({0, 200}, {200, 200}, Color(0.1f, 0.7f, 0.3f), group)->shape = Image::Shape::Circle;
    Text* text = t.Add(group, {0, -200}, {800, 200})
                     ->AddComponent<Text>("Quolix 123", 80, Color(0.6f, 0.1f, 0.1f));
    text->outlineWidth = 3;
    t.Add(group, {0, -500}, {800, 200})
        ->AddComponent<Text>("日本語", 80, Color::Black())
        ->language = "ja";
  };
  SoftwareTarget modulated(540, 960), baked(540, 960);
  modulated.renderer->bakeColors = false;
  baked.renderer->bakeColors = true;
  build(modulated);
  build(baked);
  modulated.Draw();
  baked.Draw();
  int differing = 0, worst = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      const Color32 a = modulated.At(x, y), b = baked.At(x, y);
      // A pixel's difference is that of its worst channel, so an error in one channel is not
      // averaged away.
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      worst = std::max(worst, d);
      differing += d > 3;
    }
  // Two limits work together: no pixel may be off by more than 12, and fewer than 200 of the
  // 518,400 may be off by more than 3.
  EXPECT_LE(worst, 12) << "rounding differences only";
  EXPECT_LT(differing, 200);
}

// Changed compares the scene with the last drawn frame and must not itself count as drawing. Only
// Draw moves the point of comparison, so the answer stays true until then.
TEST_F(RendererTest, ChangedOnlyWhenTheFrameWouldDiffer) {
  Image* img = target.AddImage({0, 0}, {100, 100}, Color(0.2f, 0.3f, 0.4f));
  target.Add(nullptr, {0, 200}, {400, 100})->AddComponent<Text>("Hello", 40);
  EXPECT_TRUE(target.renderer->Changed(target.scene)) << "nothing drawn yet";
  target.Draw();
  EXPECT_FALSE(target.renderer->Changed(target.scene));
  EXPECT_FALSE(target.renderer->Changed(target.scene)) << "asking twice changes nothing";

  img->transform()->SetLocalPosition({5, 0, 0});
  EXPECT_TRUE(target.renderer->Changed(target.scene)) << "after a move";
  EXPECT_TRUE(target.renderer->Changed(target.scene)) << "until it is drawn";
  target.Draw();
  EXPECT_FALSE(target.renderer->Changed(target.scene));

  // The label is not part of the scene passed in, so Changed has to take the GUI into account as
  // well.
  Gui::Label({0, 0, 100, 20}, "fps");
  EXPECT_TRUE(target.renderer->Changed(target.scene)) << "a GUI overlay appeared";
}

TEST_F(RendererTest, TextSitsWhereItsAlignmentSays) {
  using A = Text::Align;
  struct Case {
    A align;
    int column, row;  // -1 left/top, 0 middle, 1 right/bottom
  };
  const Case cases[] = {
      {A::TopLeft, -1, -1},   {A::Top, 0, -1},   {A::TopRight, 1, -1},
      {A::Left, -1, 0},       {A::Center, 0, 0}, {A::Right, 1, 0},
      {A::BottomLeft, -1, 1}, {A::Bottom, 0, 1}, {A::BottomRight, 1, 1},
  };
  const Vec2 box{800, 600};
  for (const Case& c : cases) {
    SoftwareTarget t(540, 960);
    // The M rises to capital height and the g hangs below the baseline, so the ink covers most of
    // the line's height and its middle is close to the line's.
    t.Add(nullptr, {0, 0}, box)->AddComponent<Text>("Mg", 80, Color::Black(), c.align);
    t.Draw();
    const Ink ink = t.Whole(SoftwareTarget::Dark);
    // Without ink the bounds would mean nothing, so the test stops before using them.
    ASSERT_GT(ink.count, 50);
    // The box spans pixels 70..470 across and 330..630 down.
    const float cx = (ink.xMin + ink.xMax) * 0.5f, cy = (ink.yMin + ink.yMax) * 0.5f;
    // The expected centre follows from the measured ink: left-aligned text 60 pixels wide should
    // be centred at 70 + 30 = 100, and right-aligned at 470 - 30 = 440. Only the position is
    // tested, not the glyph widths.
    const float wantX = c.column < 0   ? 70 + ink.width() / 2.0f
                        : c.column > 0 ? 470 - ink.width() / 2.0f
                                       : 270;
    const float wantY = c.row < 0   ? 330 + ink.height() / 2.0f
                        : c.row > 0 ? 630 - ink.height() / 2.0f
                                    : 480;
    EXPECT_NEAR(cx, wantX, 8) << static_cast<int>(c.align);
    EXPECT_NEAR(cy, wantY, 14) << static_cast<int>(c.align);  // glyph boxes carry line spacing
  }
}

TEST_F(RendererTest, LongTextWrapsOrShrinksToItsBox) {
  struct Case {
    const char* name;
    bool wrap, shrink;
    bool fitsWidth;
    int minLines, maxLines;
  };
  // The middle case turns off both wrapping and shrinking, so the text must run past its box; this
  // shows that the text is really too long for one line at its full size.
  const Case cases[] = {
      {"wraps", true, false, true, 2, 4},
      {"overflows", false, false, false, 1, 1},
      {"shrinks one line", false, true, true, 1, 1},
  };
  const Vec2 box{400, 400};  // 200 pixels wide on screen
  for (const Case& c : cases) {
    SoftwareTarget t(540, 960);
    Text* text = t.Add(nullptr, {0, 0}, box)->AddComponent<Text>("Tap and drag the block", 60);
    text->wrap = c.wrap;
    text->shrinkToFit = c.shrink;
    t.Draw();
    const Ink ink = t.Whole(SoftwareTarget::Dark);
    ASSERT_GT(ink.count, 50) << c.name;
    if (c.fitsWidth)
      EXPECT_LE(ink.width(), 200) << c.name;
    else
      EXPECT_GT(ink.width(), 200) << c.name;
    // 60 units at scale 0.5 are 30 pixels, so a line is 42. Wrapped text of 2 to 4 lines must be
    // 42 to 168 pixels high, and a single line at most 42.
    const int lineHeight = static_cast<int>(60 * 0.5f * 1.4f);  // about 1.4 em per line
    EXPECT_GE(ink.height(), (c.minLines - 1) * lineHeight) << c.name;
    EXPECT_LE(ink.height(), c.maxLines * lineHeight) << c.name;
  }
}

// A text far too long for its box at any size (a 10,000-character name, say) shrinks to the
// smallest size and keeps the lines the box holds, cut short with an ellipsis: none of it is
// drawn outside the box.
TEST_F(RendererTest, AnOverlongTextStaysInsideItsBox) {
  std::string words;
  while (words.size() < 10000) words += "Tap and drag ";
  // A word without spaces gives wrapping no place to break, so it tests a different path from the
  // repeated phrase.
  std::string oneWord(10000, 'W');
  struct Case {
    const char* name;
    const std::string* text;
    bool wrap;
  };
  const Case cases[] = {
      {"words, wrapped", &words, true},
      {"words, one line", &words, false},
      {"one endless word, wrapped", &oneWord, true},
  };
  // The box spans 170..370 across and 430..530 down on screen (canvas scale 0.5).
  const Vec2 box{400, 200};
  for (const Case& c : cases) {
    SoftwareTarget t(540, 960);
    Text* text = t.Add(nullptr, {0, 0}, box)->AddComponent<Text>(*c.text, 60);
    text->wrap = c.wrap;
    t.Draw();
    // Any pixel that is not white counts, so even the faint edge of a glyph outside the box is
    // noticed. One pixel of slack is allowed on each side for smoothing.
    const Ink ink = t.Whole(SoftwareTarget::NotWhite);
    ASSERT_GT(ink.count, 200) << c.name << ": something is drawn";
    EXPECT_GE(ink.xMin, 170 - 1) << c.name;
    EXPECT_LE(ink.xMax, 370 + 1) << c.name;
    EXPECT_GE(ink.yMin, 430 - 1) << c.name;
    EXPECT_LE(ink.yMax, 530 + 1) << c.name;
    // It fills its box rather than vanishing into a dot: most of the width carries ink.
    EXPECT_GT(ink.width(), 150) << c.name;
  }
}

// Emoji the text's face lacks come from the colour emoji face, in their own colours, at the
// line's height: a grinning face in a black text is yellow, not a black box.
TEST_F(RendererTest, EmojiAreDrawnInColourAtTheLinesHeight) {
  // Smoothed black text on white gives greys with equal channels, which cannot pass both g > 140
  // and b < 110; white fails on blue. Only real colour is counted.
  const auto yellow = [](Color32 c) { return c.r > 200 && c.g > 140 && c.b < 110; };
  struct Case {
    const char* text;
    bool colour;
  };
  // The second text is a symbol followed by the variation selector that asks for its emoji form.
  // The last one has no emoji and shows that the yellow test does not react to plain letters.
  const Case cases[] = {{"Ada \U0001F600", true}, {"Ada \u263A\uFE0F", true}, {"Ada", false}};
  for (const Case& c : cases) {
    SoftwareTarget t(540, 960);
    t.Add(nullptr, {0, 0}, {900, 300})->AddComponent<Text>(c.text, 80, Color::Black());
    t.Draw();
    const Ink colour = t.Whole(yellow);
    const Ink ink = t.Whole(SoftwareTarget::NotWhite);
    if (!c.colour) {
      EXPECT_EQ(colour.count, 0) << c.text << ": a black text has no yellow";
      continue;
    }
    EXPECT_GT(colour.count, 200) << c.text << ": the emoji is in colour";
    // As tall as the line, give or take: neither a tiny picture nor one twice the text's size.
    EXPECT_GT(colour.height(), 80 * 0.5 * 0.6) << c.text;
    EXPECT_LT(colour.height(), 80 * 0.5 * 1.4) << c.text;
    // It stands after the name, not over it.
    EXPECT_GT(colour.xMin, ink.xMin + 40) << c.text;
  }
}

TEST_F(RendererTest, TextIsRenderedAtItsSizeOnScreen) {
  struct Case {
    int width, height;  // scale 0.5, 1 and 2 against the 1080 x 1920 layout
  };
  // Each size doubles the one before, which the comparison with the previous height relies on.
  // Keep that ratio when adding a size.
  const Case cases[] = {{540, 960}, {1080, 1920}, {2160, 3840}};
  int previous = 0;
  for (const Case& c : cases) {
    SoftwareTarget t(c.width, c.height);
    t.Add(nullptr, {0, 0}, {900, 300})->AddComponent<Text>("H", 100);
    t.Draw();
    const Ink ink = t.Whole(SoftwareTarget::Dark);
    // A capital H is about 0.71 em tall in the Latin face.
    EXPECT_NEAR(ink.height(), 100 * t.scale() * 0.71, 100 * t.scale() * 0.08) << c.width;
    if (previous) {
      EXPECT_NEAR(ink.height(), 2 * previous, 3) << "twice the scale, twice the glyph";
    }
    previous = ink.height();
    // Sharp, not a magnified small rendering: most of the H's stems are solid black.
    const Ink solid = t.Whole([](Color32 p) { return p.r < 40; });
    EXPECT_GT(solid.count, ink.count / 2) << c.width;
  }
}

TEST_F(RendererTest, CaretAndCompositionUnderline) {
  Text* field = target.Add(nullptr, {0, 0}, {800, 200})->AddComponent<Text>("", 60);
  field->alignment = Text::Align::Left;
  field->caretIndex = 0;
  target.Draw();
  const Ink caret = target.Whole(SoftwareTarget::Dark);
  EXPECT_GT(caret.count, 10) << "an empty field shows its caret";
  EXPECT_LE(caret.width(), 3) << "the caret is a thin line";
  // The box is 800 units wide around the middle, so its left edge is at 270 - 400 * 0.5 = 70
  // pixels.
  EXPECT_NEAR(caret.xMin, 70, 2) << "at the left edge of the box";

  field->text = "abc";
  // The index counts positions between characters, so 3 stands after the last letter of "abc", and
  // the range from 0 to 3 underlines all of it.
  field->caretIndex = 3;
  field->underlineBegin = 0;
  field->underlineEnd = 3;
  target.Draw();
  const Ink withText = target.Whole(SoftwareTarget::Dark);
  // Beneath the letters (below their baseline), the underline runs across.
  const Ink under = target.Count({-400 + 60, -45}, {200, 30}, SoftwareTarget::Dark);
  EXPECT_GT(under.width(), 20) << "the composition is underlined";
  EXPECT_NEAR(withText.xMax, under.xMax, 3) << "the caret ends the text";

  // With begin and end both 0 the range is empty. The check asks for less width than before, not
  // for none, so dark pixels of the caret in the band would do no harm.
  field->underlineEnd = 0;
  target.Draw();
  const Ink noUnder = target.Count({-400 + 60, -45}, {200, 30}, SoftwareTarget::Dark);
  EXPECT_LT(noUnder.width(), under.width()) << "no composition, no underline";
}

TEST_F(RendererTest, PicturesLoadFromTheAssetRootAndMissingOnesDrawNothing) {
  const auto root =
      std::filesystem::temp_directory_path() / ("quolix-render-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Images");
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 10, 160, 90, 255));
  ASSERT_EQ(IMG_SavePNG(png, (root / "Images/tile.png").string().c_str()), 0);
  SDL_FreeSurface(png);
  // The root is shared by the whole process, so it is kept here and put back before the directory
  // is removed.
  const auto previousRoot = Resources::Root();
  Resources::SetRoot(root);

  struct Case {
    const char* sprite;
    bool preserveAspect;
    bool drawn;
    int expectedHeight;  // pixels
  };
  // The square is 200 units, or 100 pixels. Stretched, the 20 x 10 picture fills it; with its
  // aspect kept it stays 100 wide and becomes 50 high.
  const Case cases[] = {
      {"Images/tile.png", false, true, 100},
      {"Images/tile", false, true, 100},    // ".png" is implied
      {"Images/tile.png", true, true, 50},  // 2:1 picture in a square
      {"Images/none.png", false, false, 0},
      {"../escape.png", false, false, 0},
  };
  for (const Case& c : cases) {
    SoftwareTarget t(540, 960);
    // White as the image colour leaves the picture's own colours unchanged, so the green of the
    // PNG is what the count looks for.
    Image* img = t.AddImage({0, 0}, {200, 200}, Color::White());
    img->shape = Image::Shape::Sprite;
    img->sprite = c.sprite;
    img->preserveAspect = c.preserveAspect;
    t.Draw();
    const Ink ink = t.Whole([](Color32 p) { return near(p, {10, 160, 90, 255}, 6); });
    EXPECT_EQ(ink.count > 0, c.drawn) << c.sprite;
    if (c.drawn) {
      EXPECT_EQ(ink.width(), 100) << c.sprite;
      EXPECT_EQ(ink.height(), c.expectedHeight) << c.sprite;
    }
  }

  // Turned, a picture is filtered and its edges smoothed like a shape's.
  {
    SoftwareTarget t(540, 960);
    Image* img = t.AddImage({0, 0}, {400, 200}, Color::White());
    img->shape = Image::Shape::Sprite;
    img->sprite = "Images/tile.png";
    img->transform()->SetLocalRotationZ(25);
    t.Draw();
    const Color32 tile{10, 160, 90, 255};
    EXPECT_TRUE(near(t.AtCanvas({0, 0}), tile));
    int steps = 0, soft = 0;
    for (int y = 1; y < t.height(); ++y)
      for (int x = 1; x < t.width(); ++x) {
        const auto inside = [&](int i, int j) { return near(t.At(i, j), tile, 8); };
        const auto outside = [&](int i, int j) {
          return near(t.At(i, j), {255, 255, 255, 255}, 8);
        };
        // Counts places where the picture's colour touches the background with no blended pixel
        // between them, as for the turned shapes. Soft counts the pixels that are neither.
        steps += (inside(x, y) && (outside(x - 1, y) || outside(x, y - 1))) ||
                 (outside(x, y) && (inside(x - 1, y) || inside(x, y - 1)));
        soft += !inside(x, y) && !outside(x, y);
      }
    EXPECT_EQ(steps, 0);
    EXPECT_GT(soft, 300) << "the turned outline (600 pixels round) is blended";
  }
  Resources::SetRoot(previousRoot);
  std::filesystem::remove_all(root);
}

// A capture shown in a panel is rewritten by the next capture and deleted at the next share: a
// renderer that lives on draws the file as it is now.
TEST_F(RendererTest, APictureFileOutsideTheAssetsIsReadAgainWhenItChangesOrGoes) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("quolix-capture-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "capture.png";
  // The ASSERT inside returns only from this lambda, not from the test, and works because the
  // lambda returns nothing.
  const auto write = [&](int w, int h, Color32 c) {
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, c.r, c.g, c.b, 255));
    ASSERT_EQ(IMG_SavePNG(png, file.string().c_str()), 0);
    SDL_FreeSurface(png);
  };
  const Color32 green{10, 160, 90, 255}, red{200, 30, 40, 255};
  // One target serves all the steps. A new one for each step would start with no textures and
  // could not show a stale picture.
  SoftwareTarget t(540, 960);
  Image* img = t.AddImage({0, 0}, {200, 200}, Color::White());
  img->shape = Image::Shape::Sprite;
  img->sprite = file.string();
  img->preserveAspect = false;
  // Draws a frame before it counts, so each check below is also a new frame that has to notice the
  // state of the file.
  const auto shows = [&](Color32 c) {
    t.Draw();
    return t.Whole([&](Color32 p) { return near(p, c, 6); }).count;
  };

  EXPECT_EQ(shows(green), 0) << "no file yet: nothing drawn";
  write(20, 10, green);
  EXPECT_GT(shows(green), 0) << "the file appeared";
  // The rewrite changes the width as well as the colour, so keeping the old texture's size would
  // not do either.
  write(30, 10, red);
  EXPECT_GT(shows(red), 0) << "the file was rewritten";
  EXPECT_EQ(shows(green), 0);
  std::filesystem::remove(file);
  EXPECT_EQ(shows(red), 0) << "the file was deleted";
  write(20, 10, green);
  EXPECT_GT(shows(green), 0) << "and written again";
  std::filesystem::remove_all(dir);
}

TEST_F(RendererTest, GuiOverlaysDrawOnTopInTopLeftPixels) {
  target.AddImage({0, 0}, {1080, 1920}, Color::White());
  // GUI rectangles are in pixels from the top left corner, unlike the canvas units of the scene.
  // The box covers columns 10 to 250 and rows 10 to 54.
  Gui::Box({10, 10, 240, 44});
  Gui::Label({15, 10, 240, 44}, "Quality Level : 5");
  target.Draw();
  // The box darkens the top-left corner over the full-screen white image.
  EXPECT_LT(target.At(12, 50).r, 100);
  EXPECT_GT(target.At(300, 50).r, 250) << "outside the box";
  // The label's white glyphs show inside the dark box.
  int bright = 0;
  for (int y = 10; y < 54; ++y)
    for (int x = 15; x < 250; ++x) bright += target.At(x, y).r > 200;
  EXPECT_GT(bright, 30);
}

TEST(TextCache, DropsTheLeastRecentlyUsedTexture) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    // The inner block ends the caches and fonts before the renderer is destroyed, because SDL
    // textures must not be used or freed after their renderer.
    FontLibrary fonts;
    TextCache::Request r;
    r.pixelSize = 20;
    // Digits are all as wide, so each of these textures holds as many bytes.
    std::size_t one = 0;
    {
      // A cache of its own measures one texture, so the cache under test starts empty and its
      // counts begin at 0.
      TextCache measure(sdl, fonts);
      r.text = "1";
      ASSERT_NE(measure.Get(r), nullptr);
      one = measure.bytes();
      ASSERT_GT(one, 0u);
    }
    // Two and a half textures' worth of bytes: two fit with room to spare, and a third exceeds the
    // limit and pushes one out.
    TextCache cache(sdl, fonts, 2 * one + one / 2);  // room for two
    const auto get = [&](const char* s) {
      r.text = s;
      return cache.Get(r);
    };
    ASSERT_NE(get("1"), nullptr);
    ASSERT_NE(get("2"), nullptr);
    ASSERT_NE(get("1"), nullptr);  // "1" is now the most recent
    EXPECT_EQ(cache.texturesCreated(), 2u);
    // The order of use is now 2, 1, 3, so "2" is the oldest. Without the second request for "1",
    // that one would have been dropped instead.
    ASSERT_NE(get("3"), nullptr);  // evicts "2"
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.bytes(), 2 * one);
    get("1");
    // The counter tells how many textures were ever made, not how many are held, so an unchanged 3
    // means "1" was still there.
    EXPECT_EQ(cache.texturesCreated(), 3u) << "the recent one stayed";
    get("2");
    EXPECT_EQ(cache.texturesCreated(), 4u) << "the old one was dropped";

    // What does not change the pixels does not make a new texture.
    r.text = "2";
    r.boxWidth = 500;                 // neither wrapping nor fitting: the box is irrelevant
    r.outlineColor = {1, 2, 3, 255};  // no outline
    cache.Get(r);
    EXPECT_EQ(cache.texturesCreated(), 4u);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

TEST(ShapeTextures, CoverageMatchesTheShapesArea) {
  struct Case {
    int width, height;
    float rx, ry;
  };
  const Case cases[] = {
      {40, 40, 20, 20}, {100, 60, 50, 30},  {120, 80, 16, 16},
      {50, 50, 0, 0},   {7, 7, 3.5f, 3.5f}, {90, 30, 40, 10},
  };
  constexpr double kPi = 3.14159265358979;
  for (const Case& c : cases) {
    std::vector<std::uint8_t> cov;
    ShapeTextures::Coverage(c.width, c.height, c.rx, c.ry, cov);
    ASSERT_EQ(cov.size(), static_cast<size_t>(c.width * c.height));
    double sum = 0;
    for (std::uint8_t v : cov) sum += v / 255.0;
    // Each rounded corner leaves out (1 - pi / 4) * rx * ry of its box, and there are four. For 40
    // x 40 with radius 20 this gives 1600 - 343 = 1257, the area of the circle; with radius 0 it
    // is the full rectangle.
    const double area = c.width * c.height - (4 - kPi) * c.rx * c.ry;
    // The floor of 1.5 matters for small shapes: the 7 x 7 circle has an area of about 38.5, where
    // one percent would allow only 0.4.
    EXPECT_NEAR(sum, area, std::max(1.5, area * 0.01)) << c.width << "x" << c.height;
    // Symmetric in both axes, full in the middle, edges partly covered.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // The mask is stored row by row with one byte per pixel and no padding.
        const auto at = [&](int i, int j) { return cov[static_cast<size_t>(j * c.width + i)]; };
        ASSERT_EQ(at(x, y), at(c.width - 1 - x, y));
        ASSERT_EQ(at(x, y), at(x, c.height - 1 - y));
      }
    EXPECT_EQ(cov[static_cast<size_t>((c.height / 2) * c.width + c.width / 2)], 255);
  }
  std::vector<std::uint8_t> none;
  // A shape with no width must give an empty mask.
  ShapeTextures::Coverage(0, 10, 0, 0, none);
  EXPECT_TRUE(none.empty());
}

TEST(FontLibrary, EveryFaceHasAnInstalledFont) {
  FontLibrary fonts;
  struct Case {
    FontFace face;
    const char* family;
  };
  // The family names appear only in failure messages; the test does not compare them with the font
  // found. It needs fonts for all five faces on the machine.
  const Case cases[] = {
      {FontFace::Latin, "Noto Sans"},
      {FontFace::Japanese, "Noto Sans CJK JP"},
      {FontFace::Korean, "Noto Sans CJK KR"},
      {FontFace::SimplifiedChinese, "Noto Sans CJK SC"},
      {FontFace::TraditionalChinese, "Noto Sans CJK TC"},
  };
  std::vector<std::pair<std::string, int>> files;
  for (const Case& c : cases) {
    for (bool bold : {false, true}) {
      const auto& file = fonts.Resolve(c.face, bold);
      ASSERT_TRUE(file.has_value()) << c.family;
      EXPECT_TRUE(std::filesystem::exists(file->path)) << file->path;
      EXPECT_NE(fonts.Get(c.face, bold, 24), nullptr) << c.family;
      // Only the regular faces are kept, one per case and in the same order, so index 0 is the
      // Latin one.
      if (!bold) files.emplace_back(file->path, file->index);
    }
  }
  // The four CJK faces are different faces (different .ttc indexes or files).
  for (size_t i = 1; i < files.size(); ++i)
    for (size_t j = i + 1; j < files.size(); ++j) EXPECT_NE(files[i], files[j]) << i << " " << j;
}

}  // namespace
