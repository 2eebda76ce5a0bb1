/*
 * Feeds hand-built SDL events to SdlInput::Translate and checks the engine input events it
 * appends, with no window opened. The small builders fill in an event, and translate runs a list
 * of them through one SdlInput in order. That object carries state from event to event: the sizes
 * used for scaling, the finger that drives the pointer and the last mouse position, which a wheel
 * event uses. The order of events therefore matters, and the table tests make a new SdlInput for
 * each case.
 */
#include "app/SdlInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace app {
namespace {

using engine::InputEvent;
using engine::KeyCode;
using engine::Vec2;
using Type = InputEvent::Type;

// The default device id of 0 stands for a real mouse; SDL marks mouse events it makes from touches
// with SDL_TOUCH_MOUSEID instead.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y down, unlike the
// window coordinates of mouse events.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

// Takes the caller's SdlInput by reference, so a test can set it up first and look at its state
// afterwards. The result of each Translate is not checked here; dropped events show as missing
// entries.
std::vector<InputEvent> translate(SdlInput& input, const std::vector<SDL_Event>& events) {
  std::vector<InputEvent> out;
  for (const SDL_Event& e : events) input.Translate(e, out);
  return out;
}

// A position is scaled by drawable size over window size and then flipped in y. In the last case
// the scale is 600 / 400 = 1.5, so (200, 200) becomes (300, 300) from the top, and y is 1200 - 300
// = 900.
TEST(SdlInput, MouseTurnsIntoPointerEventsInPixelsWithYUp) {
  struct Case {
    int windowW, windowH, drawableW, drawableH;
    int x, y;
    Vec2 expected;
  };
  const Case cases[] = {
      {540, 960, 540, 960, 0, 0, {0, 960}},      // top-left corner
      {540, 960, 540, 960, 540, 960, {540, 0}},  // bottom-right corner
      {540, 960, 540, 960, 100, 300, {100, 660}},
      {540, 960, 1080, 1920, 100, 300, {200, 1320}},  // HiDPI: two pixels per point
      {400, 800, 600, 1200, 200, 200, {300, 900}},
  };
  for (const Case& c : cases) {
    SdlInput input;
    input.SetSizes(c.windowW, c.windowH, c.drawableW, c.drawableH);
    const auto out =
        translate(input, {mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), mouseMotion(c.x, c.y),
                          mouseButton(SDL_MOUSEBUTTONUP, c.x, c.y)});
    ASSERT_EQ(out.size(), 3u);
    const Type types[] = {Type::PointerDown, Type::PointerMove, Type::PointerUp};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(out[i].type, types[i]);
      EXPECT_EQ(out[i].position, c.expected) << c.x << "," << c.y;
      EXPECT_FALSE(out[i].touch) << "the mouse";
    }
  }
}

// Touches arrive as finger events too, so taking SDL's mouse copies of them would press the
// pointer twice for one touch. A dropped event returns false and appends nothing.
TEST(SdlInput, OtherButtonsAndTouchCopiesOfTheMouseAreDropped) {
  SdlInput input;
  input.SetSizes(100, 100, 100, 100);
  std::vector<InputEvent> out;
  EXPECT_FALSE(input.Translate(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), out));
  EXPECT_FALSE(input.Translate(
      mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), out));
  EXPECT_FALSE(input.Translate(mouseMotion(5, 5, SDL_TOUCH_MOUSEID), out));
  EXPECT_TRUE(out.empty());
}

TEST(SdlInput, OneFingerAtATimeDrivesThePointer) {
  SdlInput input;
  input.SetSizes(540, 960, 1080, 1920);
  // Finger 7 owns the pointer until it lifts, so seven events give four. Its first point, (0.25,
  // 0.25), becomes x = 0.25 * 1080 = 270 and y = 1920 - 0.25 * 1920 = 1440.
  const auto out = translate(
      input, {
                 finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f),
                 finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f),  // a second finger: ignored
                 finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f),
                 finger(SDL_FINGERUP, 8, 0.8f, 0.8f), finger(SDL_FINGERUP, 7, 1.0f, 0.0f),
                 finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f),  // free again: the next finger takes over
             });
  const std::vector<std::pair<Type, Vec2>> expected = {
      {Type::PointerDown, {270, 1440}},
      {Type::PointerMove, {540, 480}},
      {Type::PointerUp, {1080, 1920}},
      {Type::PointerDown, {0, 0}},
  };
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].type, expected[i].first) << i;
    EXPECT_EQ(out[i].position, expected[i].second) << i;
    EXPECT_TRUE(out[i].touch) << i << ": a finger";
  }
  // Finger 8 is still down after its second press, which came once finger 7 had lifted.
  EXPECT_TRUE(input.fingerDown());
}

TEST(SdlInput, KeysTheGameKnows) {
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  };
  // Several SDL keys may map to one engine key, such as both Control keys or a digit and its
  // keypad twin. Unknown in this table means that no event is expected at all, not an event
  // carrying Unknown.
  const Case cases[] = {
      {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_AC_BACK, KeyCode::Escape},
      {SDLK_RETURN, KeyCode::Return},
      {SDLK_KP_ENTER, KeyCode::Return},
      {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_DELETE, KeyCode::Delete},
      {SDLK_LEFT, KeyCode::Left},
      {SDLK_RIGHT, KeyCode::Right},
      {SDLK_HOME, KeyCode::Home},
      {SDLK_END, KeyCode::End},
      {SDLK_TAB, KeyCode::Tab},
      {SDLK_UP, KeyCode::Up},
      {SDLK_DOWN, KeyCode::Down},
      {SDLK_SPACE, KeyCode::Space},
      {SDLK_RSHIFT, KeyCode::Shift},
      {SDLK_LCTRL, KeyCode::Control},
      {SDLK_RCTRL, KeyCode::Control},
      {SDLK_k, KeyCode::K},
      {SDLK_d, KeyCode::D},
      {SDLK_n, KeyCode::N},
      {SDLK_q, KeyCode::Q},
      {SDLK_F1, KeyCode::F1},
      {SDLK_1, KeyCode::Digit1},
      {SDLK_9, KeyCode::Digit9},
      {SDLK_KP_7, KeyCode::Digit7},
      {SDLK_KP_3, KeyCode::Digit3},
      {SDLK_0, KeyCode::Unknown},
      {SDLK_KP_0, KeyCode::Unknown},
      {SDLK_a, KeyCode::Unknown},
      {SDLK_F2, KeyCode::Unknown},
      {SDLK_F11, KeyCode::Unknown},  // the window's own: full screen
  };
  for (const Case& c : cases) {
    SdlInput input;
    const auto out = translate(input, {key(SDL_KEYDOWN, c.sym), key(SDL_KEYUP, c.sym)});
    if (c.key == KeyCode::Unknown) {
      EXPECT_TRUE(out.empty()) << SDL_GetKeyName(c.sym);  // other letters come only as text
      continue;
    }
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::KeyDown);
    EXPECT_EQ(out[1].type, Type::KeyUp);
    EXPECT_EQ(out[0].key, c.key);
    EXPECT_EQ(out[1].key, c.key);
  }
}

TEST(SdlInput, TextAndCompositionPassThrough) {
  SdlInput input;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "日本");
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  std::strcpy(edit.edit.text, "にほ");
  edit.edit.start = 1;
  SDL_Event longEdit{};
  longEdit.type = SDL_TEXTEDITING_EXT;
  // At 20 characters of three bytes each, this is too long for the 32-byte buffer of an ordinary
  // editing event, so SDL's extended event points to the text instead. The array is local here, so
  // Translate must not free it.
  char composition[] = "とてもながいへんかんちゅうのもじれつです";
  longEdit.editExt.text = composition;
  longEdit.editExt.start = 5;
  const auto out = translate(input, {text, edit, longEdit});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, Type::TextInput);
  EXPECT_EQ(out[0].text, "日本");
  EXPECT_EQ(out[1].type, Type::TextEditing);
  EXPECT_EQ(out[1].text, "にほ");
  EXPECT_EQ(out[1].cursor, 1);
  EXPECT_EQ(out[2].type, Type::TextEditing);
  EXPECT_EQ(out[2].text, composition);
  EXPECT_EQ(out[2].cursor, 5);
}

// The wheel event built here carries no position, so the earlier motion supplies it: y is 200 - 50
// = 150.
TEST(SdlInput, WheelScrollsAtThePointerAwayFromTheUserPositive) {
  SdlInput input;
  input.SetSizes(100, 200, 100, 200);
  std::vector<InputEvent> out;
  input.Translate(mouseMotion(10, 50), out);
  for (Uint32 direction : {Uint32{SDL_MOUSEWHEEL_NORMAL}, Uint32{SDL_MOUSEWHEEL_FLIPPED}}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Only the precise amount is filled in; the whole-number field stays zero, so reading that one
    // would give no scroll.
    e.wheel.preciseY = 2.0f;
    // With the flipped direction SDL reports the amounts reversed, so 2 has to come out as -2.
    e.wheel.direction = direction;
    // Removes the motion's own event on the first pass and the previous wheel event on the second,
    // so the size check counts one event.
    out.clear();
    ASSERT_TRUE(input.Translate(e, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::Wheel);
    EXPECT_EQ(out[0].position, (Vec2{10, 150}));
    EXPECT_EQ(out[0].wheel.y, direction == SDL_MOUSEWHEEL_NORMAL ? 2.0f : -2.0f);
  }
}

TEST(SdlInput, ScreenRectanglesBecomeWindowRectanglesForTheIme) {
  SdlInput input;
  // Two pixels make one window point, so the field's 400 x 100 pixels become 200 x 50. An SDL_Rect
  // starts at its top-left corner with y down, so its y comes from the upper edge at 1800, not
  // from the lower one.
  input.SetSizes(540, 960, 1080, 1920);  // HiDPI
  // A field 400 x 100 pixels whose bottom-left is at (100, 1700) pixels, y up.
  const SDL_Rect r = input.ScreenRectToWindow({100, 1700}, {500, 1800});
  EXPECT_EQ(r.x, 50);
  EXPECT_EQ(r.y, 60);  // (1920 - 1800) / 2 from the top
  EXPECT_EQ(r.w, 200);
  EXPECT_EQ(r.h, 50);
  // The corners may come in either order.
  const SDL_Rect s = input.ScreenRectToWindow({500, 1800}, {100, 1700});
  EXPECT_EQ(std::tie(s.x, s.y, s.w, s.h), std::tie(r.x, r.y, r.w, r.h));
}

}  // namespace
}  // namespace app
