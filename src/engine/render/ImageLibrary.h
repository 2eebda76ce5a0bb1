// SDL_image's functions, from the library loaded at run time on first use
// (the first picture or screenshot) rather than at start-up: it and its
// codecs take ~1 ms to load, and a run that draws no picture never needs
// them. Once loaded it stays loaded for the rest of the run.
#pragma once

#include <SDL_image.h>

namespace engine {

class ImageLibrary {
 public:
  // The functions, or nullptr (logged once) when the library cannot be
  // loaded. Safe from any thread: the first call loads, others wait for it.
  static const ImageLibrary* Get();

  decltype(&::IMG_Load) Load = nullptr;
  decltype(&::IMG_SavePNG) SavePNG = nullptr;

 private:
  ImageLibrary() = default;
  bool load_();
};

}  // namespace engine
