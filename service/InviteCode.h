#pragma once

#include <string>
#include <string_view>

namespace reward {

// A fresh code from the system's strong random source: kCodeLength symbols of kCodeAlphabet,
// each equally likely. Callable from any thread.
std::string makeInviteCode();

// The form codes are stored and looked up in (upper case), so a code typed in either case is
// found.
std::string normalizeCode(std::string_view code);

}  // namespace reward
