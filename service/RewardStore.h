#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace reward {

// A storage fault (lost connection, full disk, corrupt file): the request fails, the service
// goes on.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The service's invitation codes and their redemptions, kept in SQLite or PostgreSQL with the
// same schema. Every operation is one transaction and may be called from any thread at once;
// codes are passed in their stored (upper-case) form. Faults throw StoreError.
class RewardStore {
public:
    virtual ~RewardStore() = default;

    // Stores `code` for `app` unless that code exists already; false when it does.
    virtual bool insertCode(const std::string& code, const std::string& app, std::int64_t now) = 0;

    // Counts one redemption of `code` if it was made for `app` and has been redeemed fewer
    // than `cap` times; false (nothing stored) otherwise. Holds across every process sharing
    // the store.
    virtual bool redeem(const std::string& code, const std::string& app, std::int64_t cap,
                        std::int64_t now) = 0;
};

}  // namespace reward
