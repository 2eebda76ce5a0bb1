// The immediate-mode GUI for developer overlays: boxes and labels recorded
// during the OnGUI phase and drawn over everything else in screen pixels
// (origin top-left, y down). The engine clears the record at each frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Rect.h"

namespace engine {

class Gui {
 public:
  struct Item {
    enum class Kind : std::uint8_t { Box, Label };
    Kind kind = Kind::Label;
    Rect rect;
    std::uint32_t textOffset = 0;
    std::uint32_t textLength = 0;
  };

  // Text height in pixels.
  static inline float fontSize = 13.0f;
  static inline Color boxColor{0.08f, 0.08f, 0.1f, 0.72f};
  static inline Color textColor = Color::White();

  // Forgets the previous frame's items.
  static void BeginFrame();
  // A translucent panel with its caption centred at the top.
  static void Box(Rect position, std::string_view text = {});
  // Text from the top-left corner, wrapped at the rectangle's width.
  static void Label(Rect position, std::string_view text);

  static const std::vector<Item>& items() { return items_; }
  static std::string_view TextOf(const Item& item) {
    return std::string_view(text_).substr(item.textOffset, item.textLength);
  }

 private:
  static void add_(Item::Kind kind, Rect position, std::string_view text);

  static inline std::vector<Item> items_;
  static inline std::string text_;
};

}  // namespace engine
