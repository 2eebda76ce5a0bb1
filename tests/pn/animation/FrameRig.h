// Moved to tests/support/: include "support/FrameRig.h". This forwarder stays only while work
// begun before the move lands; nothing on main includes it.
#pragma once

#include "support/FrameRig.h"

#include "support/LogCapture.h"

namespace frame_rig {
using LogLines = test_support::LogCapture;
}  // namespace frame_rig
