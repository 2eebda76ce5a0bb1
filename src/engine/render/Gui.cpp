/*
 * Records boxes and labels in call order, with their captions packed into one buffer that is
 * emptied together with the items.
 */
#include "engine/render/Gui.h"

namespace engine {

void Gui::BeginFrame() {
  items_.clear();
  text_.clear();
}

void Gui::Box(Rect position, std::string_view text) { add_(Item::Kind::Box, position, text); }

void Gui::Label(Rect position, std::string_view text) { add_(Item::Kind::Label, position, text); }

void Gui::add_(Item::Kind kind, Rect position, std::string_view text) {
  Item item;
  item.kind = kind;
  item.rect = position;
  // Taken before the append, so the offset marks where this caption will start.
  item.textOffset = static_cast<std::uint32_t>(text_.size());
  item.textLength = static_cast<std::uint32_t>(text.size());
  text_.append(text);
  items_.push_back(item);
}

}  // namespace engine
