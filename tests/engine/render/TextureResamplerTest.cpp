/*
 * Checks how a picture is resampled into a four-cornered shape on the screen: copied, turned,
 * scaled, tinted, clipped and smoothed at its edges. The corners are given in the order in which
 * the picture's top left, top right, bottom right and bottom left land. A call returns the box of
 * pixels it filled, and the output vector holds that box row by row, so a screen pixel is found by
 * its offset from the box's corner. One vector serves several calls, so each result has to be read
 * before the next call.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/render/TextureResampler.h"

namespace {

using engine::TextureResampler;
using engine::Vec2;

// A 4 x 2 picture: each texel a different opaque colour.
class Picture {
 public:
  Picture() : surface_(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888)) {
    // Red tells the column (10, 50, 90, 130) and green the row (20, 120), so a pixel's colour
    // shows which texel it came from. Texel (1, 1) is 0xFF32784D.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        Set(x, y, 0xFF000000u | (40u * x + 10) << 16 | (100u * y + 20) << 8 | 77u);
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  void Set(int x, int y, std::uint32_t argb) {
    // Rows lie pitch bytes apart, which can be more than width * 4, so the row is found in bytes
    // and only then indexed in pixels.
    static_cast<std::uint32_t*>(static_cast<void*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                   y * surface_->pitch))[x] = argb;
  }
  std::uint32_t At(int x, int y) const {
    return static_cast<const std::uint32_t*>(static_cast<const void*>(
        static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch))[x];
  }
  const SDL_Surface* get() const { return surface_; }

 private:
  SDL_Surface* surface_;
};

const SDL_Rect kScreen{0, 0, 100, 100};
const SDL_Color kWhite{255, 255, 255, 255};

TEST(TextureResampler, UprightOneToOneCopiesThePicture) {
  Picture pic;
  std::vector<std::uint32_t> out;
  // The quad lies on whole pixels and is exactly as large as the picture, so pixel centres meet
  // texel centres and nothing is blended: the copy has to be exact.
  const Vec2 at[4] = {{10, 20}, {14, 20}, {14, 22}, {10, 22}};
  const SDL_Rect box = TextureResampler::Resample(pic.get(), at, kScreen, kWhite, out);
  ASSERT_EQ(box.x, 10);
  ASSERT_EQ(box.y, 20);
  ASSERT_EQ(box.w, 4);
  ASSERT_EQ(box.h, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(out[static_cast<size_t>(y * 4 + x)], pic.At(x, y)) << x << "," << y;
}

TEST(TextureResampler, TurnsScalesTintsAndClips) {
  Picture pic;
  std::vector<std::uint32_t> out;
  struct Case {
    const char* name;
    Vec2 corners[4];
    SDL_Rect bounds;
    SDL_Color tint;
    SDL_Rect box;        // expected
    int probeX, probeY;  // an output pixel inside the box ...
    int texelX, texelY;  // ... that shows this texel
  };
  // In the quarter turn the picture's top left lands at (12, 10) and its top right at (12, 14).
  // Texel (0, 0) therefore shows in the box's top right pixel, (11, 10), and texel (3, 1) in its
  // bottom left, (10, 13). The clipped case loses its first two columns, so its first pixel shows
  // texel (2, 0).
  const Case cases[] = {
      // A quarter turn clockwise: the picture's top row becomes the right column.
      {"quarter turn",
       {{12, 10}, {12, 14}, {10, 14}, {10, 10}},
       kScreen,
       kWhite,
       {10, 10, 2, 4},
       11,
       10,
       0,
       0},
      {"quarter turn, far end",
       {{12, 10}, {12, 14}, {10, 14}, {10, 10}},
       kScreen,
       kWhite,
       {10, 10, 2, 4},
       10,
       13,
       3,
       1},
      {"half turn",
       {{14, 12}, {10, 12}, {10, 10}, {14, 10}},
       kScreen,
       kWhite,
       {10, 10, 4, 2},
       13,
       11,
       0,
       0},
      {"clipped",
       {{10, 20}, {14, 20}, {14, 22}, {10, 22}},
       {12, 0, 50, 50},
       kWhite,
       {12, 20, 2, 2},
       12,
       20,
       2,
       0},
  };
  for (const Case& c : cases) {
    const SDL_Rect box = TextureResampler::Resample(pic.get(), c.corners, c.bounds, c.tint, out);
    EXPECT_EQ(box.x, c.box.x) << c.name;
    EXPECT_EQ(box.y, c.box.y) << c.name;
    EXPECT_EQ(box.w, c.box.w) << c.name;
    EXPECT_EQ(box.h, c.box.h) << c.name;
    // From screen to box coordinates: the far end of the quarter turn is (13 - 10) * 2 + (10 - 10)
    // = 6.
    const size_t i = static_cast<size_t>((c.probeY - box.y) * box.w + (c.probeX - box.x));
    ASSERT_LT(i, out.size()) << c.name;
    EXPECT_EQ(out[i], pic.At(c.texelX, c.texelY)) << c.name;
  }

  // Twice the size: texel colours at the texel centres, blends between them.
  const Vec2 twice[4] = {{0, 0}, {8, 0}, {8, 4}, {0, 4}};
  SDL_Rect box = TextureResampler::Resample(pic.get(), twice, kScreen, kWhite, out);
  ASSERT_EQ(box.w, 8);
  const auto red = [](std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); };
  // The centre of pixel 2 is at 2.5 / 2 = 1.25 texels, between the texel centres 0.5 and 1.5 and
  // three times nearer the second. The + 2 rounds to nearest: (3 * 50 + 10 + 2) / 4 = 40.
  EXPECT_EQ(red(out[2]), (3 * red(pic.At(1, 0)) + red(pic.At(0, 0)) + 2) / 4)
      << "three quarters texel 1";
  EXPECT_EQ(out[0], pic.At(0, 0)) << "clamped at the border, and an upright edge stays hard";

  // A tint multiplies colour and opacity.
  const Vec2 same[4] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  box = TextureResampler::Resample(pic.get(), same, kScreen, SDL_Color{255, 128, 255, 128}, out);
  // With four pixels to a row, index 5 is texel (1, 1). Its green of 120 becomes 120 * 128 / 255,
  // about 60, with one allowed for rounding.
  EXPECT_EQ(out[5] >> 24, 128u);
  EXPECT_NEAR(static_cast<int>((out[5] >> 8) & 0xFF), ((pic.At(1, 1) >> 8) & 0xFF) * 128 / 255, 1);

  // Turned by 45 degrees, the quad's own edges are anti-aliased.
  const float c = std::sqrt(0.5f);
  // The picture at four times its size, 16 x 8 pixels, turned about (50, 40). c is both sine and
  // cosine of 45 degrees, so the long side runs along (c, c) and the short one along (-c, c).
  const Vec2 turned[4] = {{50, 40},
                          {50 + 4 * 4 * c, 40 + 4 * 4 * c},
                          {50 + 4 * 4 * c - 2 * 4 * c, 40 + 4 * 4 * c + 2 * 4 * c},
                          {50 - 2 * 4 * c, 40 + 2 * 4 * c}};
  box = TextureResampler::Resample(pic.get(), turned, kScreen, kWhite, out);
  // Picture and tint are opaque, so an alpha between 0 and 255 can come only from a pixel that the
  // quad covers in part.
  int partial = 0, full = 0;
  for (std::uint32_t p : out) {
    partial += (p >> 24) > 0 && (p >> 24) < 255;
    full += (p >> 24) == 255;
  }
  EXPECT_GT(partial, 20) << "along a perimeter of about 48 pixels";
  EXPECT_GT(full, 60) << "of an area of 128 pixels";

  // Nothing in bounds, or a flat quad: nothing drawn.
  const Vec2 away[4] = {{200, 200}, {204, 200}, {204, 202}, {200, 202}};
  EXPECT_EQ(TextureResampler::Resample(pic.get(), away, kScreen, kWhite, out).w, 0);
  // The lower corners repeat the upper ones, so the quad has a width but no area, and no pixel can
  // be mapped back to a texel.
  const Vec2 flat[4] = {{0, 0}, {4, 0}, {4, 0}, {0, 0}};
  EXPECT_EQ(TextureResampler::Resample(pic.get(), flat, kScreen, kWhite, out).w, 0);
}

// Upright quads take a quicker road; it must sample as the general one does,
// seen here through the same quads turned by a hair.
TEST(TextureResampler, UprightQuadsSampleAsTurnedOnesDo) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 23, 11, 32, SDL_PIXELFORMAT_ARGB8888);
  // Opacity varies too, so blending between unlike alphas is compared as well. The factors keep
  // each colour within its byte: at most 22 * 11 = 242 red, 10 * 23 = 230 green and 22 * 10 = 220
  // blue.
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      static_cast<std::uint32_t*>(
          static_cast<void*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch))[x] =
          ((x * 37 + y * 11) % 256u) << 24 | (x * 11u) << 16 | (y * 23u) << 8 | ((x * y) & 0xFFu);
  struct Case {
    const char* name;
    float x, y, w, h;
  };
  const Case cases[] = {{"scaled down", 10.3f, 7.6f, 19.4f, 9.1f},
                        {"scaled up", 3.5f, 2.25f, 51.0f, 30.7f},
                        {"narrower only", 40, 40, 20, 11}};
  for (const Case& c : cases) {
    const Vec2 upright[4] = {
        {c.x, c.y}, {c.x + c.w, c.y}, {c.x + c.w, c.y + c.h}, {c.x, c.y + c.h}};
    // Across the widest quad, 51 pixels, this moves a corner by about 0.0005 pixels: too little to
    // show in a colour, but enough that the sides are no longer exactly upright.
    const float t = 1e-5f;  // radians
    Vec2 turned[4];
    for (int i = 0; i < 4; ++i) {
      const Vec2 d = upright[i] - upright[0];
      turned[i] = upright[0] + Vec2{d.x * std::cos(t) - d.y * std::sin(t),
                                    d.x * std::sin(t) + d.y * std::cos(t)};
    }
    std::vector<std::uint32_t> fast, general;
    const SDL_Rect a =
        TextureResampler::Resample(s, upright, kScreen, SDL_Color{255, 200, 120, 230}, fast);
    const SDL_Rect b =
        TextureResampler::Resample(s, turned, kScreen, SDL_Color{255, 200, 120, 230}, general);
    // The turned quad's box may take in one more column or row (of nothing).
    ASSERT_LE(std::abs(a.x - b.x) + std::abs(a.y - b.y), 2) << c.name;
    // Without this, an empty box would skip the loops below and pass with worst still at 0.
    ASSERT_GT(a.w * a.h, 0) << c.name;
    int worst = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
      for (int x = a.x; x < a.x + a.w; ++x) {
        const std::uint32_t p = fast[static_cast<std::size_t>((y - a.y) * a.w + (x - a.x))];
        // The two boxes may differ, so each result is indexed from its own corner, and a pixel
        // outside the turned quad's box counts as fully transparent.
        const bool inB = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
        const std::uint32_t q =
            inB ? general[static_cast<std::size_t>((y - b.y) * b.w + (x - b.x))] : 0;
        // Alpha and the three colours are compared byte by byte, and the largest difference of the
        // whole case is kept.
        for (int shift = 0; shift < 32; shift += 8)
          worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                           static_cast<int>((q >> shift) & 0xFF)));
      }
    EXPECT_LE(worst, 2) << c.name;
  }
  SDL_FreeSurface(s);
}

TEST(TextureResampler, TransparentTexelsLendNoColour) {
  // Opaque white beside transparent black: the blend keeps white, only fades.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  px[0] = 0xFFFFFFFFu;
  px[1] = 0x00000000u;
  std::vector<std::uint32_t> out;
  // Four pixels to a texel, with the texel centres at x = 2 and x = 6. Pixel 3 is still 0.625
  // white, an alpha of about 159, and pixel 5 only 0.125, about 32.
  const Vec2 wide[4] = {{0, 0}, {8, 0}, {8, 1}, {0, 1}};
  const SDL_Rect box = TextureResampler::Resample(s, wide, kScreen, kWhite, out);
  ASSERT_EQ(box.w, 8);
  for (int x = 0; x < 8; ++x) {
    // Only pixels with some opacity have a colour to check. Blending the channels without regard
    // to alpha would turn the ones in between grey.
    if (out[static_cast<size_t>(x)] >> 24) {
      EXPECT_EQ(out[static_cast<size_t>(x)] & 0xFFFFFFu, 0xFFFFFFu) << x;
    }
  }
  EXPECT_GT(out[3] >> 24, out[5] >> 24) << "fading towards the transparent texel";
  SDL_FreeSurface(s);
}

}  // namespace
