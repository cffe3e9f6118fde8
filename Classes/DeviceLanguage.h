#pragma once

// Whether the device is set to Chinese ("zh", "zh-Hans", "zh_CN", ...). The start-up's search
// paths and the choice of text file both hang on this one answer.
bool isDeviceLanguageChinese();
