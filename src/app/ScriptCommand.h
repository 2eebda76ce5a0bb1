// One parsed line of a driver script, and the end points a drag names.
#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector.h"

namespace app {

// Where a drag starts or ends.
struct ScriptPoint {
  enum class Kind {
    Canvas,  // a point in canvas units: "X,Y"
    Word,    // a registered point word and its tokens: "cell 1 2"
    Object,  // the centre of the named object's rectangle
  };
  Kind kind = Kind::Canvas;
  engine::Vec2 canvas{};
  std::string name;               // the word or the object name
  std::vector<std::string> args;  // the word's tokens
  // As written in the script, for messages.
  std::string Describe() const;
};

struct ScriptCommand {
  enum class Kind { Frames, Wait, Drag, Click, Key, Type, State, Screenshot, Quit };
  Kind kind = Kind::Frames;
  long frames = 0;       // Frames, and Wait rounded up to whole frames
  double seconds = 0;    // Wait
  ScriptPoint from, to;  // Drag
  std::string text;      // Click: object name; Type: the text; Screenshot: the file
  engine::KeyCode key = engine::KeyCode::Unknown;  // Key
  bool shift = false, control = false;             // Key: held while it is pressed
};

}  // namespace app
