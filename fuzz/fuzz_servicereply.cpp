// The web service's replies as the check-in and invitation dialogs read them: the body as a
// plain decimal (the check-in's time, turned into a calendar date when in range; a redemption's
// payment) and as an invitation code. A decimal that is accepted must read back to its body, so
// no other text passes as a number.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CheckinLayer.h"
#include "service/ReplyFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (auto number = reward::parsePlainDecimal(body)) {
        std::string digits(body.substr(body.front() == '-' ? 1 : 0));
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        if (std::to_string(*number < 0 ? -*number : *number) != digits) {
            std::abort();
        }
        if (*number >= reward::kEarliestTime && *number <= reward::kLatestTime) {
            CheckinLayer::dateCode(*number);
        }
    }
    reward::isCodeShape(body);
    return 0;
}
