#pragma once

#include <string>

// `format` with its one integer conversion filled in by `value`, as printf would, at any length:
// frame names ("syms/s%d.png"), counters ("/%d") and localized texts ("Stage %d").
std::string formatted(const char* format, int value);
