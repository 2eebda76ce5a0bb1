// One item of a frame's draw list: a shape, picture or text in world space
// (screen pixels, origin bottom-left, y up) with its final colour and clip.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/render/FontChoice.h"
#include "engine/scene/Affine.h"
#include "engine/ui/Text.h"

namespace engine {

// An axis-aligned world-space rectangle (y up).
struct ClipRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

  bool IsEmpty() const { return !(xMax > xMin && yMax > yMin); }
  ClipRect Intersect(const ClipRect& o) const {
    return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax),
            std::min(yMax, o.yMax)};
  }
  bool operator==(const ClipRect&) const = default;
};

// What a text command needs beyond its string and rectangle.
struct TextStyle {
  float fontSize = 0;  // local units
  Text::Align alignment = Text::Align::Center;
  FontFace face = FontFace::Latin;
  bool bold = false;
  bool wrap = true;
  bool shrinkToFit = true;
  float lineSpacing = 1.0f;
  float outlineWidth = 0;  // local units
  Color fill;              // the text's own colour
  Color outline;           // the outline's own colour
  Color modulate;          // button tint × group alpha, applied to both
  int caretIndex = -1;     // byte offset, -1 for none
  int underlineBegin = 0;  // byte range
  int underlineEnd = 0;
  bool operator==(const TextStyle&) const = default;
};

struct DrawCommand {
  enum class Kind : std::uint8_t { Rect, RoundedRect, Circle, Sprite, Text };

  Kind kind = Kind::Rect;
  Affine world;      // local units to world pixels
  Vec2 centre;       // the rectangle's centre in local units
  Vec2 size;         // the rectangle's size in local units
  Color color;       // final colour: own colour × button tint × group alpha
  float radius = 0;  // RoundedRect corners, local units
  bool clipped = false;
  ClipRect clip;  // world space, when clipped
  // Sprite name or text: a range of the list's string pool.
  std::uint32_t stringOffset = 0;
  std::uint32_t stringLength = 0;
  bool preserveAspect = false;  // Sprite
  TextStyle text;               // Text
  // The component drawn (Text commands), so the renderer can follow one label
  // from frame to frame; not part of what the command draws.
  const void* source = nullptr;

  friend bool operator==(const DrawCommand& x, const DrawCommand& y) {
    const Affine& a = x.world;
    const Affine& b = y.world;
    return x.kind == y.kind && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d &&
           a.tx == b.tx && a.ty == b.ty && x.centre == y.centre && x.size == y.size &&
           x.color == y.color && x.radius == y.radius && x.clipped == y.clipped &&
           x.clip == y.clip && x.stringOffset == y.stringOffset &&
           x.stringLength == y.stringLength && x.preserveAspect == y.preserveAspect &&
           x.text == y.text;
  }
};

}  // namespace engine
