/*
 * Splits a line of UTF-8 text into runs that each use one font, then measures or draws those runs
 * from left to right. Both paths take their runs from runs_ and hand each piece to SDL_ttf through
 * terminated_. These two helpers reuse member buffers, so one instance cannot serve two threads at
 * once. Drawing renders the runs to temporary surfaces and blends them into the target with
 * CompositeOver.
 */
#include "engine/render/LineFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/FontChoice.h"
#include "engine/text/Utf8.h"

namespace engine {

// With a text height of 20 and an emoji height of 100, scale_ becomes 0.2. It stays 1 if a face is
// missing or the emoji height is zero, which would otherwise be a divisor.
LineFonts::LineFonts(TTF_Font* text, TTF_Font* emoji) : text_(text), emoji_(emoji) {
  // The emoji face comes at its one bitmap size; its glyphs are drawn as tall as the line.
  if (text_ && emoji_ && TTF_FontHeight(emoji_) > 0)
    scale_ = static_cast<float>(TTF_FontHeight(text_)) / static_cast<float>(TTF_FontHeight(emoji_));
}

// The pointer leads into scratch_ and holds only until the next call overwrites it.
const char* LineFonts::terminated_(std::string_view s) {
  scratch_.assign(s);
  return scratch_.c_str();
}

// Runs are contiguous, cover the whole string and alternate between the fonts. Two ASCII letters
// and a four-byte emoji give {0, 2, false} and {2, 6, true}. The result refers to runs_buffer_,
// which the next call clears.
const std::vector<LineFonts::Run>& LineFonts::runs_(std::string_view s) {
  runs_buffer_.clear();
  bool inEmoji = false;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t at = pos;
    const auto byte = static_cast<unsigned char>(s[pos]);
    const char32_t c = byte < 0x80 ? (++pos, char32_t{byte}) : Utf8::Next(s, pos);
    bool emoji = false;
    // ASCII skips the glyph lookups, so digits and punctuation stay in the text face even if the
    // emoji face has them too.
    if (emoji_ && byte >= 0x80) {
      // A joiner stays with the emoji before it even when the text face has a glyph for it, as the
      // sequence would otherwise be split over two runs.
      if (inEmoji && FontChoice::IsEmojiJoiner(c))
        emoji = true;
      else
        emoji = !TTF_GlyphIsProvided32(text_, static_cast<Uint32>(c)) &&
                TTF_GlyphIsProvided32(emoji_, static_cast<Uint32>(c));
    }
    inEmoji = emoji;
    if (!runs_buffer_.empty() && runs_buffer_.back().emoji == emoji)
      runs_buffer_.back().end = pos;
    else
      runs_buffer_.push_back({at, pos, emoji});
  }
  return runs_buffer_;
}

bool LineFonts::UsesEmoji(std::string_view s) {
  if (!emoji_) return false;
  const auto& runs = runs_(s);
  return std::any_of(runs.begin(), runs.end(), [](const Run& r) { return r.emoji; });
}

int LineFonts::Measure(std::string_view s) {
  if (!text_) return 0;
  if (!emoji_) {
    int w = 0, h = 0;
    TTF_SizeUTF8(text_, terminated_(s), &w, &h);
    return w;
  }
  int total = 0;
  // Copied: terminated_ is used while the runs are walked.
  const std::vector<Run> runs = runs_(s);
  for (const Run& run : runs) {
    int w = 0, h = 0;
    TTF_SizeUTF8(run.emoji ? emoji_ : text_, terminated_(s.substr(run.begin, run.end - run.begin)),
                 &w, &h);
    // Rounded per run, as Draw advances in whole pixels: a width of 136 at scale 0.2 adds 27.
    total += run.emoji ? static_cast<int>(std::lround(w * scale_)) : w;
  }
  return total;
}

void LineFonts::Draw(SDL_Surface* target, std::string_view s, int x, int y, SDL_Color fill,
                     TTF_Font* outline_font, SDL_Color edge, int outline) {
  if (!text_ || s.empty()) return;
  const std::vector<Run> runs = emoji_ ? runs_(s) : std::vector<Run>{{0, s.size(), false}};
  for (const Run& run : runs) {
    const char* piece = terminated_(s.substr(run.begin, run.end - run.begin));
    if (!run.emoji) {
      if (outline_font) {
        // The outlined glyphs reach further out on every side, so their surface starts that much
        // further up and left. It goes down first so that the fill covers its inner part.
        if (SDL_Surface* o = TTF_RenderUTF8_Blended(outline_font, piece, edge)) {
          CompositeOver(target, o, x - outline, y - outline);
          SDL_FreeSurface(o);
        }
      }
      if (SDL_Surface* t = TTF_RenderUTF8_Blended(text_, piece, fill)) {
        CompositeOver(target, t, x, y);
        SDL_FreeSurface(t);
      }
      // The advance comes from the text font alone, so an outline does not widen the line.
      int w = 0, h = 0;
      TTF_SizeUTF8(text_, piece, &w, &h);
      x += w;
      continue;
    }
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(emoji_, piece, SDL_Color{255, 255, 255, 255});
    if (!drawn) continue;
    // At least one pixel each way, so that a tiny scale still gives a valid surface to stretch
    // into.
    const int w = std::max(1, static_cast<int>(std::lround(drawn->w * scale_)));
    const int h = std::max(1, static_cast<int>(std::lround(drawn->h * scale_)));
    // The stretch needs both surfaces in one 32-bit format, and CompositeOver reads ARGB.
    SDL_Surface* source = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (source && scaled) {
      SDL_Rect to{0, 0, w, h};
      if (SDL_SoftStretchLinear(source, nullptr, scaled, &to) == 0)
        CompositeOver(target, scaled, x, y);
    }
    if (scaled) SDL_FreeSurface(scaled);
    if (source) SDL_FreeSurface(source);
    SDL_FreeSurface(drawn);
    x += w;
  }
}

void LineFonts::CompositeOver(SDL_Surface* dst, const SDL_Surface* src, int dx, int dy) {
  // Limits the loops to source pixels that land inside dst: with dx = -3 they start at column 3.
  // Without any overlap the end is not above the start and nothing is drawn.
  const int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
  const int x1 = std::min(src->w, dst->w - dx), y1 = std::min(src->h, dst->h - dy);
  for (int y = y0; y < y1; ++y) {
    const auto* s = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(src->pixels) + y * src->pitch);
    auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                               (y + dy) * dst->pitch);
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t sp = s[x];
      const std::uint32_t sa = sp >> 24;
      if (sa == 0) continue;
      std::uint32_t& dp = d[x + dx];
      const std::uint32_t da = dp >> 24;
      // An opaque source hides what is below, and a fully transparent destination has no colour to
      // contribute.
      if (sa == 255 || da == 0) {
        dp = sp;
        continue;
      }
      // out = src + dst × (1 − src alpha), un-premultiplied again.
      const std::uint32_t dw = da * (255 - sa);   // dst weight × 255
      // Cannot be zero, since sa is at least 1 here. White at alpha 128 over opaque black gives
      // 32640 + 32385 = 65025, and each channel becomes 255 · 32640 / 65025 = 128.
      const std::uint32_t oa255 = sa * 255 + dw;  // out alpha × 255
      const auto channel = [&](int shift) {
        const std::uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
        return ((sc * sa * 255 + dc * dw) / oa255) & 0xFF;
      };
      const std::uint32_t oa = (oa255 + 127) / 255;
      dp = (oa << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
  }
}

}  // namespace engine
