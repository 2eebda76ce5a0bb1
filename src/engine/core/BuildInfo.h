// What the developer overlays ask of the build and the device: whether this
// is a debug build, and the drawing quality in use.
#pragma once

namespace engine {

class BuildInfo {
 public:
  // True in builds without NDEBUG. Tests may switch it to see either side.
#ifdef NDEBUG
  static inline bool isDebugBuild = false;
#else
  static inline bool isDebugBuild = true;
#endif
  // 0 with a software renderer (headless and windows without a graphics
  // device), 1 with an accelerated one; set by the front end.
  static inline int qualityLevel = 0;
};

}  // namespace engine
