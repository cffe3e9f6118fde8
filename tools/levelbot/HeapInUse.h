#pragma once

#include <cstddef>

// The bytes the program holds allocated on its heap right now, as its allocator counts them
// (the sanitizer's own count in a sanitizer build): unlike resident memory, it does not grow
// with freed memory an allocator keeps for reuse or, under AddressSanitizer, in quarantine.
namespace levelbot {

std::size_t heapInUse();

}  // namespace levelbot
