/*
 * Forwards named events to the global analytics plugin and drops them while that pointer is null.
 */
#include "AnalyticsEvent.h"

#include "AppDelegate.h"
#include "engine/analytics/AnalyticsPlugin.h"

void sendAnalyticsEvent(const std::string& name,
                        const std::map<std::string, std::string>& parameters) {
    if (g_pAnalytics != nullptr) {
        g_pAnalytics->logEvent(name, parameters);
    }
}
