// Finds the installed font file for each face through fontconfig (with the
// face index inside a .ttc collection) and keeps one SDL_ttf font open per
// face, weight and outline, resized to whatever pixel size is asked for,
// least recently used dropped first.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/render/FontChoice.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
 public:
  struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;
    bool syntheticBold = false;  // no bold file: embolden the regular one
  };

  explicit FontLibrary(std::size_t max_open_fonts = 48);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The regular file for a face on this machine, asked of fontconfig once per process:
  // nullopt when no installed font has the face's characters (a Japanese face needs kana, a
  // Korean one Hangul, ...). Safe from any thread.
  static const std::optional<FaceFile>& Installed(FontFace face);
  // Its family ("Noto Sans CJK JP"), or "none"; a missing CJK face is reported in the log,
  // once per process for all of them.
  static std::string InstalledFamily(FontFace face);

  // The file for a face (looked up once), or nullopt when no font is installed. A missing
  // CJK face writes the one log line above.
  const std::optional<FaceFile>& Resolve(FontFace face, bool bold);
  // The open font of this face, weight and outline, set to this pixel size
  // (em height); nullptr when the face has no file or the file cannot be
  // opened. The font is shared: it keeps this size until the next Get of the
  // same face, weight and outline.
  TTF_Font* Get(FontFace face, bool bold, int pixel_size, int outline_px = 0);

  // Whether the face's font of this weight has a glyph for `c` (false when the face has no
  // font). Resizes no open font.
  bool Provides(FontFace face, bool bold, char32_t c);

  std::size_t openFonts() const { return lru_.size(); }

 private:
  // Resizing an open font costs a fraction of opening one: the face's tables
  // and its shaping plans are read once.
  struct Key {
    FontFace face;
    bool bold;
    int outline;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return (static_cast<std::size_t>(k.face) * 2 + k.bold) * 1000003u +
             static_cast<std::size_t>(k.outline);
    }
  };
  struct Entry {
    Key key;
    TTF_Font* font;
    int size;  // pixels
  };
  // A font file mapped into memory, so glyphs load without file reads.
  struct MappedFile {
    const void* data = nullptr;
    std::size_t size = 0;
  };
  TTF_Font* open_(FontFace face, bool bold, int pixel_size);
  const MappedFile& map_(const std::string& path);

  std::size_t maxOpen_;
  std::optional<FaceFile> faces_[cFontFaceCount][2];
  bool resolved_[cFontFaceCount][2] = {};
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  std::unordered_map<std::string, MappedFile> files_;  // by path; unmapped last
  bool ttfStarted_ = false;
};

}  // namespace engine
