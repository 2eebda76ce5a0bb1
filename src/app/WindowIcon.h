// The window's icon: the game's icon (scene/build/GameIconBuilder) drawn at the sizes
// window managers show, handed to the window system. X11 window managers pick
// the size they need from a list of them; elsewhere SDL takes one picture.
#pragma once

#include <span>
#include <vector>

struct SDL_Surface;
struct SDL_Window;

namespace app::WindowIcon {

// Pixel sizes offered: title bars, task bars, switchers, docks.
inline constexpr int cSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The size handed to SDL where only one picture is taken.
inline constexpr int cSingleSize = 128;

// The icon drawn at size x size pixels (32-bit ARGB, transparent corners);
// the caller frees it. nullptr when drawing fails.
SDL_Surface* Draw(int size);

// The icon list of X11's _NET_WM_ICON: for each size its width, its height
// and its pixels row by row from the top, 0xAARRGGBB, one per entry.
std::vector<unsigned long> NetWmIconData(std::span<const int> sizes);

// Sets an X11 window's _NET_WM_ICON to `data` through the libX11 SDL has
// loaded (WindowIconX11.cpp, kept apart from the engine's headers, which X11's
// macros would break). False when the window is not an X11 window.
bool SetNetWmIcon(SDL_Window* window, const std::vector<unsigned long>& data);

// Gives `window` the icon at every size its window system can take.
void Apply(SDL_Window* window);

}  // namespace app::WindowIcon
