// Moved to tests/support/: include "support/GameSceneRig.h". This forwarder stays only while work
// begun before the move lands; nothing on main includes it.
#pragma once

#include "support/GameSceneRig.h"
