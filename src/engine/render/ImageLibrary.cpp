/*
 * Fills a table of SDL_image function pointers through static initialisation, so load_ runs once
 * and a failed load is remembered, not tried again.
 */
#include "engine/render/ImageLibrary.h"

#include "engine/render/RuntimeLibrary.h"

namespace engine {

const ImageLibrary* ImageLibrary::Get() {
  static ImageLibrary library;
  static const bool loaded = library.load_();
  return loaded ? &library : nullptr;
}

bool ImageLibrary::load_() {
  RuntimeLibrary library("Pictures", RuntimeLibrary::SdlFile("SDL2_image"));
  if (!library.Open()) return false;
  library.Find(Load, "IMG_Load");
  library.Find(SavePNG, "IMG_SavePNG");
  return library.Complete();
}

}  // namespace engine
