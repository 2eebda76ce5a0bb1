#include "engine/render/RuntimeLibrary.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {

std::string RuntimeLibrary::SdlFile(std::string_view name) {
#if defined(_WIN32)
  return std::string(name) + ".dll";
#elif defined(__APPLE__)
  return "lib" + std::string(name) + "-2.0.0.dylib";
#else
  return "lib" + std::string(name) + "-2.0.so.0";
#endif
}

bool RuntimeLibrary::Open() {
  handle_ = SDL_LoadObject(file_.c_str());
  if (!handle_) Log::Warning(subject_ + ": cannot load " + file_ + ": " + SDL_GetError());
  return handle_ != nullptr;
}

void* RuntimeLibrary::find_(const char* name) {
  void* function = handle_ ? SDL_LoadFunction(handle_, name) : nullptr;
  if (!function) missing_ += std::string(missing_.empty() ? "" : ", ") + name;
  return function;
}

bool RuntimeLibrary::Complete() {
  if (!handle_) return false;
  if (missing_.empty()) return true;
  Log::Warning(subject_ + ": " + file_ + " lacks " + missing_);
  SDL_UnloadObject(handle_);
  handle_ = nullptr;
  return false;
}

}  // namespace engine
