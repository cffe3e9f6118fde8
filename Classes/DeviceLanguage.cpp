/*
 * Checks that the platform's language code begins with "zh", whatever follows it.
 */
#include "DeviceLanguage.h"

#include "engine/platform/Platform.h"

bool isDeviceLanguageChinese() {
    return engine::platform::deviceLanguage().rfind("zh", 0) == 0;
}
