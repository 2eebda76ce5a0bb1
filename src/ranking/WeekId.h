// The week a score belongs to: whole weeks since Monday 1 January 2018,
// 00:00 local time. Each id changes at local midnight from Sunday to Monday.
#pragma once

#include "engine/time/Clock.h"

class WeekId {
 public:
  WeekId() = delete;

  // Whole days from 2018-01-01 00:00 to `local`, truncated toward zero, divided by 7 (also
  // truncated), as the week id.
  static int Of(const engine::Clock::DateTime& local);
  // The week id of the engine clock's local time now (so --clock reaches it).
  static int Current();
};
