/*
 * Turns one line of a driver script into a ScriptCommand, a skip or an error message, and runs
 * nothing itself. Parse splits the line into tokens and tries the command words in turn; click,
 * type and screenshot go back to the text of the line, because their argument may contain spaces.
 * Point words are looked up in engine::DebugHooks, so what a drag accepts depends on the words
 * registered when the line is parsed. Printable stands apart from this path and makes arbitrary
 * bytes fit for display within a given width.
 */
#include "app/ScriptParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/DebugHooks.h"
#include "engine/text/Utf8.h"

namespace app {

namespace {

// A fixed set, so the answer depends on no locale and bytes of a multi-byte character never count
// as spaces.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text, which must outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string> tokenize(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpace(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !isSpace(s[j])) ++j;
    // Spaces at the end of the text leave i and j equal, and no empty token is added for them.
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole text must be a number: "12x" fails. A failed call may already have written to out, so
// callers must not use it then.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  if (s.empty()) return false;
  // std::from_chars does not accept a leading plus sign.
  if (s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // A value too large for T arrives here as an error code, not as a wrapped number.
  return ec == std::errc{} && end == s.data() + s.size();
}

ScriptParser::Error error(std::string message) { return {std::move(message)}; }

// The rest of the line after the command word.
std::string_view argumentText(std::string_view line, std::string_view command) {
  line = trim(line);
  return trim(line.substr(command.size()));
}

}  // namespace

std::string ScriptPoint::Describe() const {
  switch (kind) {
    case Kind::Canvas: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g,%g", canvas.x, canvas.y);
      return buf;
    }
    case Kind::Word: {
      std::string s = name;
      for (const auto& a : args) s += " " + a;
      return s;
    }
    case Kind::Object:
      return name;
  }
  // Reached just for a kind outside the enumeration.
  return name;
}

// Works in two passes: the first turns the text into pieces that are never split and adds up their
// width, the second joins them, cutting at max_chars if they do not fit.
std::string ScriptParser::Printable(std::string_view text, std::size_t max_chars) {
  // What is shown for each character, and how many characters that takes on screen.
  std::vector<std::string> chars;
  std::size_t width = 0;
  auto show = [&](std::string shown, std::size_t w) {
    chars.push_back(std::move(shown));
    width += w;
  };
  auto hex = [](const char* prefix, unsigned value, int digits) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%s%0*x", prefix, digits, value);
    return std::string(buf);
  };
  // Stopping once the width has passed the limit keeps the work small however long the text is.
  for (std::size_t i = 0; i < text.size() && width <= max_chars;) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '\n' || b == '\t' || b == '\r') {
      show(b == '\n' ? "\\n" : b == '\t' ? "\\t" : "\\r", 2);
      ++i;
      continue;
    }
    // Control bytes are spelled out so they cannot act on a terminal: the escape byte 0x1b shows
    // as \x1b and takes four characters.
    if (b < 0x20 || b == 0x7f) {
      show(hex("\\x", b, 2), 4);
      ++i;
      continue;
    }
    if (b < 0x80) {
      show(std::string(1, static_cast<char>(b)), 1);
      ++i;
      continue;
    }
    const std::size_t length = engine::Utf8::SequenceLength(text, i);
    // No valid UTF-8 sequence starts here, so this one byte is escaped and decoding tries again at
    // the next.
    if (length == 0) {
      show(hex("\\x", b, 2), 4);
      ++i;
      continue;
    }
    // Next moves the index it is given, so it gets a copy; i is still needed for the substr below.
    std::size_t next = i;
    const char32_t code = engine::Utf8::Next(text, next);
    if (code >= 0x80 && code <= 0x9f) {
      show(hex("\\u", static_cast<unsigned>(code), 4), 6);  // C1 controls, such as the one-byte CSI
    } else {
      show(std::string(text.substr(i, length)), 1);
    }
    i = next;
  }
  std::string out;
  if (width <= max_chars) {
    for (const std::string& c : chars) out += c;
    return out;
  }
  // Cut whole characters (an escape is never split) to leave room for the ellipsis.
  std::size_t used = 0;
  for (const std::string& c : chars) {
    // The width is worked out again from the piece itself. A real backslash is one byte long and a
    // multi-byte character never starts with one, so just the escapes count by their length.
    const std::size_t w = c.size() > 1 && c[0] == '\\' ? c.size() : 1;
    // Three places are kept for the dots: with a limit of 10, eleven letters come out as the first
    // seven and "...".
    if (used + w + 3 > max_chars) break;
    out += c;
    used += w;
  }
  return out + "...";
}

std::optional<engine::Vec2> ScriptParser::ParseCanvasPoint(std::string_view token) {
  // Splits at the first comma, so "1,2,3" fails because "2,3" is not a number.
  const auto comma = token.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  float x = 0, y = 0;
  if (!parseNumber(token.substr(0, comma), x) || !parseNumber(token.substr(comma + 1), y))
    return std::nullopt;
  // std::from_chars also reads "inf" and "nan", which are no usable position.
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  return engine::Vec2{x, y};
}

// Names match exactly and in lower case, so "Escape" is unknown. Some keys have two names, such as
// "return" and "enter".
std::optional<engine::KeyCode> ScriptParser::ParseKey(std::string_view name) {
  using engine::KeyCode;
  struct Entry {
    std::string_view name;
    KeyCode key;
  };
  static constexpr Entry keys[] = {
      {"escape", KeyCode::Escape},
      {"back", KeyCode::Escape},
      {"return", KeyCode::Return},
      {"enter", KeyCode::Return},
      {"backspace", KeyCode::Backspace},
      {"delete", KeyCode::Delete},
      {"left", KeyCode::Left},
      {"right", KeyCode::Right},
      {"home", KeyCode::Home},
      {"end", KeyCode::End},
      {"tab", KeyCode::Tab},
      {"up", KeyCode::Up},
      {"down", KeyCode::Down},
      {"space", KeyCode::Space},
      {"shift", KeyCode::Shift},
      {"ctrl", KeyCode::Control},
      {"control", KeyCode::Control},
      {"k", KeyCode::K},
      {"d", KeyCode::D},
      {"n", KeyCode::N},
      {"q", KeyCode::Q},
      {"f1", KeyCode::F1},
      {"1", KeyCode::Digit1},
      {"2", KeyCode::Digit2},
      {"3", KeyCode::Digit3},
      {"4", KeyCode::Digit4},
      {"5", KeyCode::Digit5},
      {"6", KeyCode::Digit6},
      {"7", KeyCode::Digit7},
      {"8", KeyCode::Digit8},
      {"9", KeyCode::Digit9},
  };
  for (const auto& e : keys)
    if (e.name == name) return e.key;
  return std::nullopt;
}

ScriptParser::Result ScriptParser::Parse(std::string_view line) {
  const std::string_view body = trim(line);
  // Past this check the body has at least one character that is no space, so tokens.front() below
  // exists. A # starts a comment just at the beginning of a line.
  if (body.empty() || body.front() == '#') return Skip{};
  const std::vector<std::string> tokens = tokenize(body);
  const std::string& name = tokens.front();
  const size_t argc = tokens.size() - 1;
  ScriptCommand cmd;

  auto noArguments = [&](ScriptCommand::Kind kind) -> Result {
    if (argc != 0) return error("'" + name + "' takes no arguments");
    cmd.kind = kind;
    return cmd;
  };

  if (name == "frames") {
    long n = 0;
    // The argument count is tested first, which is what makes reading tokens[1] valid.
    if (argc != 1 || !parseNumber(std::string_view(tokens[1]), n) || n < 0 || n > cMaxFrames)
      return error("'frames' needs a whole number of frames from 0 to " +
                   std::to_string(cMaxFrames));
    cmd.kind = ScriptCommand::Kind::Frames;
    cmd.frames = n;
    return cmd;
  }
  if (name == "wait") {
    double s = 0;
    // The upper bound is checked in floating point before the cast to long further down, where a
    // huge value would not fit.
    if (argc != 1 || !parseNumber(std::string_view(tokens[1]), s) || !std::isfinite(s) || s < 0 ||
        s * cFramesPerSecond > static_cast<double>(cMaxFrames))
      return error("'wait' needs a number of seconds, 0 or more");
    // Time is rounded up: at 60 frames a second, 0.51 s is 30.6 frames and becomes 31, while 0 s
    // stays at 0.
    cmd.kind = ScriptCommand::Kind::Wait;
    cmd.seconds = s;
    // Whole frames covering the time; the epsilon keeps 0.5 s at 30 frames.
    cmd.frames = static_cast<long>(std::ceil(s * cFramesPerSecond - 1e-9));
    return cmd;
  }
  if (name == "drag") {
    ScriptPoint points[2];
    size_t i = 1;
    // Each point takes as many tokens as its kind needs, so the second begins wherever the first
    // stopped. If "cell" takes two values, "drag cell 1 2 3,4" reads tokens 1 to 3 as the start
    // and token 4 as the end.
    for (ScriptPoint& p : points) {
      if (i >= tokens.size()) return error("'drag' needs a start and an end point");
      const std::string& t = tokens[i++];
      // The order decides between the kinds: coordinates first, then registered words, and what is
      // left is an object name. A registered word therefore hides an object of the same name.
      if (auto canvas = ParseCanvasPoint(t)) {
        p.kind = ScriptPoint::Kind::Canvas;
        p.canvas = *canvas;
      } else if (const auto* word = engine::DebugHooks::FindPoint(t)) {
        p.kind = ScriptPoint::Kind::Word;
        p.name = t;
        // The index has already moved past the word and is at most tokens.size(), so the
        // subtraction cannot wrap.
        if (tokens.size() - i < static_cast<size_t>(word->argCount))
          return error("drag point '" + t + "' takes " + std::to_string(word->argCount) +
                       " values");
        p.args.assign(tokens.begin() + static_cast<long>(i),
                      tokens.begin() + static_cast<long>(i) + word->argCount);
        i += static_cast<size_t>(word->argCount);
      } else if (t.find(',') != std::string::npos) {
        // A token with a comma that did not parse is taken for a mistyped point, not for an
        // object's name.
        return error("'" + t + "' is not a canvas point X,Y");
      } else {
        // Whether such an object exists is not checked here. A name with spaces cannot be given,
        // since each token stands alone.
        p.kind = ScriptPoint::Kind::Object;
        p.name = t;
      }
    }
    if (i != tokens.size())
      return error("unexpected '" + tokens[i] + "' after the drag's end point");
    cmd.kind = ScriptCommand::Kind::Drag;
    cmd.from = std::move(points[0]);
    cmd.to = std::move(points[1]);
    return cmd;
  }
  if (name == "click") {
    // The rest of the line is one name, so objects with spaces in their names can be clicked.
    const std::string_view target = argumentText(body, name);
    if (target.empty()) return error("'click' needs an object name");
    cmd.kind = ScriptCommand::Kind::Click;
    cmd.text = target;
    return cmd;
  }
  if (name == "key") {
    // NAME, or modifiers and a name joined by "+": "shift+tab", "ctrl+n".
    std::optional<engine::KeyCode> key;
    bool modifiersOk = true;
    if (argc == 1) {
      std::string_view rest = tokens[1];
      // Each part before a plus must be shift or control, in either order: "ctrl+shift+n" sets
      // both flags and leaves "n" as the key. "k+n" is refused, and so is "shift+", whose empty
      // rest matches no key.
      for (size_t plus; modifiersOk && (plus = rest.find('+')) != std::string_view::npos;) {
        const std::optional<engine::KeyCode> held = ParseKey(rest.substr(0, plus));
        if (held == engine::KeyCode::Shift) {
          cmd.shift = true;
        } else if (held == engine::KeyCode::Control) {
          cmd.control = true;
        } else {
          modifiersOk = false;
        }
        rest = rest.substr(plus + 1);
      }
      if (modifiersOk) key = ParseKey(rest);
    }
    if (!key)
      return error(
          "'key' needs one key name: escape, back, return, enter, backspace, delete, left, "
          "right, up, down, home, end, tab, space, shift, ctrl, k, d, n, q, f1 or a digit 1 to "
          "9, after shift+ or ctrl+ to hold those while it is pressed");
    cmd.kind = ScriptCommand::Kind::Key;
    cmd.key = *key;
    return cmd;
  }
  if (name == "type") {
    // Everything after "type " as it stands, inner and trailing spaces kept.
    std::string_view rest = line;
    while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
    // The first token was "type", so with the leading spaces gone the text begins with exactly
    // these characters.
    rest.remove_prefix(name.size());
    // One separator is dropped and no more: "type" followed by two spaces and "a" types a space
    // and then "a". This is why the untrimmed line is used.
    if (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
    if (rest.empty()) return error("'type' needs the text to type");
    cmd.kind = ScriptCommand::Kind::Type;
    cmd.text = rest;
    return cmd;
  }
  if (name == "state") return noArguments(ScriptCommand::Kind::State);
  if (name == "quit") return noArguments(ScriptCommand::Kind::Quit);
  if (name == "screenshot") {
    const std::string_view file = argumentText(body, name);
    auto endsWithPng = [](std::string_view f) {
      // Five characters mean at least one before the extension, so ".png" alone is refused, and
      // the subtraction below cannot wrap.
      if (f.size() < 5) return false;
      std::string ext(f.substr(f.size() - 4));
      // The comparison works on a lower-case copy: "Shot.PNG" is accepted and keeps its spelling
      // in the command.
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return ext == ".png";
    };
    if (!endsWithPng(file)) return error("'screenshot' needs a file name ending in .png");
    cmd.kind = ScriptCommand::Kind::Screenshot;
    cmd.text = file;
    return cmd;
  }
  return error("unknown command '" + name + "'");
}

}  // namespace app
