/*
 * Holds the one settings object, built on first use.
 */
#include "engine/platform/LaunchSettings.h"

namespace engine {

LaunchSettings& LaunchSettings::getInstance() {
    static LaunchSettings settings;
    return settings;
}

}  // namespace engine
