// A screen rectangle for the immediate-mode GUI: position of the top-left
// corner and size, in pixels, origin top-left, y down.
#pragma once

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
