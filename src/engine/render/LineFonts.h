// The fonts one line of text is drawn with: the text's own face, and for the
// characters it lacks that the colour emoji face has (with the joiners and
// modifiers that follow them), that face, scaled to the line's height and
// drawn in its own colours. Measures and draws a line in runs of either.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class LineFonts {
 public:
  // `emoji` may be null: every character then comes from `text`.
  LineFonts(TTF_Font* text, TTF_Font* emoji);

  // Whether some character of `s` comes from the emoji face.
  bool UsesEmoji(std::string_view s);
  // Width of `s` in pixels.
  int Measure(std::string_view s);
  // Draws `s` with its top-left at (x, y) of `target` (32-bit ARGB): the text's runs in
  // `fill`, over their outline from `outline_font` in `edge` (when given) reaching `outline`
  // pixels out; the emoji in their own colours.
  void Draw(SDL_Surface* target, std::string_view s, int x, int y, SDL_Color fill,
            TTF_Font* outline_font, SDL_Color edge, int outline);

  // Draws src over dst at (dx, dy); both 32-bit ARGB with straight alpha.
  static void CompositeOver(SDL_Surface* dst, const SDL_Surface* src, int dx, int dy);

 private:
  struct Run {
    std::size_t begin, end;  // bytes of the line
    bool emoji;
  };
  const std::vector<Run>& runs_(std::string_view s);
  const char* terminated_(std::string_view s);

  TTF_Font* text_;
  TTF_Font* emoji_;
  float scale_ = 1;  // emoji pixels to line pixels
  std::vector<Run> runs_buffer_;
  std::string scratch_;  // NUL-terminated copies for SDL_ttf
};

}  // namespace engine
