// What the renderer's textures cost: the text and shape caches keep to a byte
// budget without dropping what the frame being drawn uses, an animated label
// makes a handful of textures and is drawn at its own size once it stops, and
// a rounded rectangle that changes size makes no new mask.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>

#include "SoftwareTarget.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ShapeTextures.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using render_test::Ink;
using render_test::SoftwareTarget;

// A 64 x 64 software renderer for testing a cache without a scene. Members are initialised in the
// order they are declared, so the surface exists before the renderer that draws into it. The
// destructor goes the other way round, renderer first.
struct SmallTarget {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ~SmallTarget() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
};

TEST(TextCache, KeepsToItsByteBudgetButNeverDropsWhatTheFrameUses) {
  // Locals are destroyed in reverse order, so the renderer and the fonts outlive both caches that
  // were given them.
  SmallTarget target;
  FontLibrary fonts;
  TextCache::Request r;
  r.pixelSize = 24;
  std::size_t one = 0;  // bytes of the texture of "0"
  {
    // A short-lived cache measures one digit, so the budget below needs no number that depends on
    // the font. The sums further down also need the digits 0 to 3 to make textures of equal size.
    TextCache measure(target.sdl, fonts);
    r.text = "0";
    ASSERT_NE(measure.Get(r), nullptr);
    one = measure.bytes();
  }
  TextCache cache(target.sdl, fonts, one);  // room for one
  const auto get = [&](const char* s) {
    r.text = s;
    return cache.Get(r);
  };
  cache.BeginFrame();
  // Three texts against room for one: the frame goes over its budget threefold, and the first
  // pointer is read again after the later requests.
  const TextCache::Rendered* first = get("1");
  const TextCache::Rendered* second = get("2");
  const TextCache::Rendered* third = get("3");
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(cache.size(), 3u) << "a frame with more text than the budget keeps all of it";
  EXPECT_EQ(cache.bytes(), 3 * one);
  EXPECT_EQ(first->width, third->width) << "what the frame got is still there";
  get("1");
  EXPECT_EQ(cache.texturesCreated(), 3u) << "and is not rendered again in that frame";

  // None of 1, 2 and 3 is asked for in this frame, so the request for 0 may push them out. Had
  // they stayed, the cache would hold 4 * one.
  cache.BeginFrame();
  ASSERT_NE(get("0"), nullptr);
  EXPECT_EQ(cache.size(), 1u) << "the next frame drops what it does not use";
  EXPECT_EQ(cache.bytes(), one);
  EXPECT_LE(cache.bytes(), cache.budget());
}

TEST(ShapeTextures, KeepToTheirByteBudgetButNeverDropWhatTheFrameUses) {
  SmallTarget target;
  constexpr int kSide = 40;
  // Four bytes a pixel: 40 * 40 * 4 = 6400 bytes, which makes the budget 12800.
  constexpr std::size_t kOne = kSide * kSide * 4;
  ShapeTextures masks(target.sdl, 2 * kOne);
  masks.BeginFrame();
  // Widths 40 to 43 are four different masks. Together they take (40 + 41 + 42 + 43) * 40 * 4 =
  // 26560 bytes, more than twice the budget.
  for (int i = 0; i < 4; ++i) ASSERT_NE(masks.Ellipse(kSide + i, kSide, {}), nullptr);
  EXPECT_EQ(masks.size(), 4u) << "all four are used in this frame";
  EXPECT_NE(masks.Ellipse(kSide, kSide, {}), nullptr);
  EXPECT_EQ(masks.texturesCreated(), 4u) << "a mask of this frame is found again";

  masks.BeginFrame();
  // No earlier mask was 41 high, so this one has to be made, and room has to be found for it.
  ASSERT_NE(masks.Ellipse(kSide, kSide + 1, {}), nullptr);
  EXPECT_LE(masks.bytes(), 2 * kOne) << "back within the budget";
  // The new mask alone, 6560 bytes. Even the smallest old one, 6400 bytes, would bring the sum to
  // 12960, over the budget of 12800.
  EXPECT_EQ(masks.bytes(), std::size_t{kSide} * (kSide + 1) * 4);
}

TEST(RendererText, StepSizesLieJustAboveTheExactSize) {
  std::set<int> steps;
  for (int size = 1; size <= 512; ++size) {
    const int step = Renderer::AnimatedTextSize(size);
    ASSERT_GE(step, size) << "drawn scaled down, never up";
    if (size <= 16) {
      EXPECT_EQ(step, size) << "small sizes are their own";
    } else {
      // Six steps an octave lie a factor of about 1.122 apart. 1.13 leaves a little slack and the
      // + 1 takes up rounding to whole pixels: size 100 may be drawn from 114 at most.
      EXPECT_LE(step, size * 1.13 + 1) << size << ": at most one step above, never blurred much";
    }
    EXPECT_EQ(Renderer::AnimatedTextSize(step), step) << "a step is its own step";
    steps.insert(step);
  }
  // From 16 to 512 are five octaves, so 30 steps; 36 leaves room for one octave more.
  EXPECT_LE(steps.size(), 16u + 36u) << "16 small sizes, then six steps an octave";
}

TEST(RendererText, AnAnimatedLabelMakesAFewTexturesAndIsDrawnAtItsOwnSizeOnceStill) {
  Text::defaultLanguage = "en";
  SoftwareTarget target(540, 960);  // canvas scale 0.5
  Text* label = target.Add(nullptr, {0, 0}, {900, 300})->AddComponent<Text>("Combo 12", 80);
  target.Draw();
  // Counted after a first draw, so the texture of the label at rest is not charged to the
  // animation.
  const std::size_t before = target.renderer->textTexturesCreated();
  std::set<long> sizes;
  int halfway = 0;
  for (int i = 0; i < 90; ++i) {
    const float scale = 0.4f + i / 60.0f;  // 16 to 76 pixels
    label->transform()->SetLocalScale(scale);
    // The sizes that one texture per size would need. The size grows by two thirds of a pixel a
    // round, so each whole size from 16 to 75 turns up, 60 in all.
    sizes.insert(std::lround(80 * 0.5 * scale));
    ASSERT_TRUE(target.renderer->Changed(target.scene));
    target.Draw();
    // Round 45 has scale 0.4 + 45 / 60 = 1.15, a text of 46 pixels.
    if (i == 45) halfway = target.Whole(SoftwareTarget::Dark).height();
  }
  const std::size_t made = target.renderer->textTexturesCreated() - before;
  EXPECT_LT(made, 20u) << "steps, not one texture per size";
  EXPECT_LT(made * 3, sizes.size()) << sizes.size() << " sizes on screen";
  EXPECT_LE(target.renderer->textTextureBytes(), TextCache::cDefaultBudgetBytes);

  // Halfway the label stands as tall as the same label drawn at its own size.
  {
    SoftwareTarget exact(540, 960);
    exact.Add(nullptr, {0, 0}, {900, 300})
        ->AddComponent<Text>("Combo 12", 80)
        ->transform()
        ->SetLocalScale(0.4f + 45 / 60.0f);
    exact.Draw();
    EXPECT_NEAR(halfway, exact.Whole(SoftwareTarget::Dark).height(), 2);
  }

  // Still again: the next still frame draws it at its own size, once.
  EXPECT_TRUE(target.renderer->Changed(target.scene)) << "the step-size label is drawn again";
  // The scale is that of the last round, so this is the first still frame. After it Changed has to
  // answer false, or a still scene would go on being redrawn.
  target.Draw();
  EXPECT_FALSE(target.renderer->Changed(target.scene));
  // The scale is read from the animated label, not worked out again, so both labels have exactly
  // the same float and the pictures can be compared pixel by pixel.
  SoftwareTarget fresh(540, 960);
  fresh.Add(nullptr, {0, 0}, {900, 300})
      ->AddComponent<Text>("Combo 12", 80)
      ->transform()
      ->SetLocalScale(label->transform()->localScale().x);
  fresh.Draw();
  int differing = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      const Color32 a = target.At(x, y), b = fresh.At(x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_EQ(differing, 0) << "as sharp as a label that never moved";
}

// The combo label fades its fill and outline together; the outline shows
// through the fading fill, so the two opacities stay in the texture, in steps.
TEST(RendererText, AFadingOutlinedLabelMakesAtMostSixteenTextures) {
  // A static that outlives each test, so it is set here and does not depend on which tests ran
  // before.
  Text::defaultLanguage = "en";
  for (const bool baked : {false, true}) {
    SoftwareTarget target(540, 960);
    target.renderer->bakeColors = baked;
    Text* label = target.Add(nullptr, {0, 0}, {900, 300})->AddComponent<Text>("2 Combo!", 80);
    label->outlineWidth = 6;
    target.Draw();
    const std::size_t before = target.renderer->textTexturesCreated();
    for (int i = 1; i <= 90; ++i) {
      // The opacity takes 90 different values, from 89/90 down to 0, and the outline follows at
      // 0.8 of it. A texture for each would make about 90.
      label->color.a = 1 - i / 90.0f;
      label->outlineColor.a = 0.8f * label->color.a;
      target.Draw();
    }
    EXPECT_LE(target.renderer->textTexturesCreated() - before, 16u) << "baked " << baked;
    // The lower bound shows that the opacity really goes into the texture: fading a finished
    // texture while drawing it would need no new ones.
    EXPECT_GE(target.renderer->textTexturesCreated() - before, 8u)
        << "baked " << baked << ": the opacities are in the texture";
  }
}

TEST(RendererShapes, ALargeRoundedRectangleChangingSizeMakesNoNewMask) {
  struct Case {
    const char* name;
    Color color;
  };
  const Case cases[] = {{"opaque", Color(0.2f, 0.5f, 0.9f)},
                        {"translucent", Color(0.1f, 0.8f, 0.6f, 0.25f)}};
  for (const Case& c : cases) {
    SoftwareTarget target(540, 960);
    Image* glow = target.AddImage({0, 0}, {512, 512}, c.color);
    glow->shape = Image::Shape::Rounded;
    glow->cornerRadius = 64;
    target.Draw();
    const std::size_t before = target.renderer->shapeTexturesCreated();
    for (int i = 1; i <= 30; ++i) {
      // The side grows from 518 to 692 units, 259 to 346 pixels at this canvas scale, while the
      // corner radius stays at 64.
      glow->GetComponent<RectTransform>()->sizeDelta = {512.0f + 6 * i, 512.0f + 6 * i};
      target.Draw();
    }
    EXPECT_EQ(target.renderer->shapeTexturesCreated(), before) << c.name;
    // A mask of the whole 256 x 256 pixel rectangle would take 262144 bytes, four times this
    // limit.
    EXPECT_LT(target.renderer->shapeTextureBytes(), 64u * 1024) << c.name << ": one corner mask";
  }
}

}  // namespace
