/*
 * Edits one line of UTF-8 text from the events the event system delivers to the selected object. A
 * click focuses the field and selects it there; text, composition and keys then change text_,
 * composition_ and caret_, and refresh_ copies the result into the Text components. Offsets are in
 * bytes and kept on code point boundaries, while the limit counts code points. The ways of ending
 * an edit meet in endEdit_, whose focused_ test makes onEndEdit run once per session.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Keeps the well-formed, printable code points of one line of text.
std::string sanitize(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = Utf8::SequenceLength(s, i);
    // A byte that starts no well-formed sequence is skipped alone, and reading resumes at the next
    // one.
    if (n == 0) {
      ++i;
      continue;
    }
    const auto lead = static_cast<unsigned char>(s[i]);
    const bool c0 = n == 1 && (lead < 0x20 || lead == 0x7F);
    // The C1 controls U+0080 to U+009F are encoded as C2 80 to C2 9F; C2 A0 and above is kept.
    const bool c1 = n == 2 && lead == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
    if (!c0 && !c1) out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

bool InputField::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

bool InputField::setValue_(std::string_view value) {
  std::string clean = sanitize(value);
  // The limit becomes a byte offset so the cut never splits a character: "héllo" with a limit of 3
  // is cut to 4 bytes, "hél".
  if (characterLimit > 0)
    clean.resize(Utf8::OffsetOfCodePoint(clean, static_cast<size_t>(characterLimit)));
  caret_ = clean.size();
  if (clean == text_) return false;
  text_ = std::move(clean);
  return true;
}

void InputField::SetText(std::string_view value) {
  const bool changed = setValue_(value);
  // The display is updated before the callback runs, and also when the value is unchanged, since
  // the caret has moved to the end.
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
  // A click into a field already being edited stops here and leaves its caret in place.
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
  // After the deselect above this finds focused_ false and does nothing; it does the work when
  // there is no event system or something else is selected.
  endEdit_();
}

void InputField::OnDeselect() { endEdit_(); }

void InputField::endEdit_() {
  if (!focused_) return;
  // Cleared before the callback, so an onEndEdit that deactivates the field again returns at once.
  // An uncommitted composition is dropped, not added to the value.
  focused_ = false;
  composition_.clear();
  compositionCursor_ = 0;
  refresh_();
  if (onEndEdit) onEndEdit(text_);
}

void InputField::Start() { refresh_(); }

Due InputField::UpdateDue() const { return focused_ ? Due::Now() : Due::Never(); }

void InputField::Update() {
  if (focused_ && !IsInteractable()) DeactivateInputField();
}

void InputField::OnDisable() {
  // The event system no longer reaches a switched-off field, so end here.
  const bool wasFocused = focused_;
  endEdit_();
  EventSystem* events = EventSystem::Current();
  // Compared after endEdit_, because onEndEdit may have selected another object, which must keep
  // its selection.
  if (wasFocused && events && events->selected() == gameObject()) events->SetSelected(nullptr);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || !IsInteractable()) return;
  composition_.clear();  // a commit replaces the composition
  compositionCursor_ = 0;
  std::string insert = sanitize(utf8);
  if (characterLimit > 0) {
    const size_t used = Utf8::CodePointCount(text_);
    const size_t limit = static_cast<size_t>(characterLimit);
    // With a limit of 5 and 3 code points used, "abc" is cut to "ab". The comparison keeps limit -
    // used from wrapping when the value is already over the limit.
    insert.resize(used >= limit ? 0 : Utf8::OffsetOfCodePoint(insert, limit - used));
  }
  if (insert.empty()) {
    // Nothing is inserted, but the composition cleared above must still leave the display.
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
  compositionCursor_ =
      Utf8::OffsetOfCodePoint(composition_, static_cast<size_t>(std::max(cursor, 0)));
  refresh_();
}

bool InputField::OnKeyDown(const KeyEventData& e) {
  if (!focused_ || !IsInteractable()) return false;
  // While composing, the keys belong to the IME.
  if (!composition_.empty()) return true;
  // Returning false lets the event system offer the key to the handlers on its route.
  if (e.control || e.key == KeyCode::Escape || e.key == KeyCode::Tab || e.key == KeyCode::F1)
    return false;
  switch (e.key) {
    case KeyCode::Return:
      DeactivateInputField();
      return true;
    case KeyCode::Backspace:
      // With "aé" and the caret at byte 3, the previous boundary is 1, so both bytes of "é" go. At
      // the start nothing is erased, but the key is still taken.
      if (caret_ > 0) {
        const size_t from = Utf8::PreviousBoundary(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        refresh_();
        changed_();
      }
      return true;
    case KeyCode::Delete:
      if (caret_ < text_.size()) {
        text_.erase(caret_, Utf8::NextBoundary(text_, caret_) - caret_);
        refresh_();
        changed_();
      }
      return true;
    case KeyCode::Left:
      caret_ = Utf8::PreviousBoundary(text_, caret_);
      break;
    case KeyCode::Right:
      caret_ = Utf8::NextBoundary(text_, caret_);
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
  // The composition is spliced into the shown copy only. Text "ab" with the caret at 1,
  // composition "xy" and its cursor at 2 shows "axyb", caret at 3, underlined from 1 to 3.
  shown->text = text_;
  shown->text.insert(caret_, composition_);
  shown->caretIndex = static_cast<int>(caret_ + compositionCursor_);
  shown->underlineBegin = static_cast<int>(caret_);
  shown->underlineEnd = static_cast<int>(caret_ + composition_.size());
}

}  // namespace engine
