/*
 * Answers the game's web requests in plain text: the server time, a new invitation code, or the
 * payment for redeeming one. Each request passes the rate limit before it is routed. A coupon
 * request is then checked from its action down to the shape of its code, and the store is reached
 * only when all of that holds. Whatever a handler throws on the way becomes a 503.
 */
#include "service/RewardRoutes.h"

#include <ctime>
#include <initializer_list>

#include "service/InviteCode.h"
#include "service/ReplyFormat.h"

namespace reward {

namespace {

constexpr const char* kPlainText = "text/plain";

// A fresh code collides with a stored one about once in 850 billion tries per stored code;
// a few tries are plenty.
constexpr int kCodeAttempts = 8;

// Whether `params` holds each of `names` exactly once and nothing else.
bool hasExactly(const httplib::Params& params, std::initializer_list<const char*> names) {
    // Params is a multimap, so its size counts repeats. With action, app and app the size is the
    // wanted 3, but the count of "code" is 0 and the check below fails.
    if (params.size() != names.size()) {
        return false;
    }
    for (const char* name : names) {
        if (params.count(name) != 1) {
            return false;
        }
    }
    return true;
}

// The name must be present, as find would otherwise give the end iterator; callers check with
// count or hasExactly first.
const std::string& valueOf(const httplib::Params& params, const char* name) {
    return params.find(name)->second;
}

void reply(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_content(body, kPlainText);
}

void badRequest(httplib::Response& response, const std::string& why) {
    reply(response, 400, "bad request: " + why + "\n");
}

std::int64_t unixNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

RewardRoutes::RewardRoutes(const ServiceOptions& options, RewardStore& store)
    : options(options), store(store), limiter(options.rateLimit) {}

void RewardRoutes::installOn(httplib::Server& server) {
    // The handlers capture `this`, so this object must outlive the server. Running before routing,
    // the limit also counts requests for unknown paths.
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            return limitRate(request, response);
        });
    server.Get("/checkin.php", [this](const httplib::Request& request,
                                      httplib::Response& response) { checkin(request, response); });
    server.Get("/coupon.php", [this](const httplib::Request& request, httplib::Response& response) {
        coupon(request, response);
    });
    // Covers a StoreError as well as a failing random source; the client learns no detail of
    // either.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            reply(response, 503, "storage unavailable\n");
        });
}

httplib::Server::HandlerResponse RewardRoutes::limitRate(const httplib::Request& request,
                                                         httplib::Response& response) {
    if (limiter.allow(clientAddress(request), RateLimiter::Clock::now())) {
        // Unhandled lets the server go on to the routes; Handled, below, ends the request with the
        // 429.
        return httplib::Server::HandlerResponse::Unhandled;
    }
    reply(response, 429, "too many requests\n");
    return httplib::Server::HandlerResponse::Handled;
}

std::string RewardRoutes::clientAddress(const httplib::Request& request) const {
    // Only the configured load balancer may name another client; anyone else could put any
    // address in the header to dodge the limit.
    if (options.trustedProxy.empty() || request.remote_addr != options.trustedProxy ||
        !request.has_header("X-Forwarded-For")) {
        return request.remote_addr;
    }
    std::string forwarded = request.get_header_value("X-Forwarded-For");
    // Proxies append the address they saw, so only the last entry comes from the load balancer;
    // earlier ones may be the client's own invention. "a, b" gives "b" once the blanks are
    // trimmed, and an entry of blanks alone falls back to the peer's address.
    std::size_t comma = forwarded.rfind(',');
    std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    std::size_t begin = last.find_first_not_of(' ');
    std::size_t end = last.find_last_not_of(' ');
    return begin == std::string::npos ? request.remote_addr : last.substr(begin, end - begin + 1);
}

void RewardRoutes::checkin(const httplib::Request& request, httplib::Response& response) {
    if (!request.params.empty()) {
        badRequest(response, "checkin.php takes no parameters");
        return;
    }
    // Unix seconds as bare decimal digits without a newline, a form parsePlainDecimal accepts.
    reply(response, 200, std::to_string(unixNow()));
}

void RewardRoutes::coupon(const httplib::Request& request, httplib::Response& response) {
    const httplib::Params& params = request.params;
    if (params.count("action") != 1) {
        badRequest(response, "one action is needed");
        return;
    }
    const std::string& action = valueOf(params, "action");
    bool create = action == "create";
    bool use = action == "use_coupon";
    if (!create && !use) {
        badRequest(response, "unknown action");
        return;
    }
    // The permitted set depends on the action, so a create request that carries a code is refused
    // too.
    if (create ? !hasExactly(params, {"action", "app"})
               : !hasExactly(params, {"action", "code", "app"})) {
        badRequest(response, "wrong parameters for " + action);
        return;
    }
    if (valueOf(params, "app") != options.app) {
        badRequest(response, "unknown app");
        return;
    }
    if (create) {
        createCode(response);
        return;
    }
    const std::string& code = valueOf(params, "code");
    // Checked before the store is asked, so a malformed code costs no database connection. Lower
    // case passes here and is folded for the lookup below.
    if (!isCodeShape(code)) {
        badRequest(response, "a code is 8 letters and digits");
        return;
    }
    useCode(normalizeCode(code), response);
}

void RewardRoutes::createCode(httplib::Response& response) {
    // Each refused insert is retried with a new code. A store that throws is not retried: the
    // exception leaves the loop and becomes the 503.
    for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
        std::string code = makeInviteCode();
        if (store.insertCode(code, options.app, unixNow())) {
            reply(response, 200, code);
            return;
        }
    }
    // After eight refusals the reply is still a 200, with an empty body in place of a code.
    reply(response, 200, "");
}

void RewardRoutes::useCode(const std::string& code, httplib::Response& response) {
    // The store decides and records the redemption in one call. Every refusal reads "0" with
    // status 200, so the client cannot tell the reasons apart; with a payment of 50, success reads
    // "50".
    bool paid = store.redeem(code, options.app, options.cap, unixNow());
    reply(response, 200, paid ? std::to_string(options.payment) : "0");
}

}  // namespace reward
