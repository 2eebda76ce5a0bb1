// Developer overlay of debug builds: the drawing quality and, when asked,
// the memory in use, its peak and growth, and the frame rate, in a box drawn
// with the immediate-mode GUI. Records and draws nothing in other builds.
#pragma once

#include <string>

#include "pn/scene/SingletonBehaviour.h"

namespace PN::Scene {

class PerfInfo : public SingletonBehaviour<PerfInfo> {
 public:
  static constexpr int cWidth = 240;  // pixels
  static constexpr int cBaseHeight = 44, cMemoryHeight = 116, cLineHeight = 12;
  // Seconds between two samples of the memory growth.
  static constexpr float cAllocWindow = 0.3f;

  // Scene settings.
  int x = 5, y = 5;  // top-left corner, screen pixels
  bool show = true;
  bool showMemory = false;
  bool showFPS = false;
  bool showInEditor = false;
  bool fromBottom = false;  // y counts up from the bottom edge of the screen

  // Appends `str` and adds a line to `height`.
  void appendText(std::string& text, int& height, const std::string& str) const;
  // The overlay's text and height as of the last GUI pass.
  const std::string& Text() const { return text_; }
  int Height() const { return height_; }

  // The memory the program has in use, bytes (the allocator's count).
  static long long MemoryInUse();

  void OnGUI() override;

 private:
  float lastCollect = 0;
  float lastCollectNum = 0;
  float delta = 0;
  float lastDeltaTime = 0;
  long long allocRate = 0;
  long long lastAllocMemory = 0;
  float lastAllocSet = -9999;
  long long allocMem = 0;
  long long collectAlloc = 0;
  long long peakAlloc = 0;
  std::string text_;
  int height_ = 0;
};

}  // namespace PN::Scene
