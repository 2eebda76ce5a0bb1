#include "pn/scene/DebugLog.h"

namespace PN::Scene {

// Diagnostics go to engine::Log; these stay as no-ops for code that still calls them.
void DebugLog::Write(std::string_view /*str*/) {}

void DebugLog::Dump() {}

}  // namespace PN::Scene
