// Moved to tests/support/: include "support/TestSounds.h". This forwarder stays only while work
// begun before the move lands; nothing on main includes it.
#pragma once

#include "support/TestSounds.h"
