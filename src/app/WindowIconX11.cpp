// The X11 part of app/WindowIcon: no engine header may follow X11's.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "app/WindowIcon.h"

namespace app::WindowIcon {

bool SetNetWmIcon(SDL_Window* window, const std::vector<unsigned long>& data) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || data.empty() || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_X11)
    return false;
  // SDL has loaded libX11 already; the game does not link it itself.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return false;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  using Flush = int (*)(Display*);
  auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
  auto change = reinterpret_cast<ChangeProperty>(dlsym(x11, "XChangeProperty"));
  auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
  const bool found = intern && change && flush;
  if (found) {
    Display* display = info.info.x11.display;
    // Format 32 properties are arrays of long, whatever long's width.
    change(display, info.info.x11.window, intern(display, "_NET_WM_ICON", False),
           intern(display, "CARDINAL", False), 32, PropModeReplace,
           reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    flush(display);
  }
  dlclose(x11);
  return found;
#else
  (void)window;
  (void)data;
  return false;
#endif
}

}  // namespace app::WindowIcon
