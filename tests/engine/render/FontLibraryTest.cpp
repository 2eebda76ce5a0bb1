/*
 * Checks that a font reused at many sizes cannot be told from one opened just for that size. The
 * shared font and a fresh one are compared by their metrics and then by the pixels they render,
 * over sizes that go up, down and repeat. A second test holds two fonts of one face at once and
 * checks that sizing one leaves the other alone.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/render/FontLibrary.h"

namespace {

using namespace engine;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // ARGB, row by row
  bool operator==(const Picture&) const = default;
};

Picture render(TTF_Font* font, const char* text) {
  Picture p;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255});
  // A text that cannot be rendered gives the empty 0 by 0 picture.
  if (!s) return p;
  p.width = s->w;
  p.height = s->h;
  p.pixels.resize(static_cast<std::size_t>(s->w) * s->h);
  // Rows are copied one at a time because the surface's pitch may exceed four bytes times its
  // width, and padding must not enter the comparison.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&p.pixels[static_cast<std::size_t>(y) * s->w],
                static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, s->w * 4u);
  SDL_FreeSurface(s);
  return p;
}

// The same face opened afresh at `size`, set up as the library sets up its fonts.
TTF_Font* openAfresh(const FontLibrary::FaceFile& file, int size, int outline) {
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
  if (!font) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (file.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontOutline(font, outline);
  return font;
}

TEST(FontLibrary, AResizedFontDrawsWhatAFontOpenedAtThatSizeDraws) {
  FontLibrary fonts;
  struct Case {
    FontFace face;
    bool bold;
    int outline;
    const char* text;
  };
  const Case cases[] = {
      {FontFace::Latin, true, 0, "LEVEL 0123456789"},
      {FontFace::Latin, false, 3, "Score: 1,234 fi"},
      {FontFace::Japanese, false, 0, "日本語のテキスト"},
  };
  const int sizes[] = {32, 61, 13, 97, 32, 13};  // back and forth, sizes seen before
  for (const Case& c : cases) {
    const auto& file = fonts.Resolve(c.face, c.bold);
    ASSERT_TRUE(file.has_value());
    for (const int size : sizes) {
      TTF_Font* shared = fonts.Get(c.face, c.bold, size, c.outline);
      ASSERT_NE(shared, nullptr) << c.text;
      TTF_Font* fresh = openAfresh(*file, size, c.outline);
      ASSERT_NE(fresh, nullptr) << file->path;
      EXPECT_EQ(TTF_FontHeight(shared), TTF_FontHeight(fresh)) << c.text << " at " << size;
      EXPECT_EQ(TTF_FontAscent(shared), TTF_FontAscent(fresh)) << c.text << " at " << size;
      EXPECT_EQ(TTF_FontLineSkip(shared), TTF_FontLineSkip(fresh)) << c.text << " at " << size;
      EXPECT_TRUE(render(shared, c.text) == render(fresh, c.text)) << c.text << " at " << size;
      TTF_CloseFont(fresh);
    }
  }
  // Six sizes for each of three cases make 18 calls to Get, yet only three fonts are open: a new
  // size is set on the open font and does not add another.
  EXPECT_EQ(fonts.openFonts(), std::size(cases)) << "one font per face, weight and outline";
}

// A text's fill and its outline are drawn with two fonts held at once.
TEST(FontLibrary, AFontKeepsItsSizeWhileItsOutlinedTwinIsResized) {
  FontLibrary fonts;
  TTF_Font* fill = fonts.Get(FontFace::Latin, true, 20);
  ASSERT_NE(fill, nullptr);
  const int height = TTF_FontHeight(fill);
  TTF_Font* edge = fonts.Get(FontFace::Latin, true, 60, 2);
  ASSERT_NE(edge, nullptr);
  EXPECT_NE(edge, fill);
  EXPECT_EQ(TTF_FontHeight(fill), height);
  // Size 60 against 20 makes the outlined font about three times as tall; asking for twice leaves
  // room for rounding.
  EXPECT_GT(TTF_FontHeight(edge), 2 * height);
  EXPECT_EQ(TTF_GetFontOutline(fill), 0);
  EXPECT_EQ(TTF_GetFontOutline(edge), 2);
}

}  // namespace
