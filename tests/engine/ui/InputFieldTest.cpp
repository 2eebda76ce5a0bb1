/*
 * Drives one text input field through a canvas and the event system and checks its value, caret,
 * shown text and callbacks. SetUp() builds the field with its two Text children, a button to click
 * away to, and handlers that append to `changes` and `ends`. Focus() has to come before Run(),
 * because typed input reaches a field only while it is being edited. Run() feeds each Step and
 * then a Frame(), so the effects are in place when it returns. Table tests call SetUp() again for
 * each case, which replaces the objects behind the fixture's pointers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestRig.h"

namespace {

using engine::GameObject;
using engine::InputField;
using engine::KeyCode;
using engine::Text;

// One input action: committed text, a key, or an IME composition.
struct Step {
  // Decides which other members count: Run() reads `text` for cType, `key` for cKey, and `text`
  // with `cursor` for cCompose.
  enum Kind { cType, cKey, cCompose } kind;
  std::string text;
  KeyCode key = KeyCode::Unknown;
  int cursor = 0;
};
Step T(std::string s) { return {Step::cType, std::move(s)}; }
// The empty braces stand for `text`, since aggregate initialisation goes by member order; `cursor`
// keeps its default.
Step K(KeyCode k) { return {Step::cKey, {}, k}; }
Step C(std::string s, int cursor) {
  return {Step::cCompose, std::move(s), KeyCode::Unknown, cursor};
}

class InputFieldTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    fieldObject = Box("field", canvas, {0, 300}, {600, 100});
    field = fieldObject->AddComponent<InputField>();
    shown = Box("text", fieldObject, {0, 0}, {560, 80}, false)->AddComponent<Text>();
    placeholder = Box("placeholder", fieldObject, {0, 0}, {560, 80}, false)
                      ->AddComponent<Text>("Your name", 40.0f);
    field->textComponent = shown;
    field->placeholder = placeholder;
    field->onValueChanged = [this](const std::string& v) { changes.push_back(v); };
    // The handlers write into the fixture, so what they recorded can still be read after the field
    // itself has been destroyed.
    field->onEndEdit = [this](const std::string& v) { ends.push_back(v); };
    elsewhere = Box("elsewhere", canvas, {0, -300}, {300, 100});
    elsewhere->AddComponent<engine::Button>()->AddListener([this] { ++buttonClicks; });
    // These members belong to the fixture, not the scene, so without a reset a repeated SetUp()
    // would carry one case's records into the next. Clearing after the wiring also drops anything
    // reported during it.
    changes.clear();
    ends.clear();
    buttonClicks = 0;
    Frame();
  }

  void Focus() { Click(At(fieldObject)); }
  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      switch (s.kind) {
        case Step::cType:
          Type(s.text);
          break;
        case Step::cKey:
          Key(s.key);
          break;
        case Step::cCompose:
          Compose(s.text, s.cursor);
          break;
      }
      // One frame per step keeps the steps separate edits: T("ab") and T("x") can report two
      // changes, while a single T("abc") reports one.
      Frame();
    }
  }
  // The caret is a byte offset into UTF-8, always expected on a code point boundary. In "aé日" a
  // caret behind the é is 3 (one byte plus two), and this returns "aé".
  std::string BeforeCaret() const {
    return field->text().substr(0, static_cast<size_t>(field->caretPosition()));
  }
  // Begin and end are byte offsets into the shown text, end exclusive. With "にほ" composed inside
  // "ab" the shown text is "aにほb" and the range is 1 to 7; equal offsets give an empty string.
  std::string Underlined() const {
    return shown->text.substr(static_cast<size_t>(shown->underlineBegin),
                              static_cast<size_t>(shown->underlineEnd - shown->underlineBegin));
  }

  GameObject* fieldObject = nullptr;
  InputField* field = nullptr;
  Text* shown = nullptr;
  Text* placeholder = nullptr;
  GameObject* elsewhere = nullptr;
  std::vector<std::string> changes, ends;
  int buttonClicks = 0;
};

TEST_F(InputFieldTest, ClickSelectsAndAClickElsewhereEndsEditing) {
  struct Case {
    const char* name;
    bool onField, onButton;  // where the second click lands (else empty space)
    bool stillFocused;
  };
  const Case cases[] = {
      {"on another button", false, true, false},
      {"on empty space", false, false, false},
      {"on the field again", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    field->SetTextWithoutNotify("abc");
    Focus();
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(events().selected(), fieldObject);
    EXPECT_TRUE(events().WantsTextInput());
    EXPECT_EQ(shown->caretIndex, 3) << "the caret starts at the end";

    // `onField` is tested first, then `onButton`; with both false the click goes to a spot on the
    // canvas clear of both boxes. The click on the field lands 100 units off its centre, and the
    // caret is still expected at the end.
    const engine::Vec2 second = c.onField    ? At(fieldObject, {100, 0})
                                : c.onButton ? At(elsewhere)
                                             : At(canvas, {0, -800});
    Click(second);
    EXPECT_EQ(field->isFocused(), c.stillFocused);
    EXPECT_EQ(events().WantsTextInput(), c.stillFocused);
    // Leaving reports the current value even though the user typed nothing: "abc" came from
    // SetTextWithoutNotify().
    EXPECT_EQ(ends, c.stillFocused ? std::vector<std::string>{} : std::vector<std::string>{"abc"});
    EXPECT_EQ(buttonClicks, c.onButton ? 1 : 0) << "the click elsewhere still does its own work";
    // An index of -1 means no caret is drawn.
    EXPECT_EQ(shown->caretIndex, c.stillFocused ? 3 : -1);

    // Shows where the keyboard really goes after the second click: a field still in focus becomes
    // "abcd", one that was left keeps "abc".
    Type("d");
    Frame();
    EXPECT_EQ(field->text(), c.stillFocused ? "abcd" : "abc");
  }
}

// Hex escapes in C++ take as many hex digits as follow, so the tables split literals such as
// "\x7f" "d"; joined, the d would become part of the escape.
TEST_F(InputFieldTest, EditsWholeCodePointsAtTheCaret) {
  using KC = KeyCode;
  struct Case {
    const char* name;
    // In code points; 0 means no limit.
    int limit;
    std::vector<Step> steps;
    std::string text, beforeCaret;
    // Counts reports, one for each step that altered the value. Caret moves, ignored keys and
    // inserts with nothing left to add report nothing.
    size_t changes;
  };
  // Delete case: "a😀b" is 1+4+1 bytes, two Lefts take the caret from 6 to 5 to 1, and Delete
  // removes four bytes, leaving "ab" with the caret at 1. Middle insert case: limit 4 with "ab"
  // present leaves room for two, so "xyz" at the start adds only "xy" and the caret stops behind
  // it. In the broken UTF-8 case the "(" after a bad byte survives, so dropping bytes must not
  // swallow valid text behind them.
  const Case cases[] = {
      {"plain typing", 0, {T("abc")}, "abc", "abc", 1},
      {"backspace takes a four-byte code point",
       0,
       {T("aé日😀"), K(KC::Backspace)},
       "aé日",
       "aé日",
       2},
      {"backspace takes three- and two-byte ones",
       0,
       {T("aé日"), K(KC::Backspace), K(KC::Backspace)},
       "a",
       "a",
       3},
      {"left steps over one code point", 0, {T("日本"), K(KC::Left), T("x")}, "日x本", "日x", 2},
      {"right after home", 0, {T("😀é"), K(KC::Home), K(KC::Right), T("-")}, "😀-é", "😀-", 2},
      {"home and end",
       0,
       {T("héllo"), K(KC::Home), T(">"), K(KC::End), T("<")},
       ">héllo<",
       ">héllo<",
       3},
      {"delete takes the code point after the caret",
       0,
       {T("a😀b"), K(KC::Left), K(KC::Left), K(KC::Delete)},
       "ab",
       "a",
       2},
      {"keys at the ends do nothing",
       0,
       {K(KC::Backspace), K(KC::Delete), K(KC::Left), T("x"), K(KC::Right), K(KC::Delete),
        K(KC::Home), K(KC::Backspace)},
       "x",
       "",
       1},
      {"other keys ignored", 0, {T("a"), K(KC::Tab), K(KC::Escape), K(KC::Unknown)}, "a", "a", 1},
      {"control characters dropped",
       0,
       {T("a\nb\tc\x7f"
          "d\xC2\x85"
          "e\r")},
       "abcde",
       "abcde",
       1},
      {"broken UTF-8 dropped",
       0,
       {T("a\xC3(b\xED\xA0\x80"
          "c\xF4\x90\x80\x80"
          "d\xC0\xAF"
          "e\x80"
          "f\xE0\x80\xAF"
          "g\xE6\x97")},
       "a(bcdefg",
       "a(bcdefg",
       1},
      {"nothing valid, no change", 0, {T("\xFF\xFE\n")}, "", "", 0},
      {"limit counts code points", 3, {T("日本語テ"), T("x")}, "日本語", "日本語", 1},
      {"limit cuts an insert in the middle", 4, {T("ab"), K(KC::Home), T("xyz")}, "xyab", "xy", 2},
      {"room again after a backspace", 2, {T("ab"), K(KC::Backspace), T("😀😀")}, "a😀", "a😀", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    field->characterLimit = c.limit;
    Focus();
    Run(c.steps);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(BeforeCaret(), c.beforeCaret);
    EXPECT_EQ(shown->text, c.text);
    // With no composition open the shown text equals the value, so both offsets have to agree.
    EXPECT_EQ(shown->caretIndex, field->caretPosition());
    EXPECT_EQ(changes.size(), c.changes);
    // back() on an empty vector is undefined, and the case with no valid input reports no change
    // at all.
    if (!changes.empty()) {
      EXPECT_EQ(changes.back(), c.text);
    }
  }
}

TEST_F(InputFieldTest, CompositionIsShownUnderlinedAtTheCaret) {
  struct Case {
    std::string composition;
    int cursor;  // code points into the composition
    std::string shownText, beforeCaret;
  };
  // The cursor is clamped to the composition: 9 acts as 2 and -3 as 0. Cursor 1 puts the shown
  // caret at byte 4, one for the "a" and three for "に".
  const Case cases[] = {
      {"にほ", 0, "aにほb", "a"},     {"にほ", 1, "aにほb", "aに"}, {"にほ", 2, "aにほb", "aにほ"},
      {"にほ", 9, "aにほb", "aにほ"}, {"にほ", -3, "aにほb", "a"},  {"", 0, "ab", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.composition + " @" + std::to_string(c.cursor));
    SetUp();
    Focus();
    // Left moves the caret between a and b, so the composition has text on both sides and a wrong
    // insertion point would show.
    Run({T("ab"), K(KeyCode::Left), C(c.composition, c.cursor)});
    EXPECT_EQ(field->text(), "ab") << "a composition is not yet the value";
    // The single report comes from typing "ab"; composing adds none.
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(shown->text, c.shownText);
    EXPECT_EQ(Underlined(), c.composition);
    // The caret index counts within the shown text, composition included, so it can differ from
    // caretPosition(), which counts within the value.
    EXPECT_EQ(shown->text.substr(0, static_cast<size_t>(shown->caretIndex)), c.beforeCaret);
  }
}

TEST_F(InputFieldTest, CommittedCompositionReplacesTheUnderlinedText) {
  Focus();
  // The second composition replaces the first instead of adding to it: the field must hold "にほ",
  // not "ににほ".
  Run({T("ab"), K(KeyCode::Left), C("に", 1), C("にほ", 2)});
  // While composing, editing keys and Return belong to the IME.
  Run({K(KeyCode::Backspace), K(KeyCode::Left), K(KeyCode::Return)});
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->composition(), "にほ");
  EXPECT_EQ(field->text(), "ab");

  // Committed text need not match the composition. Here "日本" goes in at byte 1, the composition is
  // discarded, and the caret ends at 1+6 = 7.
  Run({T("日本")});
  EXPECT_EQ(field->text(), "a日本b");
  EXPECT_EQ(BeforeCaret(), "a日本");
  EXPECT_TRUE(field->composition().empty());
  EXPECT_EQ(shown->text, "a日本b");
  EXPECT_EQ(shown->underlineBegin, shown->underlineEnd);
  // Two composition updates and three swallowed keys lie between these entries, and none of them
  // may report.
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a日本b"}));

  // With the composition gone, editing keys act on the value again, here removing 本.
  Run({K(KeyCode::Backspace)});
  EXPECT_EQ(field->text(), "a日b");
}

TEST_F(InputFieldTest, PlaceholderShowsWhileNothingIsTyped) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool placeholderShown;
  };
  const Case cases[] = {
      {"empty", {}, true},
      {"typed", {T("x")}, false},
      {"typed and erased", {T("x"), K(KeyCode::Backspace)}, true},
      {"composing", {C("か", 1)}, false},
      {"composition dropped", {C("か", 1), C("", 0)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    EXPECT_TRUE(placeholder->enabled());
    Focus();
    Run(c.steps);
    // Focus alone does not hide the placeholder, as the case without steps shows, but an open
    // composition does although the value is still empty.
    EXPECT_EQ(placeholder->enabled(), c.placeholderShown);
  }
  // No Frame() runs between these calls, so the placeholder has to follow SetText() at once.
  field->SetText("set");
  EXPECT_FALSE(placeholder->enabled());
  field->SetText("");
  EXPECT_TRUE(placeholder->enabled());
}

TEST_F(InputFieldTest, SetTextCleansCutsAndReportsRealChanges) {
  struct Case {
    const char* name;
    std::string value;
    int limit;
    std::string expected;
    bool reported;
  };
  // Whether a change is reported depends on the value after cleaning and cutting: the broken bytes
  // reduce to "seed", which the field already holds, so nothing is reported.
  const Case cases[] = {
      {"plain", "hello", 0, "hello", true},
      {"one line", "line\nbreak", 0, "linebreak", true},
      {"cut to the limit", "日本語です", 2, "日本", true},
      {"same value", "seed", 0, "seed", false},
      {"broken bytes",
       "se\xFF"
       "ed",
       0, "seed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    field->SetTextWithoutNotify("seed");
    // Set after the seed, because the limit of 2 in one case is below the seed's four characters
    // and is meant for the new value.
    field->characterLimit = c.limit;
    field->SetText(c.value);
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_EQ(shown->text, c.expected);
    EXPECT_EQ(changes.size(), c.reported ? 1u : 0u);
  }
  // Reads what the last case left behind, so the table has to end with a case that reports no
  // change.
  EXPECT_TRUE(changes.empty()) << "SetTextWithoutNotify reports nothing";
}

TEST_F(InputFieldTest, SetTextWhileEditingPutsTheCaretAtTheEnd) {
  Focus();
  // Home puts the caret at 0, so a caret left alone by SetText() would give "!日本".
  Run({T("ab"), K(KeyCode::Home)});
  field->SetText("日本");
  Run({T("!")});
  EXPECT_EQ(field->text(), "日本!");
  EXPECT_EQ(BeforeCaret(), "日本!");
}

TEST_F(InputFieldTest, NonInteractableFieldCannotBeSelectedOrTypedInto) {
  struct Case {
    const char* name;
    bool fieldInteractable, parentGroup, ownGroup;
  };
  const Case cases[] = {
      {"all interactable", true, true, true},
      {"field switched off", false, true, true},
      {"group above off", true, false, true},
      {"group on the field off", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    field->interactable = c.fieldInteractable;
    canvas->AddComponent<engine::CanvasGroup>()->interactable = c.parentGroup;
    fieldObject->AddComponent<engine::CanvasGroup>()->interactable = c.ownGroup;
    // One switch turned off anywhere is enough, whether on the field, its own group or a group
    // above it.
    const bool usable = c.fieldInteractable && c.parentGroup && c.ownGroup;
    Focus();
    Run({T("typed")});
    EXPECT_EQ(field->isFocused(), usable);
    EXPECT_EQ(events().selected() == fieldObject, usable);
    EXPECT_EQ(field->text(), usable ? "typed" : "");
    // This also holds for the usable case, since that field is still being edited at this point.
    EXPECT_TRUE(ends.empty()) << "a field never edited reports no end of editing";
  }
}

TEST_F(InputFieldTest, EditingEndsOnceWhenTheFieldStopsBeingUsable) {
  struct Case {
    const char* name;
    // The lambdas capture the fixture and read `field`, `fieldObject` and `canvas` when called, so
    // they act on the objects of the latest SetUp() although the table is built before the loop.
    std::function<void()> end;
  };
  const Case cases[] = {
      {"Return once the composition is gone",
       [this] {
         // Return belongs to the IME while a composition is open, so the composition has to be
         // emptied before Return can end the editing.
         Compose("", 0);
         Key(KeyCode::Return);
       }},
      {"group turns non-interactable",
       [this] { canvas->AddComponent<engine::CanvasGroup>()->interactable = false; }},
      {"field turns non-interactable", [this] { field->interactable = false; }},
      {"switched off", [this] { fieldObject->SetActive(false); }},
      {"deactivated by code", [this] { field->DeactivateInputField(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Focus();
    // Leaves "name" as the value with "x" still being composed, so each way of ending also has to
    // deal with an open composition.
    Run({T("name"), C("x", 1)});
    c.end();
    // A second frame gives a repeated end report the chance to show up; `ends` must still hold one
    // entry.
    Frame(2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(events().WantsTextInput()) << "the platform's text input stops";
    EXPECT_EQ(ends, (std::vector<std::string>{"name"}));
    EXPECT_TRUE(field->composition().empty());
    EXPECT_EQ(shown->text, "name") << "the unfinished composition is dropped";
    Run({T("more")});
    EXPECT_EQ(field->text(), "name");
  }
}

TEST_F(InputFieldTest, DestroyedFieldReleasesTheKeyboard) {
  Focus();
  // From the next Frame() on, `field` and `fieldObject` must not be used; the checks below go
  // through the event system and the fixture's records.
  engine::Destroy(fieldObject);
  Frame();
  EXPECT_FALSE(events().WantsTextInput());
  Run({T("after")});  // goes nowhere, harms nothing
  // The end of editing is still reported once, with the empty value.
  EXPECT_EQ(ends, (std::vector<std::string>{""}));
}

TEST_F(InputFieldTest, ClickOnAnotherFieldMovesTheFocus) {
  GameObject* otherObject = Box("other", canvas, {0, 0}, {600, 100});
  // This field gets no Text and no handlers, so `ends` records only the first field and the second
  // is checked through text().
  auto* other = otherObject->AddComponent<InputField>();
  Frame();
  Focus();
  Run({T("one")});
  Click(At(otherObject));
  Run({T("two")});
  EXPECT_EQ(ends, (std::vector<std::string>{"one"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(other->isFocused());
  EXPECT_EQ(events().selected(), otherObject);
  EXPECT_EQ(field->text(), "one");
  EXPECT_EQ(other->text(), "two");
}

// Regression: an end-of-edit handler that moves the focus on (Return in one
// field selecting the next) used to lose the new selection.
TEST_F(InputFieldTest, EndEditHandlerCanSelectTheNextField) {
  GameObject* nextObject = Box("next", canvas, {0, 0}, {600, 100});
  auto* next = nextObject->AddComponent<InputField>();
  // Replaces the recorder from SetUp(), so `ends` stays empty in this test.
  field->onEndEdit = [next](const std::string&) { next->ActivateInputField(); };
  Frame();
  Focus();
  // Return and the text after it are one Frame() apart, so the new field must already accept
  // typing by then.
  Run({T("first"), K(KeyCode::Return), T("second")});
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(next->isFocused());
  EXPECT_EQ(events().selected(), nextObject);
  EXPECT_EQ(field->text(), "first");
  EXPECT_EQ(next->text(), "second");
}

}  // namespace
