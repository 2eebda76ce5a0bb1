#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is broken
// (stray continuation, overlong form, surrogate, past U+10FFFF, cut short).
size_t sequenceLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = byte(0);
  size_t length;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (byte(1) < lo || byte(1) > hi) return 0;
  for (size_t k = 2; k < length; ++k)
    if (!isContinuation(byte(k))) return 0;
  return length;
}

// Keeps the well-formed, printable code points of one line of text.
std::string sanitize(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = sequenceLength(s, i);
    if (n == 0) {
      ++i;
      continue;
    }
    const auto lead = static_cast<unsigned char>(s[i]);
    const bool c0 = n == 1 && (lead < 0x20 || lead == 0x7F);
    const bool c1 = n == 2 && lead == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
    if (!c0 && !c1) out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

// Code point steps over valid UTF-8.
size_t nextBoundary(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}
size_t previousBoundary(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && isContinuation(static_cast<unsigned char>(s[i]))) --i;
  return i;
}
size_t codePointCount(std::string_view s) {
  return static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return !isContinuation(static_cast<unsigned char>(c)); }));
}
// Byte offset of the n-th code point (the end when there are fewer).
size_t offsetOfCodePoint(const std::string& s, size_t n) {
  size_t i = 0;
  while (n-- > 0 && i < s.size()) i = nextBoundary(s, i);
  return i;
}

}  // namespace

bool InputField::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

bool InputField::setValue_(std::string_view value) {
  std::string clean = sanitize(value);
  if (characterLimit > 0)
    clean.resize(offsetOfCodePoint(clean, static_cast<size_t>(characterLimit)));
  caret_ = clean.size();
  if (clean == text_) return false;
  text_ = std::move(clean);
  return true;
}

void InputField::SetText(std::string_view value) {
  const bool changed = setValue_(value);
  refresh_();
  if (changed) changed_();
}

void InputField::SetTextWithoutNotify(std::string_view value) {
  setValue_(value);
  refresh_();
}

void InputField::changed_() {
  if (onValueChanged) onValueChanged(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  caret_ = text_.size();
  composition_.clear();
  compositionCursor_ = 0;
  refresh_();
  if (EventSystem* events = EventSystem::Current()) events->SetSelected(gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  EventSystem* events = EventSystem::Current();
  if (events && events->selected() == gameObject())
    events->SetSelected(nullptr);  // comes back through OnDeselect
  endEdit_();
}

void InputField::OnDeselect() { endEdit_(); }

void InputField::endEdit_() {
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  compositionCursor_ = 0;
  refresh_();
  if (onEndEdit) onEndEdit(text_);
}

void InputField::Start() { refresh_(); }

void InputField::Update() {
  if (focused_ && !IsInteractable()) DeactivateInputField();
}

void InputField::OnDisable() {
  // The event system no longer reaches a switched-off field, so end here.
  const bool wasFocused = focused_;
  endEdit_();
  EventSystem* events = EventSystem::Current();
  if (wasFocused && events && events->selected() == gameObject()) events->SetSelected(nullptr);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || !IsInteractable()) return;
  composition_.clear();  // a commit replaces the composition
  compositionCursor_ = 0;
  std::string insert = sanitize(utf8);
  if (characterLimit > 0) {
    const size_t used = codePointCount(text_);
    const size_t limit = static_cast<size_t>(characterLimit);
    insert.resize(used >= limit ? 0 : offsetOfCodePoint(insert, limit - used));
  }
  if (insert.empty()) {
    refresh_();
    return;
  }
  text_.insert(caret_, insert);
  caret_ += insert.size();
  refresh_();
  changed_();
}

void InputField::OnTextEditing(const std::string& composition, int cursor) {
  if (!focused_ || !IsInteractable()) return;
  composition_ = sanitize(composition);
  compositionCursor_ = offsetOfCodePoint(composition_, static_cast<size_t>(std::max(cursor, 0)));
  refresh_();
}

bool InputField::OnKeyDown(const KeyEventData& e) {
  if (!focused_ || !IsInteractable()) return false;
  // While composing, the keys belong to the IME.
  if (!composition_.empty()) return true;
  if (e.control || e.key == KeyCode::Escape || e.key == KeyCode::Tab || e.key == KeyCode::F1)
    return false;
  switch (e.key) {
    case KeyCode::Return:
      DeactivateInputField();
      return true;
    case KeyCode::Backspace:
      if (caret_ > 0) {
        const size_t from = previousBoundary(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        refresh_();
        changed_();
      }
      return true;
    case KeyCode::Delete:
      if (caret_ < text_.size()) {
        text_.erase(caret_, nextBoundary(text_, caret_) - caret_);
        refresh_();
        changed_();
      }
      return true;
    case KeyCode::Left:
      caret_ = previousBoundary(text_, caret_);
      break;
    case KeyCode::Right:
      caret_ = nextBoundary(text_, caret_);
      break;
    case KeyCode::Home:
      caret_ = 0;
      break;
    case KeyCode::End:
      caret_ = text_.size();
      break;
    default:
      return true;  // typed as text (the letters and digits), or of no use here
  }
  refresh_();
  return true;
}

void InputField::refresh_() {
  const bool empty = text_.empty() && composition_.empty();
  if (Text* placeholderText = placeholder.Get()) placeholderText->SetEnabled(empty);
  Text* shown = textComponent.Get();
  if (!shown) return;
  if (!focused_) {
    shown->text = text_;
    shown->caretIndex = -1;
    shown->underlineBegin = shown->underlineEnd = 0;
    return;
  }
  shown->text = text_;
  shown->text.insert(caret_, composition_);
  shown->caretIndex = static_cast<int>(caret_ + compositionCursor_);
  shown->underlineBegin = static_cast<int>(caret_);
  shown->underlineEnd = static_cast<int>(caret_ + composition_.size());
}

}  // namespace engine
