/*
 * Gathers log lines and directly written messages in debug builds and draws the newest in a box.
 * Log lines wait in inbox_ until Update moves them into dict, ages the messages and rebuilds text,
 * which OnGUI draws. The mutex covers inbox_ alone, so Write must stay on the thread that runs
 * Update.
 */
#include "pn/scene/DebugConsole.h"

#include <algorithm>

#include "engine/core/BuildInfo.h"
#include "engine/core/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/Gui.h"

namespace PN::Scene {

void DebugConsole::Awake() {
  SingletonBehaviour::Awake();
  if (engine::BuildInfo::isDebugBuild && showLog) {
    engine::Log::AddListener(&DebugConsole::onLog_, this);
    listening_ = true;
  }
}

void DebugConsole::OnDestroy() {
  // Depends on listening_ rather than showLog, which may have changed since Awake.
  if (listening_) engine::Log::RemoveListener(&DebugConsole::onLog_, this);
  listening_ = false;
  SingletonBehaviour::OnDestroy();
}

void DebugConsole::onLog_(std::string_view level, std::string_view line, void* self) {
  auto* console = static_cast<DebugConsole*>(self);
  std::string entry =
      level == "info" ? std::string(line) : std::string(level) + ": " + std::string(line);
  std::lock_guard<std::mutex> lock(console->inboxMutex_);
  console->inbox_.push_back(std::move(entry));
}

void DebugConsole::Write(const std::string& str, int life_time) {
  if (!engine::BuildInfo::isDebugBuild) return;
  // Erasing the earlier copy keeps each text in dict at most once.
  auto it = std::find_if(dict.begin(), dict.end(), [&](const Message& m) { return m.text == str; });
  if (it != dict.end()) dict.erase(it);
  dict.push_back({str, life_time});
}

// A message longer than the box is wide is cut (at a character), so each
// takes one line of the box.
std::string DebugConsole::fitLine_(const std::string& line) const {
  // At font size 20 and width 200 this gives 190 / 11, so 17 bytes. The minimum of 4 keeps the
  // subtraction of 3 below from wrapping around.
  const auto maxBytes = static_cast<std::size_t>(
      std::max(4.0f, (static_cast<float>(width) - 10) / (engine::Gui::fontSize * 0.55f)));
  if (line.size() <= maxBytes) return line;
  // The ellipsis takes three bytes in UTF-8; the loop then steps back over continuation bytes so
  // no character is split.
  std::size_t cut = maxBytes - 3;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return line.substr(0, cut) + "…";
}

int DebugConsole::visibleLines_() const {
  const float lineHeight = engine::Gui::fontSize * cLineSkip;
  return std::max(1, static_cast<int>((height - 10) / lineHeight));
}

engine::Due DebugConsole::UpdateDue() const {
  if (!engine::BuildInfo::isDebugBuild || !show) return engine::Due::Never();
  // Messages need frames to count down; the Update that drops the last one also empties text.
  if (!dict.empty()) return engine::Due::Now();
  std::lock_guard<std::mutex> lock(inboxMutex_);
  return inbox_.empty() ? engine::Due::Never() : engine::Due::Now();
}

void DebugConsole::Update() {
  if (!engine::BuildInfo::isDebugBuild || !show) return;
  std::vector<std::string> arrived;
  {
    // Held just for the swap, so logging threads hardly wait.
    std::lock_guard<std::mutex> lock(inboxMutex_);
    arrived.swap(inbox_);
  }
  for (const std::string& line : arrived) Write(line);
  text.clear();
  // A life of 1 drops to 0 and is shown once, then reaches -1 and is removed.
  for (Message& m : dict) --m.framesLeft;
  dict.erase(
      std::remove_if(dict.begin(), dict.end(), [](const Message& m) { return m.framesLeft < 0; }),
      dict.end());
  const std::size_t shown = std::min(dict.size(), static_cast<std::size_t>(visibleLines_()));
  for (std::size_t i = dict.size() - shown; i < dict.size(); ++i)
    text += fitLine_(dict[i].text) + "\n";
}

void DebugConsole::OnGUI() {
  if (!engine::BuildInfo::isDebugBuild || !show || text.empty()) return;
  // With a screen height of 600, y 5 and height 100, the top is 495.
  const float top = fromBottom ? static_cast<float>(engine::Screen::height() - y - height)
                               : static_cast<float>(y);
  engine::Gui::Box(
      {static_cast<float>(x), top, static_cast<float>(width), static_cast<float>(height)});
  // Without the last line's break, which would draw an empty line.
  engine::Gui::Label({static_cast<float>(x + 5), top + 5, static_cast<float>(width - 10),
                      static_cast<float>(height - 10)},
                     std::string_view(text).substr(0, text.size() - 1));
}

}  // namespace PN::Scene
