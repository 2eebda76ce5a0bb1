/*
 * Converts between the engine's input events and record entries, and searches a record's list for
 * its end and its first session's anchor. ToInput and FromInput mirror each other: both take the
 * same grid for positions, and wheel amounts pass through whole sixteenths. The pointers that
 * end() and anchor() return lead into entries, so they hold only until that list changes.
 */
#include "record/GameRecord.h"

#include <cmath>

namespace {

std::int32_t sixteenths(float amount) {
  // The range test is negated so that NaN, which fails the comparisons, gives 0 too. The bound
  // keeps the product under 16,000,000, within the 1 << 24 that RecordCodec accepts for a wheel
  // amount; 1.5 becomes 24.
  if (!(amount > -1e6f && amount < 1e6f)) return 0;
  return static_cast<std::int32_t>(std::lround(amount * 16.0f));
}

}  // namespace

std::optional<engine::InputEvent> GameRecord::ToInput(const What& what,
                                                      const engine::PointerGrid& grid) {
  using Type = engine::InputEvent::Type;
  // Fields that an entry's kind does not fill keep the event's defaults.
  engine::InputEvent e;
  if (const auto* p = std::get_if<Pointer>(&what)) {
    e.type = p->type;
    e.touch = p->touch;
    e.position = grid.ToScreen(p->at);
    return e;
  }
  if (const auto* w = std::get_if<Wheel>(&what)) {
    e.type = Type::Wheel;
    e.position = grid.ToScreen(w->at);
    e.wheel = {static_cast<float>(w->x16) / 16.0f, static_cast<float>(w->y16) / 16.0f};
    return e;
  }
  if (const auto* k = std::get_if<Key>(&what)) {
    e.type = k->down ? Type::KeyDown : Type::KeyUp;
    e.key = k->key;
    return e;
  }
  if (const auto* t = std::get_if<Text>(&what)) {
    e.type = t->editing ? Type::TextEditing : Type::TextInput;
    e.text = t->text;
    e.cursor = t->cursor;
    return e;
  }
  return std::nullopt;
}

std::optional<GameRecord::What> GameRecord::FromInput(const engine::InputEvent& e,
                                                      const engine::PointerGrid& grid) {
  using Type = engine::InputEvent::Type;
  switch (e.type) {
    case Type::PointerDown:
    case Type::PointerMove:
    case Type::PointerUp:
      return Pointer{e.type, e.touch, grid.ToUnits(e.position)};
    case Type::Wheel:
      return Wheel{grid.ToUnits(e.position), sixteenths(e.wheel.x), sixteenths(e.wheel.y)};
    case Type::KeyDown:
    case Type::KeyUp:
      return Key{e.type == Type::KeyDown, e.key};
    case Type::TextInput:
    case Type::TextEditing:
      return Text{e.type == Type::TextEditing, e.text, e.cursor};
  }
  return std::nullopt;
}

const GameRecord::End* GameRecord::end() const {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (const auto* e = std::get_if<End>(&it->what)) return e;
  return nullptr;
}

const GameRecord::Anchor* GameRecord::anchor() const {
  for (const Entry& entry : entries) {
    // A resume begins another session, so an anchor after it would not be the first session's.
    if (std::holds_alternative<Resume>(entry.what)) return nullptr;
    if (const auto* a = std::get_if<Anchor>(&entry.what)) return a;
  }
  return nullptr;
}

std::optional<std::int64_t> GameRecord::StartClockMs() const {
  if (const Anchor* a = anchor()) return a->clock.startMs;
  return std::nullopt;
}
