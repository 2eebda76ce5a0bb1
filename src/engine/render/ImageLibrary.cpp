#include "engine/render/ImageLibrary.h"

#include "engine/render/RuntimeLibrary.h"

namespace engine {

namespace {

#if defined(_WIN32)
constexpr const char* cFile = "SDL2_image.dll";
#elif defined(__APPLE__)
constexpr const char* cFile = "libSDL2_image-2.0.0.dylib";
#else
constexpr const char* cFile = "libSDL2_image-2.0.so.0";
#endif

}  // namespace

const ImageLibrary* ImageLibrary::Get() {
  static ImageLibrary library;
  static const bool loaded = library.load_();
  return loaded ? &library : nullptr;
}

bool ImageLibrary::load_() {
  RuntimeLibrary library("Pictures", cFile);
  if (!library.Open()) return false;
  library.Find(Load, "IMG_Load");
  library.Find(SavePNG, "IMG_SavePNG");
  return library.Complete();
}

}  // namespace engine
