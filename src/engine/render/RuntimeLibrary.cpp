#include "engine/render/RuntimeLibrary.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {

bool RuntimeLibrary::Open() {
  handle_ = SDL_LoadObject(file_);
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
