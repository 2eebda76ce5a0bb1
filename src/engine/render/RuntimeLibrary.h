// A shared library opened at run time rather than linked: the loader that SDL_image's and
// SDL_mixer's function tables share. It opens the file, looks the functions up by name, and
// logs once, under its subject, why it could not. A library that loaded stays open for the rest
// of the run.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {

class RuntimeLibrary {
 public:
  // `subject` starts the log lines ("Audio", "Pictures"); `file` is the library's file name.
  RuntimeLibrary(std::string_view subject, std::string file)
      : subject_(subject), file_(std::move(file)) {}

  // The file name of an SDL 2 library on this system: "SDL2_image" is libSDL2_image-2.0.so.0
  // on Linux, libSDL2_image-2.0.0.dylib on macOS and SDL2_image.dll on Windows.
  static std::string SdlFile(std::string_view name);

  // Opens the file; false (logged: "<subject>: cannot load <file>: <why>") when it cannot.
  bool Open();
  // Looks `name` up into `function`; a name the library lacks leaves it null and is remembered.
  template <class Function>
  void Find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(find_(name));
  }
  // Whether every Find succeeded; if not, logs "<subject>: <file> lacks <names>" and closes the
  // library, so the caller's table is not used.
  bool Complete();

 private:
  void* find_(const char* name);

  std::string subject_;
  std::string file_;
  void* handle_ = nullptr;
  std::string missing_;
};

}  // namespace engine
