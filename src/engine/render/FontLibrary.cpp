/*
 * Turns a face, weight, outline and pixel size into an open SDL_ttf font. Get looks in its cache
 * first; on a miss open_ asks Resolve for the file, which reaches fontconfig through find and
 * match, and map_ for its bytes, and the new font enters lru_ and index_ together. These caches
 * belong to one library and have no lock, whereas Installed keeps a separate process-wide cache of
 * regular files behind a mutex. Mapped bytes must outlive the fonts reading them, which fixes the
 * order of the destructor.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <mutex>
#include <string_view>
#include <vector>

#if __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
// Without this macro map_ leaves its entries empty and open_ reads through SDL_RWFromFile.
#define QUOLIX_MAP_FONT_FILES 1
#endif

#include "engine/log/Log.h"

// GCC says a build is sanitised with a macro, Clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define QUOLIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOLIX_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(QUOLIX_ADDRESS_SANITIZER)
// fontconfig 2.14 loses a few bytes of its parsed configuration for good; keep
// the leak checker of sanitised builds quiet about that one library.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace engine {

namespace {

// One query to fontconfig. A null family accepts whichever family comes back and stands last in
// each list, as the fallback.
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
    case FontFace::Emoji:
      return {{"Noto Color Emoji", "und-zsye"}, {nullptr, "und-zsye"}};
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

// A character each face must show: a font without it would draw the language as boxes.
FcChar32 sampleOf(FontFace face) {
  switch (face) {
    case FontFace::Japanese:
      return 0x3042;  // あ
    case FontFace::Korean:
      return 0xD55C;  // 한
    case FontFace::SimplifiedChinese:
      return 0x8FD9;  // 这
    case FontFace::TraditionalChinese:
      return 0x9019;  // 這
    case FontFace::Emoji:
      return 0x1F600;  // grinning face
    case FontFace::Latin:
      break;
  }
  return 'A';
}

// Asks fontconfig for the best file; with a family, only an exact family match counts, and
// only a font that has the face's characters.
std::optional<FontLibrary::FaceFile> match(FontFace face, const Wanted& wanted, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  if (wanted.family)
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family));
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(wanted.lang));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  // The pattern holds its own copy of the language set, so this one is freed here.
  FcLangSetDestroy(langs);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // fontconfig expects both substitutions before a match: the first applies the user's
  // configuration rules, the second fills in what the pattern still leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // The result is the closest font there is, not necessarily one that fits: asking for a family
  // that isn't installed still yields some other font. Hence the family and character checks
  // below.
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
    // A font can list several family names, for instance one per language, so any of them may
    // match; the first is the one kept for display.
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
      const std::string_view name(reinterpret_cast<const char*>(family));
      if (i == 0) firstFamily = name;
      if (wanted.family && sameFamily(name, wanted.family)) familyMatches = true;
    }
    FcCharSet* chars = nullptr;
    const bool covers = FcPatternGetCharSet(found, FC_CHARSET, 0, &chars) == FcResultMatch &&
                        chars && FcCharSetHasChar(chars, sampleOf(face));
    if (familyMatches && covers) {
      // A bold request answered by a file lighter than demibold is flagged, so that open_
      // emboldens it. A file that states no weight counts as regular.
      out = FontLibrary::FaceFile{reinterpret_cast<const char*>(file), index, firstFamily,
                                  bold && weight < FC_WEIGHT_DEMIBOLD};
    }
  }
  // file, family and chars point into this pattern, so it can go only now that out holds its own
  // strings.
  FcPatternDestroy(found);
  return out;
}

std::optional<FontLibrary::FaceFile> find(FontFace face, bool bold) {
  // A family that is absent, or present without the sample character, just moves the search on to
  // the next candidate.
  for (const Wanted& wanted : candidatesFor(face))
    if (auto file = match(face, wanted, bold)) return file;
  return std::nullopt;
}

constexpr FontFace cCjkFaces[] = {FontFace::Japanese, FontFace::Korean, FontFace::SimplifiedChinese,
                                  FontFace::TraditionalChinese};

const char* languageName(FontFace face) {
  switch (face) {
    case FontFace::Japanese:
      return "Japanese";
    case FontFace::Korean:
      return "Korean";
    case FontFace::SimplifiedChinese:
      return "simplified Chinese";
    case FontFace::TraditionalChinese:
      return "traditional Chinese";
    case FontFace::Emoji:
      return "emoji";
    case FontFace::Latin:
      break;
  }
  return "Latin";
}

// One line for every CJK face that has no font, the first time one is found missing.
void reportMissingCjkOnce() {
  static std::once_flag reported;
  std::call_once(reported, [] {
    std::vector<const char*> missing;
    for (FontFace face : cCjkFaces)
      if (!FontLibrary::Installed(face)) missing.push_back(languageName(face));
    if (missing.empty()) return;
    std::string names;
    for (std::size_t i = 0; i < missing.size(); ++i) {
      // Three missing faces read "Japanese, Korean and traditional Chinese": the last name gets "
      // and ", those between get a comma.
      if (i > 0) names += i + 1 == missing.size() ? " and " : ", ";
      names += missing[i];
    }
    Log::Error("Fonts: no typeface for " + names +
               " text is installed, so it shows as boxes; install a Noto Sans CJK font "
               "(Debian: fonts-noto-cjk)");
  });
}

}  // namespace

// The reference stays good after the lock is released: the array is static and each slot is
// written once, before its looked flag is set. The lock isn't recursive, so nothing called under
// it may come back here; reportMissingCjkOnce does call Installed and therefore runs outside it.
const std::optional<FontLibrary::FaceFile>& FontLibrary::Installed(FontFace face) {
  static std::mutex mutex;
  static std::optional<FaceFile> faces[cFontFaceCount];
  static bool looked[cFontFaceCount] = {};
  std::lock_guard lock(mutex);
  const auto f = static_cast<std::size_t>(face);
  if (!looked[f]) {
    faces[f] = find(face, false);
    looked[f] = true;
  }
  return faces[f];
}

std::string FontLibrary::InstalledFamily(FontFace face) {
  const std::optional<FaceFile>& file = Installed(face);
  if (!file) {
    if (face != FontFace::Latin) reportMissingCjkOnce();
    return "none";
  }
  return file->family;
}

FontLibrary::FontLibrary(std::size_t max_open_fonts)
    : maxOpen_(std::max<std::size_t>(max_open_fonts, 1)) {
  // SDL_ttf counts its initialisations, so every library can start and stop it.
  if (TTF_Init() == 0) {
    // Stays false when the start failed: open_ then returns nullptr every time and the destructor
    // skips TTF_Quit.
    ttfStarted_ = true;
  } else {
    Log::Error(std::string("Font engine failed to start: ") + TTF_GetError());
  }
}

FontLibrary::~FontLibrary() {
  // Fonts opened from memory read the mapped bytes for as long as they are open, so they are
  // closed before the munmap below, and SDL_ttf is stopped after both.
  for (Entry& e : lru_) TTF_CloseFont(e.font);
  lru_.clear();
  index_.clear();
#ifdef QUOLIX_MAP_FONT_FILES
  for (auto& [path, file] : files_)
    if (file.data) munmap(const_cast<void*>(file.data), file.size);
#endif
  if (ttfStarted_) TTF_Quit();
}

const std::optional<FontLibrary::FaceFile>& FontLibrary::Resolve(FontFace face, bool bold) {
  if (face == FontFace::Emoji) bold = false;  // pictures have no bold
  const auto f = static_cast<std::size_t>(face);
  const std::size_t b = bold ? 1 : 0;
  if (!resolved_[f][b]) {
    // Marked before the search and whatever it finds, so a missing face costs one search per
    // library and its warning isn't repeated on every call.
    resolved_[f][b] = true;
    faces_[f][b] = find(face, bold);
    if (!faces_[f][b] && face == FontFace::Emoji) {
      Log::Warning(
          "Fonts: no colour emoji font is installed, so emoji show as boxes (Debian: "
          "fonts-noto-color-emoji)");
    } else if (!faces_[f][b] && face != FontFace::Latin) {
      reportMissingCjkOnce();
    } else if (!faces_[f][b]) {
      Log::Warning("No font found for face " + std::to_string(static_cast<int>(face)));
    }
  }
  return faces_[f][b];
}

// Maps the file read-only, as FreeType does with the files it opens itself;
// when mapping fails the font reads from the file instead.
const FontLibrary::MappedFile& FontLibrary::map_(const std::string& path) {
  // The entry is added even if mapping fails, so a failed path is not tried again and keeps null
  // data, which sends open_ to the file. References to map elements survive rehashing, so the one
  // returned stays valid.
  auto [it, added] = files_.try_emplace(path);
#ifdef QUOLIX_MAP_FONT_FILES
  if (added) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // The upper limit is there because SDL_RWFromConstMem takes its size as an int.
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
      const auto size = static_cast<std::size_t>(info.st_size);
      void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) it->second = {data, size};
    }
    // The mapping stays valid once the descriptor is closed.
    if (fd >= 0) ::close(fd);
  }
#endif
  return it->second;
}

TTF_Font* FontLibrary::open_(FontFace face, bool bold, int pixel_size) {
  if (!ttfStarted_) return nullptr;
  const auto& file = Resolve(face, bold);
  if (!file) return nullptr;
  const MappedFile& mapped = map_(file->path);
  SDL_RWops* source = mapped.data ? SDL_RWFromConstMem(mapped.data, static_cast<int>(mapped.size))
                                  : SDL_RWFromFile(file->path.c_str(), "rb");
  // SDL_ttf closes the source with the font, or at once when opening fails.
  TTF_Font* font =
      source ? TTF_OpenFontIndexRW(source, 1, std::max(pixel_size, 1), file->index) : nullptr;
  if (!font) {
    Log::Error("Cannot open font " + file->path + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (file->syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  return font;
}

TTF_Font* FontLibrary::Get(FontFace face, bool bold, int pixel_size, int outline_px) {
  if (face == FontFace::Emoji) bold = false;
  // The size is left out of the key: asking for 16 and then 24 pixels resizes one font, while a
  // different outline gets a font of its own.
  const Key key{face, bold, std::max(outline_px, 0)};
  const int size = std::max(pixel_size, 1);
  if (auto it = index_.find(key); it != index_.end()) {
    // splice moves the node without copying it, so the iterator held in index_ remains valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    Entry& entry = *it->second;
    if (entry.size != size) {
      if (TTF_SetFontSize(entry.font, size) != 0) {
        Log::Error("Cannot resize font to " + std::to_string(size) + " px: " + TTF_GetError());
        return nullptr;
      }
      // Recorded only after the resize worked, so a failed one is tried again at the next call.
      entry.size = size;
    }
    return entry.font;
  }
  TTF_Font* font = open_(face, bold, size);
  if (!font) return nullptr;
  if (key.outline > 0) TTF_SetFontOutline(font, key.outline);
  lru_.push_front({key, font, size});
  index_[key] = lru_.begin();
  // maxOpen_ is at least 1 and the new font is at the front, so it is never the one dropped. A
  // pointer handed out earlier dies when its font is closed here, so callers should ask Get again
  // instead of storing it.
  while (lru_.size() > maxOpen_) {
    index_.erase(lru_.back().key);
    TTF_CloseFont(lru_.back().font);
    lru_.pop_back();
  }
  return font;
}

bool FontLibrary::Provides(FontFace face, bool bold, char32_t c) {
  // Which glyphs a font has doesn't depend on its size, so one already open without outline
  // answers as it is, keeping its place in lru_. Otherwise Get is asked at 16 pixels, which may
  // push out the least recently used font.
  const auto open = index_.find(Key{face, bold, 0});
  TTF_Font* font = open != index_.end() ? open->second->font : Get(face, bold, 16);
  return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

}  // namespace engine
