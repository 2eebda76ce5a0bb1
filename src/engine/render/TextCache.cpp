#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/LineFonts.h"
#include "engine/render/TexturePixels.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Shifting the running hash makes the order of the parts matter, so the same values in other
// fields usually hash differently.
std::size_t mix(std::size_t h, std::size_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

std::uint32_t packed(Color32 c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

}  // namespace

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  // The fields are packed side by side. An overlap from a large value would only cause more
  // collisions, since the map still compares whole keys.
  h = mix(h, static_cast<std::size_t>(k.face) | (k.bold << 4) | (k.wrap << 5) | (k.shrink << 6) |
                 (static_cast<std::size_t>(k.align) << 7));
  h = mix(h, static_cast<std::size_t>(k.pixelSize) | (static_cast<std::size_t>(k.outline) << 16));
  h = mix(h, static_cast<std::size_t>(k.boxWidth) | (static_cast<std::size_t>(k.boxHeight) << 24));
  h = mix(h, std::hash<float>{}(k.lineSpacing));
  h = mix(h, (static_cast<std::size_t>(packed(k.fill)) << 32) | packed(k.outlineColor));
  return h;
}

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t budget_bytes)
    : renderer_(renderer), fonts_(fonts), budget_(budget_bytes) {}

TextCache::~TextCache() {
  for (Node& node : lru_) destroy_(node.rendered);
}

void TextCache::destroy_(Rendered& rendered) {
  if (rendered.texture) {
    SDL_DestroyTexture(rendered.texture);
    bytes_ -= TexturePixels::BytesFor(rendered.width, rendered.height);
  }
  rendered.texture = nullptr;
}

// Drops least recently used textures while over the budget or the entry
// count, stopping at one the current frame uses (all after it are newer) and
// never dropping the one just made.
void TextCache::evict_() {
  while (lru_.size() > 1 && (bytes_ > budget_ || lru_.size() > cMaxEntries)) {
    Node& oldest = lru_.back();
    if (framed_ && oldest.frame == frame_) break;
    index_.erase(oldest.key);
    destroy_(oldest.rendered);
    lru_.pop_back();
  }
}

// Only what changes the pixels goes into the key: a box that neither wraps
// nor fits the text, or an outline colour with no outline, does not.
void TextCache::fillKey_(Key& key, const Request& r) const {
  key.text.assign(r.text);
  key.face = r.face;
  key.bold = r.bold;
  key.wrap = r.wrap;
  key.shrink = r.shrinkToFit;
  key.align = r.align;
  key.pixelSize = r.pixelSize;
  key.boxWidth = (r.wrap || r.shrinkToFit) ? r.boxWidth : 0;
  // Wrapping uses only the width, so wrapped text in boxes of 200 × 50 and 200 × 80 shares one
  // entry unless it shrinks to fit.
  key.boxHeight = r.shrinkToFit ? r.boxHeight : 0;
  key.outline = std::max(r.outline, 0);
  key.lineSpacing = r.lineSpacing;
  key.fill = r.fill;
  key.outlineColor = key.outline > 0 ? r.outlineColor : Color32{0, 0, 0, 0};
}

const TextCache::Rendered* TextCache::Get(const Request& request) {
  fillKey_(probe_, request);
  if (auto it = index_.find(probe_); it != index_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    it->second->frame = frame_;
    return it->second->failed ? nullptr : &it->second->rendered;
  }
  Rendered rendered;
  const bool ok = render_(request, rendered);
  if (rendered.texture) bytes_ += TexturePixels::BytesFor(rendered.width, rendered.height);
  lru_.push_front({probe_, std::move(rendered), !ok, frame_});
  index_[lru_.front().key] = lru_.begin();
  evict_();
  return ok ? &lru_.front().rendered : nullptr;
}

namespace {

// The last line takes the full font height and the others one skip each: height 20, skip 24 and
// three lines give 20 + 2 × 24 = 68. No lines count as one.
int blockHeight(TTF_Font* font, std::size_t lines, float spacing) {
  const int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * spacing)));
  return TTF_FontHeight(font) + static_cast<int>(lines > 0 ? lines - 1 : 0) * skip;
}

// Lines of this font that a box `height` pixels tall holds; at least one.
std::size_t linesThatFit(TTF_Font* font, int height, float spacing) {
  const int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * spacing)));
  if (height <= TTF_FontHeight(font)) return 1;
  return static_cast<std::size_t>((height - TTF_FontHeight(font)) / skip) + 1;
}

// The language whose line breaking rules a face's texts follow.
std::string_view languageOf(FontFace face) {
  switch (face) {
    case FontFace::Japanese:
      return "ja";
    case FontFace::Korean:
      return "ko";
    case FontFace::SimplifiedChinese:
    case FontFace::TraditionalChinese:
      return "zh";
    case FontFace::Latin:
    case FontFace::Emoji:
      break;
  }
  return "en";
}

constexpr std::string_view cEllipsis = "\u2026";

// The outline shrinks with the text but never vanishes: an outline of 4 at size 40 becomes 2 at
// size 20, and at least 1 at any size.
int scaledOutline(const TextCache::Request& r, int size) {
  if (r.outline <= 0) return 0;
  return std::max(
      1, static_cast<int>(std::lround(r.outline * static_cast<double>(size) / r.pixelSize)));
}

}  // namespace

// The largest pixel size at which the text fits its box: every line within
// the width, and a text of several lines within the height. A text that fits
// at its own size keeps it; one that fits at none takes the smallest.
int TextCache::fitSize_(const Request& r) {
  if (!r.shrinkToFit || r.boxWidth <= 0 || r.text.empty()) return r.pixelSize;
  const bool pictographs = FontChoice::MayHoldPictographs(r.text);
  const auto fits = [&](TTF_Font* font, int size) {
    if (!font) return true;
    const int o = scaledOutline(r, size);
    LineFonts line(font, pictographs ? fonts_.Get(FontFace::Emoji, false, size) : nullptr);
    const TextLayout::Measure measure = [&](std::string_view s) { return line.Measure(s); };
    TextLayout::Options options;
    options.language = languageOf(r.face);
    // More lines than the box holds need not be laid out to know they do not fit.
    options.maxLines = linesThatFit(font, r.boxHeight - 2 * o, r.lineSpacing) + 1;
    const auto lines = TextLayout::Break(r.text, r.wrap ? r.boxWidth - 2 * o : 0, measure, options);
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.width);
    if (widest + 2 * o > r.boxWidth) return false;
    return lines.size() == 1 ||
           blockHeight(font, lines.size(), r.lineSpacing) + 2 * o <= r.boxHeight;
  };
  if (fits(fonts_.Get(r.face, r.bold, r.pixelSize), r.pixelSize)) return r.pixelSize;
  int lo = std::clamp(r.pixelSize * 3 / 10, 4, r.pixelSize);  // smallest size we go to
  int hi = r.pixelSize - 1;
  int best = lo;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (fits(fonts_.Get(r.face, r.bold, mid), mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

bool TextCache::render_(const Request& r, Rendered& out) {
  const int size = fitSize_(r);
  TTF_Font* font = fonts_.Get(r.face, r.bold, size);
  if (!font) return false;
  const int o = scaledOutline(r, size);
  TTF_Font* outlineFont = o > 0 ? fonts_.Get(r.face, r.bold, size, o) : nullptr;
  LineFonts fonts(font, FontChoice::MayHoldPictographs(r.text)
                            ? fonts_.Get(FontFace::Emoji, false, size)
                            : nullptr);
  const TextLayout::Measure measure = [&](std::string_view s) { return fonts.Measure(s); };

  // A text that fits its box at no size keeps the lines the box holds, the last one cut
  // short with an ellipsis, so that it never runs out of its box.
  const bool fit = r.shrinkToFit && r.boxWidth > 0;
  const int width = r.boxWidth - 2 * o;
  const std::size_t room =
      fit && r.wrap ? linesThatFit(font, r.boxHeight - 2 * o, r.lineSpacing) : 0;
  TextLayout::Options options;
  options.language = languageOf(r.face);
  // Centred lines of a wrapped text are balanced, so that none is left short and alone.
  options.balance = r.align == HAlign::Center;
  options.maxLines = room > 0 ? room + 1 : 0;
  auto lines = TextLayout::Break(r.text, r.wrap ? width : 0, measure, options);
  std::vector<bool> cut(lines.size(), false);
  if (room > 0 && lines.size() > room) {
    lines.resize(room);
    cut.assign(room, false);
    cut.back() = true;
  }
  if (fit) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      TextLayout::Line& line = lines[i];
      if (!cut[i] && line.width <= width) continue;
      // The longest start of the line that still fits with the ellipsis after it.
      const std::string_view whole = r.text.substr(line.begin, line.end - line.begin);
      std::size_t lo = 0, hi = Utf8::CodePointCount(whole);
      while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        const std::string_view start = whole.substr(0, Utf8::OffsetOfCodePoint(whole, mid));
        if (measure(std::string(start) + std::string(cEllipsis)) <= width)
          lo = mid;
        else
          hi = mid - 1;
      }
      line.end = line.begin + Utf8::OffsetOfCodePoint(whole, lo);
      while (line.end > line.begin && r.text[line.end - 1] == ' ') --line.end;
      line.width = measure(std::string(r.text.substr(line.begin, line.end - line.begin)) +
                           std::string(cEllipsis));
      cut[i] = true;
    }
  }
  const int skip =
      std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * r.lineSpacing)));
  int widest = 0;
  for (const auto& line : lines) widest = std::max(widest, line.width);

  out.pixelSize = size;
  out.outline = o;
  out.lineHeight = TTF_FontHeight(font);
  out.ascent = TTF_FontAscent(font);
  out.width = widest + 2 * o;
  out.height = blockHeight(font, lines.size(), r.lineSpacing) + 2 * o;
  out.lines.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int free = widest - lines[i].width;
    const int x = r.align == HAlign::Left ? 0 : r.align == HAlign::Center ? free / 2 : free;
    out.lines.push_back({lines[i].begin, lines[i].end, x + o, static_cast<int>(i) * skip + o,
                         lines[i].width, cut[i]});
  }
  if (widest == 0) return true;  // nothing but a caret's place

  SDL_Surface* block =
      SDL_CreateRGBSurfaceWithFormat(0, out.width, out.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) {
    Log::Error(std::string("Text surface failed: ") + SDL_GetError());
    return false;
  }
  SDL_FillRect(block, nullptr, 0);
  const SDL_Color fill{r.fill.r, r.fill.g, r.fill.b, r.fill.a};
  const SDL_Color edge{r.outlineColor.r, r.outlineColor.g, r.outlineColor.b, r.outlineColor.a};
  for (const Line& line : out.lines) {
    if (line.end <= line.begin && !line.ellipsis) continue;
    std::string shown(r.text.substr(line.begin, line.end - line.begin));
    if (line.ellipsis) shown += cEllipsis;
    fonts.Draw(block, shown, line.x, line.y, fill, outlineFont, edge, o);
  }
  out.texture = TexturePixels::Create(renderer_, block, readablePixels);
  SDL_FreeSurface(block);
  if (!out.texture) return false;
  ++created_;
  return true;
}

int TextCache::MeasurePrefix(const Request& r, const Rendered& rendered, std::size_t line_begin,
                             std::size_t end) {
  if (end <= line_begin) return 0;
  TTF_Font* emoji = FontChoice::MayHoldPictographs(r.text)
                        ? fonts_.Get(FontFace::Emoji, false, rendered.pixelSize)
                        : nullptr;
  TTF_Font* font = fonts_.Get(r.face, r.bold, rendered.pixelSize);
  if (!font) return 0;
  return LineFonts(font, emoji).Measure(r.text.substr(line_begin, end - line_begin));
}

}  // namespace engine
