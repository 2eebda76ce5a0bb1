/*
 * Connects the tracker at start and on a resume that follows a pause, handing the client its key
 * before asking it to connect.
 */
#include "services/TrackerStarter.h"

#include "engine/platform/MeasurementClient.h"
#include "engine/settings/Settings.h"

void TrackerStarter::Start() { connect_(); }

void TrackerStarter::OnApplicationPause(bool paused) {
  if (!paused && paused_) connect_();
  paused_ = paused;
}

void TrackerStarter::connect_() {
  engine::MeasurementClient& client = engine::MeasurementClient::Current();
  client.GetTrackerInstance(engine::Settings::Current().Get(engine::Settings::cTrackerApiKey));
  client.ConnectTracker();
}
