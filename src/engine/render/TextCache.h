// Text textures: lays a text out in lines, renders it once with SDL_ttf and
// keeps the texture under everything that shapes its pixels (text, face,
// weight, pixel size, colours, outline, wrap width, fitting box), so a still
// frame renders no new text. The textures' pixels are held to a byte budget:
// least recently used textures go first, but never one used in the current
// frame, so a screen with more text than the budget draws without re-rendering.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/FontChoice.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class FontLibrary;

class TextCache {
 public:
  enum class HAlign : std::uint8_t { Left, Center, Right };

  struct Request {
    std::string_view text;
    FontFace face = FontFace::Latin;
    bool bold = false;
    int pixelSize = 16;  // em height on screen
    bool wrap = false;   // break lines at boxWidth
    bool shrinkToFit = false;
    int boxWidth = 0;  // pixels
    int boxHeight = 0;
    HAlign align = HAlign::Center;
    float lineSpacing = 1.0f;
    int outline = 0;  // pixels
    // With no outline the texture is white and the caller colours it.
    Color32 fill{255, 255, 255, 255};
    Color32 outlineColor{0, 0, 0, 255};
  };

  struct Line {
    std::size_t begin = 0, end = 0;  // bytes of the text
    int x = 0, y = 0;                // top-left of the line's glyphs in the texture
    int width = 0;
    bool ellipsis = false;  // the text went on: "…" is drawn after the line
  };

  struct Rendered {
    SDL_Texture* texture = nullptr;  // nullptr for an empty text
    int width = 0, height = 0;       // texture pixels
    int pixelSize = 0;               // after shrinking to fit
    int outline = 0;
    int lineHeight = 0;  // pixels of one line's glyph box
    int ascent = 0;
    std::vector<Line> lines;
  };

  // Pixel bytes the textures may hold by default: about what the most
  // text-laden screen holds (the settings over the title, in Japanese, at
  // 972 x 1728: 2.9 MiB); a frame that draws more keeps all it draws.
  static constexpr std::size_t cDefaultBudgetBytes = std::size_t{3} << 20;
  // Most entries kept, whatever their size (failed and empty texts hold no pixels).
  static constexpr std::size_t cMaxEntries = 1024;

  TextCache(SDL_Renderer* renderer, FontLibrary& fonts,
            std::size_t budget_bytes = cDefaultBudgetBytes);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The cached or newly made rendering; nullptr when no font can draw it.
  const Rendered* Get(const Request& request);
  // Width in pixels of part of a rendered text's line (for carets and underlines).
  int MeasurePrefix(const Request& request, const Rendered& rendered, std::size_t line_begin,
                    std::size_t end);

  // Starts a frame: what is used from now on stays until the next one.
  void BeginFrame() {
    ++frame_;
    framed_ = true;
  }

  // Make textures whose pixels can be read back (TexturePixels), for drawing
  // them turned or scaled with filtering where the renderer cannot (software
  // rendering). The texture stays the only copy of its pixels.
  bool readablePixels = false;

  std::size_t texturesCreated() const { return created_; }
  std::size_t size() const { return lru_.size(); }
  // Pixel bytes of the textures held now, and the budget they keep to.
  std::size_t bytes() const { return bytes_; }
  std::size_t budget() const { return budget_; }

 private:
  struct Key {
    std::string text;
    FontFace face;
    bool bold;
    bool wrap;
    bool shrink;
    HAlign align;
    int pixelSize, boxWidth, boxHeight, outline;
    float lineSpacing;
    Color32 fill, outlineColor;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Node {
    Key key;
    Rendered rendered;
    bool failed = false;      // no font could draw it; not retried every frame
    std::uint64_t frame = 0;  // the frame it was last used in
  };

  void fillKey_(Key& key, const Request& request) const;
  bool render_(const Request& request, Rendered& out);
  int fitSize_(const Request& request);
  void destroy_(Rendered& rendered);
  void evict_();

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::size_t created_ = 0;
  std::uint64_t frame_ = 0;
  bool framed_ = false;  // BeginFrame was called: the current frame's textures stay
  std::list<Node> lru_;  // most recent first
  std::unordered_map<Key, std::list<Node>::iterator, KeyHash> index_;
  Key probe_;  // reused for lookups, so a hit allocates nothing
};

}  // namespace engine
