#include "engine/render/Screenshot.h"

#include <SDL.h>

#include <unistd.h>
#include <atomic>
#include <string>
#include <system_error>

#include "engine/core/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Lays every root canvas out for a size for as long as it lives.
class CanvasFit {
 public:
  CanvasFit(Scene& scene, int width, int height) : scene_(scene) {
    // When the requested size equals the screen's, the layout already in place is kept and the
    // destructor has nothing to undo.
    changed_ = width != Screen::width() || height != Screen::height();
    if (changed_) fit_(width, height);
  }
  ~CanvasFit() {
    if (changed_) fit_(Screen::width(), Screen::height());
  }

 private:
  void fit_(int width, int height) {
    for (Transform* root : scene_.roots())
      if (auto* canvas = root->gameObject()->GetComponent<Canvas>())
        canvas->FitToScreen(width, height);
  }
  Scene& scene_;
  bool changed_ = false;
};

// The process id separates running programs and the counter separates calls within one, so
// shot.png might become shot.png.tmp-4711-0. Staying in the target's directory keeps the later
// rename on one filesystem.
std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp = file;
  tmp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  return tmp;
}

}  // namespace

bool WritePngAtomically(SDL_Surface* surface, const std::filesystem::path& png_file) {
  if (!surface || png_file.empty()) return false;
  std::error_code ec;
  // Only into a folder that is there: a picture never makes folders, wherever it is aimed.
  const std::filesystem::path folder =
      png_file.has_parent_path() ? png_file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, ec)) {
    Log::Error("Screenshot could not be written: " + png_file.string() + " (no folder " +
               folder.string() + ")");
    return false;
  }
  const ImageLibrary* images = ImageLibrary::Get();
  if (!images) {
    Log::Error("Screenshot could not be written: " + png_file.string() + " (no PNG writer)");
    return false;
  }
  const std::filesystem::path tmp = temporaryBeside(png_file);
  if (images->SavePNG(surface, tmp.string().c_str()) != 0) {
    Log::Error("Screenshot could not be written: " + png_file.string() + " (" + IMG_GetError() +
               ")");
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, png_file, ec);
  if (ec) {
    Log::Error("Screenshot could not be moved into place: " + png_file.string() + " (" +
               ec.message() + ")");
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

SDL_Surface* DrawScene(Scene& scene, int width, int height, Color background) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    Log::Error("Screenshot size out of range: " + std::to_string(width) + "x" +
               std::to_string(height));
    return nullptr;
  }
  SDL_Init(0);  // the software renderer needs no video subsystem
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Error(std::string("Screenshot surface failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    Log::Error(std::string("Software renderer failed: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  {
    CanvasFit fit(scene, width, height);
    Renderer renderer(sdl);
    renderer.SetTargetSurface(surface);
    renderer.background = background;
    renderer.Draw(scene);
    SDL_RenderFlush(sdl);
  }
  SDL_DestroyRenderer(sdl);
  return surface;
}

bool SaveScreenshot(Scene& scene, int width, int height, const std::filesystem::path& png_file,
                    Color background) {
  SDL_Surface* surface = DrawScene(scene, width, height, background);
  if (!surface) return false;
  const bool ok = WritePngAtomically(surface, png_file);
  SDL_FreeSurface(surface);
  return ok;
}

bool SaveWindowScreenshot(SDL_Renderer* renderer, const std::filesystem::path& png_file) {
  if (!renderer) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    Log::Error(std::string("Window size unknown for the screenshot: ") + SDL_GetError());
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  bool ok = false;
  // The pitch is passed because a surface row may be longer than w * 4 bytes.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                           surface->pitch) == 0) {
    ok = WritePngAtomically(surface, png_file);
  } else {
    Log::Error(std::string("Reading the window's pixels failed: ") + SDL_GetError());
  }
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
