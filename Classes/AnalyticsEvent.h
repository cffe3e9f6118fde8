#pragma once

#include <map>
#include <string>

// Sends a named event with its parameters to the game's analytics plugin; nothing happens while
// the game has none (before start-up, in tools). Main thread only.
void sendAnalyticsEvent(const std::string& name,
                        const std::map<std::string, std::string>& parameters = {});
