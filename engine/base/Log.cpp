#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {

void writeLine(std::FILE* stream, const char* format, va_list arguments) {
    std::vfprintf(stream, format, arguments);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

void log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(stdout, format, arguments);
    va_end(arguments);
}

void logError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(stderr, format, arguments);
    va_end(arguments);
}

}  // namespace engine
