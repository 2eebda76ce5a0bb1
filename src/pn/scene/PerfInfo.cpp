/*
 * Rebuilds a debug text box on each GUI pass: memory is sampled first, then the text and the box
 * height grow together, and both are stored for the accessors before being drawn. The samples live
 * in members between passes, so the peak covers only passes in which the overlay was shown.
 */
#include "pn/scene/PerfInfo.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/BuildInfo.h"
#include "engine/display/Screen.h"
#include "engine/render/Gui.h"
#include "engine/time/Time.h"

namespace PN::Scene {

namespace {

std::string format(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

double megabytes(long long bytes) { return static_cast<double>(bytes) / 1'000'000.0; }

}  // namespace

long long PerfInfo::MemoryInUse() {
#if defined(__GLIBC__)
  // Large blocks mapped straight from the system count in hblkhd and not in uordblks, so the sum
  // needs both.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#else
  return 0;
#endif
}

void PerfInfo::appendText(std::string& text, int& height, const std::string& str) const {
  text += str;
  height += cLineHeight;
}

void PerfInfo::OnGUI() {
  // The game is always playing here: there is no editor.
  if (!engine::BuildInfo::isDebugBuild || !show) return;
  const float now = engine::Time::realtimeSinceStartup();
  // Native code has no garbage collector: the collection count stays 0, so
  // the collection lines keep their starting values.
  const float collections = 0;
  if (collections != lastCollectNum) {
    lastCollectNum = collections;
    delta = now - lastCollect;
    lastCollect = now;
    lastDeltaTime = engine::Time::DeltaTime();
    collectAlloc = allocMem;
  }
  allocMem = MemoryInUse();
  peakAlloc = std::max(peakAlloc, allocMem);
  // lastAllocSet starts at -9999, so the first pass samples at once and takes all memory in use as
  // growth. The rate is the bytes gained between two samples, not divided by the time between
  // them.
  if (now - lastAllocSet > cAllocWindow) {
    const long long growth = allocMem - lastAllocMemory;
    // After a drop the previous rate stays, while the baseline below still moves down.
    if (growth >= 0) allocRate = growth;
    lastAllocMemory = allocMem;
    lastAllocSet = now;
  }

  std::string text = "Quality Level : " + std::to_string(engine::BuildInfo::qualityLevel) + "\n";
  int height = cBaseHeight;
  if (showMemory) {
    text += "Currently allocated   " + format("%.0f", megabytes(allocMem)) + "mb\n";
    text += "Peak allocated   " + format("%.0f", megabytes(peakAlloc)) + "mb \n(last collect " +
            format("%.0f", megabytes(collectAlloc)) + " mb)\n";
    text += "Allocation rate   " + format("%.1f", megabytes(allocRate)) + "mb\n";
    text += "Collection frequency   " + format("%.2f", delta) + "s\n";
    text += "Last collect delta   " + format("%.3f", lastDeltaTime) + "s (" +
            format("%.1f", lastDeltaTime > 0 ? 1.0 / lastDeltaTime : 0.0) + " fps)\n";
    height = cMemoryHeight;
  }
  if (showFPS) {
    const float dt = engine::Time::DeltaTime();
    appendText(text, height, format("%.1f", dt > 0 ? 1.0 / dt : 0.0) + " fps");
  }
  text_ = text;
  height_ = height;
  // Needs the final height: on a 720 pixel screen with y 5 and a 44 pixel box, the top is 720 - 5
  // - 44 = 671.
  const float top = fromBottom ? static_cast<float>(engine::Screen::height() - y - height)
                               : static_cast<float>(y);
  engine::Gui::Box(
      {static_cast<float>(x), top, static_cast<float>(cWidth), static_cast<float>(height)});
  engine::Gui::Label(
      {static_cast<float>(x + 5), top, static_cast<float>(cWidth), static_cast<float>(height)},
      text);
}

}  // namespace PN::Scene
