// A one-line text entry: a click selects it for keyboard and IME input, the
// typed text goes in at the caret (whole UTF-8 code points only), an IME
// composition is shown in place, underlined, until it is committed.
//
// The field's object carries a raycast-target graphic (its background);
// `textComponent` shows the value, `placeholder` is shown while it is empty.
// Editing ends on Return, on a click elsewhere, when the field is switched
// off or stops being interactable (itself or through an opacity group).
// While it is edited the field takes every key but Escape, Tab, F1 and those
// with Control held, so the keys a player types reach nothing else.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Text;

class InputField : public Component, public IPointerClickHandler, public ITextInputHandler {
 public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  // Longest value in code points; 0 for no limit.
  int characterLimit = 0;
  bool interactable = true;
  // Called with the new value after every change of it.
  std::function<void(const std::string&)> onValueChanged;
  // Called with the value when an editing session ends.
  std::function<void(const std::string&)> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the value (control characters and broken UTF-8 removed, cut to
  // the limit); the caret goes to the end. SetText reports a change.
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);

  bool IsInteractable() const;
  bool isFocused() const { return focused_; }
  // Byte offset of the caret in text(), always at a code point boundary.
  int caretPosition() const { return static_cast<int>(caret_); }
  // The IME text being composed (not yet part of the value).
  const std::string& composition() const { return composition_; }

  // Selects the field as a click would (caret at the end); ignored when not interactable.
  void ActivateInputField();
  // Ends editing; onEndEdit runs if the field was being edited.
  void DeactivateInputField();

  void Start() override;
  void Update() override;
  // Frames while focused, to let go once the field stops taking input.
  Due UpdateDue() const override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnTextInput(const std::string& utf8) override;
  void OnTextEditing(const std::string& composition, int cursor) override;
  bool OnKeyDown(const KeyEventData& e) override;
  void OnDeselect() override;

 private:
  bool setValue_(std::string_view value);  // true when the value changed
  void changed_();
  void endEdit_();
  void refresh_();

  std::string text_;
  size_t caret_ = 0;  // bytes
  std::string composition_;
  size_t compositionCursor_ = 0;  // bytes into composition_
  bool focused_ = false;
};

}  // namespace engine
