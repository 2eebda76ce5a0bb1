// Developer console of debug builds: the latest log lines and the messages
// written to it, each shown for a number of frames, in a box drawn with the
// immediate-mode GUI over the game. Records and draws nothing in other builds.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pn/scene/SingletonBehaviour.h"

namespace PN::Scene {

class DebugConsole : public SingletonBehaviour<DebugConsole> {
 public:
  static constexpr int cLifeTime = 180;  // frames a message stays
  // Height of a line of the GUI's text, in font sizes (the Noto faces' line skip).
  static constexpr float cLineSkip = 1.45f;

  // Scene settings.
  bool show = true;
  bool showInEditor = false;
  int x = 5, y = 5, width = 200, height = 100;  // screen pixels
  bool fromBottom = false;                      // y counts up from the bottom edge of the screen
  bool showLog = true;                          // every log line becomes a message

  // Shows `str` for the next `life_time` frame updates (a message already
  // shown starts again and moves to the end).
  void Write(const std::string& str) { Write(str, cLifeTime); }
  void Write(const std::string& str, int life_time);
  void Dump() {}

  // The text shown, one message a line: the newest that fit the box.
  const std::string& Text() const { return text; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  // Frames while messages show or wait to be taken in (debug builds).
  engine::Due UpdateDue() const override;
  void OnGUI() override;

 private:
  struct Message {
    std::string text;
    int framesLeft;
  };
  static void onLog_(std::string_view level, std::string_view line, void* self);
  int visibleLines_() const;
  std::string fitLine_(const std::string& line) const;

  std::vector<Message> dict;  // oldest first
  std::string text;
  // Log lines arrive on the thread that wrote them; Update takes them in.
  mutable std::mutex inboxMutex_;
  std::vector<std::string> inbox_;
  bool listening_ = false;
};

}  // namespace PN::Scene
