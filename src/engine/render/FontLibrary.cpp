#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 loses a few bytes of its parsed configuration for good; keep
// the leak checker of sanitised builds quiet about that one library.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace engine {

namespace {

struct Wanted {
  const char* family;
  const char* lang;
};

// Families to try for each face, best first.
std::vector<Wanted> candidatesFor(FontFace face) {
  switch (face) {
    case FontFace::Japanese:
      return {{"Noto Sans CJK JP", "ja"}, {"Source Han Sans JP", "ja"}, {nullptr, "ja"}};
    case FontFace::Korean:
      return {{"Noto Sans CJK KR", "ko"}, {"Source Han Sans KR", "ko"}, {nullptr, "ko"}};
    case FontFace::SimplifiedChinese:
      return {{"Noto Sans CJK SC", "zh-cn"}, {"Source Han Sans SC", "zh-cn"}, {nullptr, "zh-cn"}};
    case FontFace::TraditionalChinese:
      return {{"Noto Sans CJK TC", "zh-tw"}, {"Source Han Sans TC", "zh-tw"}, {nullptr, "zh-tw"}};
    case FontFace::Latin:
      break;
  }
  return {{"Noto Sans", "en"}, {"DejaVu Sans", "en"}, {nullptr, "en"}};
}

bool sameFamily(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Asks fontconfig for the best file; with a family, only an exact family match counts.
std::optional<FontLibrary::FaceFile> match(const Wanted& wanted, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  if (wanted.family)
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family));
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(wanted.lang));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  FcLangSetDestroy(langs);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return std::nullopt;

  std::optional<FontLibrary::FaceFile> out;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    bool familyMatches = !wanted.family;
    std::string firstFamily;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
      const std::string_view name(reinterpret_cast<const char*>(family));
      if (i == 0) firstFamily = name;
      if (wanted.family && sameFamily(name, wanted.family)) familyMatches = true;
    }
    if (familyMatches) {
      out = FontLibrary::FaceFile{reinterpret_cast<const char*>(file), index, firstFamily,
                                  bold && weight < FC_WEIGHT_DEMIBOLD};
    }
  }
  FcPatternDestroy(found);
  return out;
}

}  // namespace

FontLibrary::FontLibrary(std::size_t max_open_fonts) : maxOpen_(std::max<std::size_t>(max_open_fonts, 1)) {
  // SDL_ttf counts its initialisations, so every library can start and stop it.
  if (TTF_Init() == 0) {
    ttfStarted_ = true;
  } else {
    Log::Error(std::string("Font engine failed to start: ") + TTF_GetError());
  }
}

FontLibrary::~FontLibrary() {
  for (Entry& e : lru_) TTF_CloseFont(e.font);
  lru_.clear();
  index_.clear();
  for (auto& row : probes_)
    for (TTF_Font*& f : row)
      if (f) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

const std::optional<FontLibrary::FaceFile>& FontLibrary::Resolve(FontFace face, bool bold) {
  const auto f = static_cast<std::size_t>(face);
  const std::size_t b = bold ? 1 : 0;
  if (!resolved_[f][b]) {
    resolved_[f][b] = true;
    for (const Wanted& wanted : candidatesFor(face)) {
      faces_[f][b] = match(wanted, bold);
      if (faces_[f][b]) break;
    }
    if (!faces_[f][b])
      Log::Warning("No font found for face " + std::to_string(static_cast<int>(face)));
  }
  return faces_[f][b];
}

TTF_Font* FontLibrary::open_(FontFace face, bool bold, int pixel_size) {
  if (!ttfStarted_) return nullptr;
  const auto& file = Resolve(face, bold);
  if (!file) return nullptr;
  TTF_Font* font = TTF_OpenFontIndex(file->path.c_str(), std::max(pixel_size, 1), file->index);
  if (!font) {
    Log::Error("Cannot open font " + file->path + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (file->syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  return font;
}

TTF_Font* FontLibrary::Get(FontFace face, bool bold, int pixel_size, int outline_px) {
  const Key key{face, bold, pixel_size, std::max(outline_px, 0)};
  if (auto it = index_.find(key); it != index_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->font;
  }
  TTF_Font* font = open_(face, bold, pixel_size);
  if (!font) return nullptr;
  if (key.outline > 0) TTF_SetFontOutline(font, key.outline);
  lru_.push_front({key, font});
  index_[key] = lru_.begin();
  while (lru_.size() > maxOpen_) {
    index_.erase(lru_.back().key);
    TTF_CloseFont(lru_.back().font);
    lru_.pop_back();
  }
  return font;
}

TTF_Font* FontLibrary::Probe(FontFace face, bool bold, int pixel_size) {
  TTF_Font*& probe = probes_[static_cast<std::size_t>(face)][bold ? 1 : 0];
  if (!probe) {
    probe = open_(face, bold, pixel_size);
    return probe;
  }
  TTF_SetFontSize(probe, std::max(pixel_size, 1));
  return probe;
}

}  // namespace engine
