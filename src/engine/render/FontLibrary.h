// Finds the installed font file for each face through fontconfig (with the
// face index inside a .ttc collection) and keeps opened SDL_ttf fonts by
// face, weight, pixel size and outline, least recently used dropped first.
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

  // The file for a face (looked up once), or nullopt when no font is installed.
  const std::optional<FaceFile>& Resolve(FontFace face, bool bold);
  // An open font at this pixel size (em height), with the outline set; nullptr
  // when the face has no file or the file cannot be opened.
  TTF_Font* Get(FontFace face, bool bold, int pixel_size, int outline_px = 0);
  // A font of the face resized to pixel_size, for measuring at many sizes
  // without filling the cache. Valid until the next call.
  TTF_Font* Probe(FontFace face, bool bold, int pixel_size);

  std::size_t openFonts() const { return lru_.size(); }

 private:
  struct Key {
    FontFace face;
    bool bold;
    int size;
    int outline;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return (static_cast<std::size_t>(k.face) * 2 + k.bold) * 1000003u +
             static_cast<std::size_t>(k.size) * 131u + static_cast<std::size_t>(k.outline);
    }
  };
  struct Entry {
    Key key;
    TTF_Font* font;
  };
  TTF_Font* open_(FontFace face, bool bold, int pixel_size);

  std::size_t maxOpen_;
  std::optional<FaceFile> faces_[5][2];
  bool resolved_[5][2] = {};
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  TTF_Font* probes_[5][2] = {};
  bool ttfStarted_ = false;
};

}  // namespace engine
