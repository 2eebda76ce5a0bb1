// The screen the game draws on (the window's drawable area, or the headless driver's size), in
// pixels. The front ends set it; the canvas, the layout and the driver read it.
#pragma once

namespace engine {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
};

}  // namespace engine
