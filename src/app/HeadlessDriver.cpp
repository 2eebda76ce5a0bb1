#include "app/HeadlessDriver.h"

#include <filesystem>
#include <istream>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/Application.h"
#include "app/ScriptParser.h"
#include "app/StateReport.h"
#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/PointerGesture.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace app {

using engine::InputEvent;

namespace {

InputEvent keyEvent(InputEvent::Type type, engine::KeyCode key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  return e;
}

}  // namespace

HeadlessDriver::HeadlessDriver(Application& app, Capture capture)
    : app_(app), capture_(std::move(capture)) {
  // Screenshots the game asks for take the same path as the script's. The error text is dropped
  // here because the application logs its own warning on false. The hook holds this, so the driver
  // must outlive any frame that could call it.
  app_.captureScreenshot = [this](const std::string& path) {
    std::string error;
    return screenshot_(path, error) == cExitOk;
  };
}

bool HeadlessDriver::quitting_() const { return quitCommand_ || app_.QuitRequested(); }

void HeadlessDriver::frame_() {
  // Game time and real time advance by the same fixed step, so 60 frames are one second on both,
  // however long the machine takes.
  app_.Frame(cFrameSeconds, cFrameSeconds);
  ++framesRun_;
}

void HeadlessDriver::frames_(long count) {
  // Only the game's own quit can come up between these frames; the script's quit flag changes in
  // Execute alone. A count of zero or less runs nothing.
  for (long i = 0; i < count && !app_.QuitRequested(); ++i) frame_();
}

std::optional<engine::Vec2> HeadlessDriver::resolve_(const ScriptPoint& point,
                                                     std::string& error) const {
  std::optional<engine::Vec2> p;
  switch (point.kind) {
    case ScriptPoint::Kind::Canvas:
      p = engine::DebugHooks::CanvasToScreen(point.canvas);
      if (!p) error = "no canvas to place " + point.Describe() + " on";
      break;
    case ScriptPoint::Kind::Word:
      // An unknown word, a word with no resolver and a resolver that finds no place for these
      // arguments all end in the same message.
      if (const auto* word = engine::DebugHooks::FindPoint(point.name); word && word->resolve)
        p = word->resolve(point.args);
      if (!p) error = std::string("'").append(point.Describe()).append("' is not there");
      break;
    case ScriptPoint::Kind::Object:
      p = engine::DebugHooks::ScreenCentreOf(point.name);
      if (!p) error = "no active object named '" + point.name + "'";
      break;
  }
  return p;
}

int HeadlessDriver::drag_(const ScriptCommand& c, std::string& error) {
  const auto from = resolve_(c.from, error);
  if (!from) return cExitBadScript;
  const auto to = resolve_(c.to, error);
  if (!to) return cExitBadScript;

  engine::PointerGesture::Drag(*from, *to, cDragMoves).Run(app_.engine(), [this] { frame_(); });
  return cExitOk;
}

int HeadlessDriver::click_(const ScriptCommand& c, std::string& error) {
  const auto at = engine::DebugHooks::ScreenCentreOf(c.text);
  if (!at) {
    error = "no active object named '" + c.text + "'";
    return cExitBadScript;
  }
  engine::PointerGesture::Click(*at).Run(app_.engine(), [this] { frame_(); });
  return cExitOk;
}

int HeadlessDriver::screenshot_(const std::filesystem::path& file, std::string& error) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error =
        "cannot write the screenshot " + file.string() + ": there is no folder " + folder.string();
    return cExitFailed;
  }
  if (!capture_ ||
      !capture_(app_.engine().scene(), engine::Screen::width(), engine::Screen::height(), file)) {
    error = "could not write the screenshot " + file.string();
    return cExitFailed;
  }
  return cExitOk;
}

namespace {

// Commands that act on what the scene shows: pointer and key input, pictures.
bool actsOnTheScene(ScriptCommand::Kind kind) {
  using Kind = ScriptCommand::Kind;
  return kind == Kind::Drag || kind == Kind::Click || kind == Kind::Key || kind == Kind::Type ||
         kind == Kind::Screenshot;
}

}  // namespace

int HeadlessDriver::Execute(const ScriptCommand& c, std::ostream& out, std::string& error) {
  engine::Engine& engine = app_.engine();
  // A scene as built has not started its components (the stock's first block
  // comes in its Start) nor laid itself out: the first frame does that, so a
  // script's first input or picture waits for it.
  if (framesRun_ == 0 && actsOnTheScene(c.kind)) frame_();
  switch (c.kind) {
    case ScriptCommand::Kind::Frames:
    case ScriptCommand::Kind::Wait:
      frames_(c.frames);
      return cExitOk;
    case ScriptCommand::Kind::Drag:
      return drag_(c, error);
    case ScriptCommand::Kind::Click:
      return click_(c, error);
    case ScriptCommand::Kind::Key: {
      // The modifiers go down before the key and up after it.
      std::vector<engine::KeyCode> keys;
      if (c.control) keys.push_back(engine::KeyCode::Control);
      if (c.shift) keys.push_back(engine::KeyCode::Shift);
      keys.push_back(c.key);
      for (engine::KeyCode k : keys) engine.QueueInput(keyEvent(InputEvent::Type::KeyDown, k));
      frame_();
      for (auto k = keys.rbegin(); k != keys.rend(); ++k)
        engine.QueueInput(keyEvent(InputEvent::Type::KeyUp, *k));
      frame_();
      return cExitOk;
    }
    case ScriptCommand::Kind::Type: {
      InputEvent e;
      e.type = InputEvent::Type::TextInput;
      e.text = c.text;
      engine.QueueInput(std::move(e));
      frame_();
      return cExitOk;
    }
    case ScriptCommand::Kind::State:
      // What a state line reports is on the disk: a program that ends the game after reading
      // it (even with SIGKILL) finds the same at the next launch.
      app_.prefs().WaitForBackgroundCommits();
      // Texts that are not UTF-8 (a name read from an edited store) show as U+FFFD rather
      // than end the run.
      out << StateReport::Build(engine.scene())
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
          << '\n';
      out.flush();
      return cExitOk;
    case ScriptCommand::Kind::Screenshot:
      return screenshot_(c.text, error);
    case ScriptCommand::Kind::Quit:
      quitCommand_ = true;
      return cExitOk;
  }
  return cExitOk;
}

bool HeadlessDriver::ReadLine(std::istream& in, std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return true;
    if (line.size() == cMaxLineBytes) {
      // One byte past the limit is enough to refuse the line: nothing more of it is read,
      // so a line that never ends (a device, an endless pipe) stops the run at once.
      too_long = true;
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
  return any;
}

int HeadlessDriver::Run(std::istream& script, std::ostream& out, std::ostream& err) {
  int code = cExitOk;
  std::string line;
  bool tooLong = false;
  long number = 0;
  while (!quitting_() && ReadLine(script, line, tooLong)) {
    // Each line read is counted from 1, blank ones too, so the number in a message matches the
    // line in the script.
    ++number;
    std::string error;
    if (tooLong) {
      error = "the line is longer than " + std::to_string(cMaxLineBytes) + " bytes";
      code = cExitBadScript;
    } else {
      const ScriptParser::Result parsed = ScriptParser::Parse(line);
      // A result that is neither an error nor a command runs nothing and leaves the code at
      // cExitOk, so the loop goes on.
      if (const auto* bad = std::get_if<ScriptParser::Error>(&parsed)) {
        error = bad->message;
        code = cExitBadScript;
      } else if (const auto* command = std::get_if<ScriptCommand>(&parsed)) {
        code = Execute(*command, out, error);
      }
    }
    if (code != cExitOk) {
      // The message quotes the line: shown as text, never as terminal control.
      err << "script line " << number << ": " << ScriptParser::Printable(error, cMaxEchoChars)
          << std::endl;
      break;
    }
  }
  // Reached after a failed line as well, so the scene gets its quit notice and the preferences are
  // committed before the exit code goes back.
  app_.Shutdown();
  return code;
}

}  // namespace app
