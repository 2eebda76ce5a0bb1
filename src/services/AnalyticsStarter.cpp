/*
 * Hands the start of analytics to the current measurement client.
 */
#include "services/AnalyticsStarter.h"

#include "engine/platform/MeasurementClient.h"

void AnalyticsStarter::Start() { engine::MeasurementClient::Current().StartAnalytics(); }
