/*
 * Parses single script lines and compares the outcome with tables of expected commands, reasons
 * and drag points. Parse gives back one of three results, a command, a skip or an error; commandOf
 * and errorOf each unwrap one of them, so a test states which outcome it wants by the helper it
 * calls. Drag lines also depend on words registered through engine::DebugHooks, and the tests that
 * use them hold those registrations while they parse. The last test is separate: it checks the
 * Printable function, which turns text into a form with no raw control characters and a limited
 * length.
 */
#include "app/ScriptParser.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/DebugHooks.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;
using PointKind = ScriptPoint::Kind;

// An error is reported as a non-fatal failure and a default command comes back, so the caller's
// loop goes on to its other cases. A skipped line adds no failure here; it shows only where the
// default command differs from what the caller expects.
ScriptCommand commandOf(const std::string& line) {
  const auto r = ScriptParser::Parse(line);
  if (const auto* e = std::get_if<ScriptParser::Error>(&r))
    ADD_FAILURE() << line << ": " << e->message;
  const auto* c = std::get_if<ScriptCommand>(&r);
  return c ? *c : ScriptCommand{};
}

// Gives an empty string when the line parses or is skipped. A search for a non-empty reason then
// finds nothing, so a line that is wrongly accepted fails its case.
std::string errorOf(const std::string& line) {
  const auto r = ScriptParser::Parse(line);
  const auto* e = std::get_if<ScriptParser::Error>(&r);
  return e ? e->message : std::string();
}

TEST(ScriptParser, BlankAndCommentLinesAreSkipped) {
  // The lone "\r" is what a blank line of a CRLF file leaves once it is split at "\n". In "#frames
  // 10" the mark touches a valid command, which still must not run.
  for (const char* line :
       {"", "   ", "\t", "# a comment", "   # indented comment", "\r", "#frames 10"}) {
    EXPECT_TRUE(std::holds_alternative<ScriptParser::Skip>(ScriptParser::Parse(line)))
        << "'" << line << "'";
  }
}

// Waits are given in seconds and stored as frames at 60 a second: 2.5e-1 is 0.25 s, so 15 frames.
// A part of a frame goes up in both cases here, 0.01 s (0.6 of a frame) to 1 and 1.01 s (60.6) to
// 61, which rounding up and rounding to nearest both satisfy.
TEST(ScriptParser, FramesAndWaitCountWholeFrames) {
  struct Case {
    const char* line;
    Kind kind;
    long frames;
  };
  // Ten million is the largest frame count accepted; the table of malformed lines holds the next
  // number up. A trailing "\r" must not spoil the number.
  const Case cases[] = {
      {"frames 0", Kind::Frames, 0},
      {"frames 1", Kind::Frames, 1},
      {"  frames   120  ", Kind::Frames, 120},
      {"frames 10000000", Kind::Frames, 10'000'000},
      {"frames 7\r", Kind::Frames, 7},
      {"wait 1", Kind::Wait, 60},
      {"wait 0.5", Kind::Wait, 30},
      {"wait 0", Kind::Wait, 0},
      {"wait 0.01", Kind::Wait, 1},
      {"wait 1.01", Kind::Wait, 61},
      {"wait 2.5e-1", Kind::Wait, 15},
  };
  for (const Case& c : cases) {
    const ScriptCommand cmd = commandOf(c.line);
    EXPECT_EQ(cmd.kind, c.kind) << c.line;
    EXPECT_EQ(cmd.frames, c.frames) << c.line;
  }
}

TEST(ScriptParser, SimpleCommandsCarryTheirArguments) {
  struct Case {
    const char* line;
    Kind kind;
    const char* text;
  };
  // click trims the spaces around its argument, while type drops just the one space after the
  // command and keeps the rest, including the trailing one. The .PNG row shows that the extension
  // is matched without regard to case.
  const Case cases[] = {
      {"click StartButton", Kind::Click, "StartButton"},
      {"click   Button (1)  ", Kind::Click, "Button (1)"},  // names may hold spaces
      {"type hello", Kind::Type, "hello"},
      {"type  two  spaces ", Kind::Type, " two  spaces "},  // typed exactly as written
      {"type 日本語", Kind::Type, "日本語"},
      {"screenshot out.png", Kind::Screenshot, "out.png"},
      {"screenshot /tmp/a b/SHOT.PNG", Kind::Screenshot, "/tmp/a b/SHOT.PNG"},
      {"state", Kind::State, ""},
      {"quit", Kind::Quit, ""},
  };
  for (const Case& c : cases) {
    const ScriptCommand cmd = commandOf(c.line);
    EXPECT_EQ(cmd.kind, c.kind) << c.line;
    EXPECT_EQ(cmd.text, c.text) << c.line;
  }
}

TEST(ScriptParser, KeyNamesWithTheModifiersHeldWhileTheyArePressed) {
  using engine::KeyCode;
  struct Case {
    const char* line;
    KeyCode key;
    // The order is shift, then control, whatever order the script line names them in. Rows that
    // leave them out expect neither to be held.
    bool shift = false, control = false;
  };
  // Modifiers come before the last plus sign and the key after it. In "key ctrl" there is no plus,
  // so Control is itself the key and the control flag stays false.
  const Case cases[] = {
      {"key escape", KeyCode::Escape},
      {"key back", KeyCode::Escape},
      {"key return", KeyCode::Return},
      {"key enter", KeyCode::Return},
      {"key backspace", KeyCode::Backspace},
      {"key delete", KeyCode::Delete},
      {"key left", KeyCode::Left},
      {"key right", KeyCode::Right},
      {"key home", KeyCode::Home},
      {"key end", KeyCode::End},
      {"key tab", KeyCode::Tab},
      {"key f1", KeyCode::F1},
      {"key n", KeyCode::N},
      {"key ctrl", KeyCode::Control},
      {"key shift+tab", KeyCode::Tab, true, false},
      {"key ctrl+n", KeyCode::N, false, true},
      {"key control+q", KeyCode::Q, false, true},
      {"key ctrl+shift+tab", KeyCode::Tab, true, true},
  };
  for (const Case& c : cases) {
    const ScriptCommand cmd = commandOf(c.line);
    EXPECT_EQ(cmd.kind, Kind::Key) << c.line;
    EXPECT_EQ(cmd.key, c.key) << c.line;
    EXPECT_EQ(cmd.shift, c.shift) << c.line;
    EXPECT_EQ(cmd.control, c.control) << c.line;
  }
}

TEST(ScriptParser, MalformedLinesAreRejectedWithAReason) {
  struct Case {
    const char* line;
    // A fragment to be found in the message, so the rest of the wording can change without
    // touching the table.
    const char* reason;
  };
  // The rows for one command each break a different rule. For key, "ctrl+" has no key after the
  // plus, "k+n" uses an ordinary key as a modifier and "ctrl+f2" has a good modifier with an
  // unknown key. For wait, "nan" and "inf" are refused although common number parsers read them.
  const Case cases[] = {
      {"xyz", "unknown command 'xyz'"},
      {"Frames 10", "unknown command 'Frames'"},
      {"frames", "'frames' needs"},
      {"frames -1", "'frames' needs"},
      {"frames 1.5", "'frames' needs"},
      {"frames ten", "'frames' needs"},
      {"frames 10 20", "'frames' needs"},
      {"frames 10000001", "'frames' needs"},
      {"wait", "'wait' needs"},
      {"wait -1", "'wait' needs"},
      {"wait nan", "'wait' needs"},
      {"wait inf", "'wait' needs"},
      {"wait 1s", "'wait' needs"},
      {"click", "'click' needs"},
      {"key", "'key' needs"},
      {"key f2", "'key' needs"},
      {"key ctrl+", "'key' needs"},
      {"key k+n", "'key' needs"},
      {"key ctrl+f2", "'key' needs"},
      {"key escape escape", "'key' needs"},
      {"type", "'type' needs"},
      {"type ", "'type' needs"},
      {"state now", "'state' takes no arguments"},
      {"quit 0", "'quit' takes no arguments"},
      {"screenshot", "'screenshot' needs"},
      {"screenshot shot.jpg", "'screenshot' needs"},
      {"drag", "'drag' needs a start and an end"},
      {"drag Block", "'drag' needs a start and an end"},
      {"drag 1,x Slot", "'1,x' is not a canvas point"},
      {"drag Block Slot extra", "unexpected 'extra'"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(errorOf(c.line).find(c.reason), std::string::npos)
        << "'" << c.line << "' gave '" << errorOf(c.line) << "'";
  }
}

TEST(ScriptParser, DragEndPointsAreCanvasPointsObjectsOrRegisteredWords) {
  // The second argument is how many values follow the word, which tells the parser where one end
  // point stops and the next starts. The returned handles have to stay in named variables, because
  // a word is known only while its handle lives.
  const auto cell = engine::DebugHooks::AddPoint("cell", 2, [](auto) { return engine::Vec2{}; });
  const auto stock = engine::DebugHooks::AddPoint("stock", 0, [](auto) { return engine::Vec2{}; });
  struct Case {
    const char* line;
    ScriptPoint from, to;
  };
  // These build the expected points with the fields of the other kinds left empty, so comparing
  // every field also catches a value stored in the wrong place.
  auto canvas = [](float x, float y) { return ScriptPoint{PointKind::Canvas, {x, y}, "", {}}; };
  auto object = [](const char* n) { return ScriptPoint{PointKind::Object, {}, n, {}}; };
  auto word = [](const char* n, std::vector<std::string> a) {
    return ScriptPoint{PointKind::Word, {}, n, std::move(a)};
  };
  const Case cases[] = {
      {"drag 0,0 100,-200.5", canvas(0, 0), canvas(100, -200.5f)},
      {"drag +1,-1 Slot-1-2", canvas(1, -1), object("Slot-1-2")},
      {"drag stock cell 1 2", word("stock", {}), word("cell", {"1", "2"})},
      {"drag cell 0 0 stock", word("cell", {"0", "0"}), word("stock", {})},
      {"drag cell 2 2 cell 0 1", word("cell", {"2", "2"}), word("cell", {"0", "1"})},
      {"drag Block cell x y", object("Block"), word("cell", {"x", "y"})},  // the resolver judges
  };
  for (const Case& c : cases) {
    const ScriptCommand cmd = commandOf(c.line);
    ASSERT_EQ(cmd.kind, Kind::Drag) << c.line;
    for (const auto& [got, want] : {std::pair{cmd.from, c.from}, std::pair{cmd.to, c.to}}) {
      EXPECT_EQ(got.kind, want.kind) << c.line;
      EXPECT_EQ(got.name, want.name) << c.line;
      EXPECT_EQ(got.args, want.args) << c.line;
      EXPECT_EQ(got.canvas, want.canvas) << c.line;
      EXPECT_EQ(got.Describe(), want.Describe()) << c.line;
    }
  }
  // stock takes no values, so cell begins the second end point and finds one value where it needs
  // two.
  EXPECT_NE(errorOf("drag stock cell 1").find("'cell' takes 2 values"), std::string::npos);
}

TEST(ScriptParser, PointWordsEndWithTheirRegistration) {
  {
    // The inner block ends the registration before the same line is parsed again below. While it
    // lasts, cell takes both numbers and Target is left as the other end.
    const auto cell = engine::DebugHooks::AddPoint("cell", 2, [](auto) { return engine::Vec2{}; });
    EXPECT_EQ(commandOf("drag cell 1 1 Target").from.kind, PointKind::Word);
  }
  // Without the word, "cell" is an object name and the numbers are left over.
  EXPECT_NE(errorOf("drag cell 1 1 Target").find("unexpected '1'"), std::string::npos);
}

}  // namespace
}  // namespace app

TEST(ScriptParser, PrintableEscapesControlsAndCutsLongText) {
  struct Case {
    const char* name;
    std::string text;
    // Counted in characters of the shown text, not bytes, with the three dots included: a limit of
    // 200 leaves 197 characters before them.
    std::size_t max;
    std::string shown;
  };
  // In the split-escape row 195 characters are followed by an escape shown as four, which would
  // reach 199 and pass the 197 that fit, so it is dropped whole. The C1 literal is in two pieces
  // because "\x9b2" would be read as one longer hex escape.
  const std::vector<Case> cases = {
      {"plain text", "unknown command 'xyz'", 200, "unknown command 'xyz'"},
      {"terminal escape", "\x1b[2J\x1b]0;owned\x07", 200, "\\x1b[2J\\x1b]0;owned\\x07"},
      {"newline, tab, return, DEL", "a\nb\tc\rd\x7f", 200, "a\\nb\\tc\\rd\\x7f"},
      {"UTF-8 kept", "\xe7\x9b\xb4\xe9\xaa\xa8 \xf0\x9f\x98\x80", 200,
       "\xe7\x9b\xb4\xe9\xaa\xa8 \xf0\x9f\x98\x80"},
      {"C1 control (one-byte CSI)",
       "\xc2\x9b"
       "2J",
       200, "\\u009b2J"},
      {"bytes that are not UTF-8", "\xff\xc0\xaf\xed\xa0\x80", 200,
       "\\xff\\xc0\\xaf\\xed\\xa0\\x80"},
      {"cut under the limit", std::string(500, 'x'), 200, std::string(197, 'x') + "..."},
      {"exactly the limit", std::string(200, 'x'), 200, std::string(200, 'x')},
      {"an escape is never split", std::string(195, 'x') + "\x1b\x1b", 200,
       std::string(195, 'x') + "..."},
      {"wide characters count once", std::string(300, 'x').replace(0, 3, "\xe7\x9b\xb4"), 10,
       "\xe7\x9b\xb4xxxxxx..."},
  };
  for (const Case& c : cases) {
    const std::string shown = app::ScriptParser::Printable(c.text, c.max);
    EXPECT_EQ(shown, c.shown) << c.name;
    // The unsigned type matters: with a signed char the bytes of UTF-8 text would be negative and
    // would count as below 0x20.
    for (unsigned char ch : shown) EXPECT_FALSE(ch < 0x20 || ch == 0x7f) << c.name;
  }
}
