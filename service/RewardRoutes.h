#pragma once

#include <httplib.h>

#include <string>

#include "service/RateLimiter.h"
#include "service/RewardStore.h"
#include "service/ServiceOptions.h"

namespace reward {

// The service's three requests, exactly as the game sends them, answered in plain text:
//   GET /checkin.php                                        the time, decimal Unix seconds
//   GET /coupon.php?action=create&app=APP                   a new code ("" if none was made)
//   GET /coupon.php?action=use_coupon&code=CODE&app=APP     coins paid, "0" for none
// A request with a missing, unknown or malformed parameter, or one given twice with two values
// (an exact repeat is one parameter), gets 400 and stores
// nothing; an address over its limit gets 429; a storage fault 503. The routes keep
// references to `options` and `store`, which must outlive the server.
class RewardRoutes {
public:
    RewardRoutes(const ServiceOptions& options, RewardStore& store);

    void installOn(httplib::Server& server);

private:
    void checkin(const httplib::Request& request, httplib::Response& response);
    void coupon(const httplib::Request& request, httplib::Response& response);
    void createCode(httplib::Response& response);
    void useCode(const std::string& code, httplib::Response& response);
    httplib::Server::HandlerResponse limitRate(const httplib::Request& request,
                                               httplib::Response& response);
    std::string clientAddress(const httplib::Request& request) const;

    const ServiceOptions& options;
    RewardStore& store;
    RateLimiter limiter;
};

}  // namespace reward
