// PNG screenshots: of the scene drawn offscreen with SDL's software renderer
// (no display needed), or of a window renderer's current frame. Files are
// written beside their final name and renamed into place, so a half-written
// PNG never stands under that name.
#pragma once

#include <filesystem>

#include "engine/math/Vector.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Scene;

// Draws `scene` at width × height pixels (canvases laid out for that size)
// and writes it to png_file. False (with a log line) on any failure.
bool SaveScreenshot(Scene& scene, int width, int height, const std::filesystem::path& png_file,
                    Color background = Color::Black());

// Draws `scene` the same way into a new 32-bit ARGB surface, which the caller
// frees; nullptr (with a log line) on failure. A transparent background
// leaves the pixels nothing covers transparent (icons).
SDL_Surface* DrawScene(Scene& scene, int width, int height, Color background = Color::Black());

// Writes what `renderer` has drawn so far this frame; call it after drawing
// and before presenting.
bool SaveWindowScreenshot(SDL_Renderer* renderer, const std::filesystem::path& png_file);

// Writes a surface as PNG through a temporary file and a rename, into a folder that exists
// (it makes none: false, with a log line).
bool WritePngAtomically(SDL_Surface* surface, const std::filesystem::path& png_file);

}  // namespace engine
