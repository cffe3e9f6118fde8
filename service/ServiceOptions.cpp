/*
 * Turns the words of a command line into one ServiceOptions, or into a one-line error for the
 * caller to print. A table maps each flag to a function that checks its value and writes it down,
 * and a loop walks the words as flag and value pairs, stopping at the first that fails. The rule
 * that spans two flags is checked after the loop, when their order no longer matters.
 */
#include "service/ServiceOptions.h"

#include <functional>
#include <map>

#include "service/ReplyFormat.h"

namespace reward {

namespace {

// Both bounds are allowed values, and `out` is written only on success.
bool parseCount(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& out) {
    std::optional<std::int64_t> value = parsePlainDecimal(text);
    if (!value || *value < low || *value > high) {
        return false;
    }
    out = *value;
    return true;
}

// Splits at the last colon, so the host may hold colons itself: "::1:8080" gives host "::1" and
// port 8080. Nothing before the colon, as in ":8080", is refused, and host and port change only
// once both parts have passed.
bool parseListen(const std::string& text, ServiceOptions& options) {
    std::size_t colon = text.rfind(':');
    std::int64_t port = 0;
    if (colon == std::string::npos || colon == 0 ||
        !parseCount(text.substr(colon + 1), 0, 65535, port)) {
        return false;
    }
    options.host = text.substr(0, colon);
    options.port = static_cast<int>(port);
    return true;
}

}  // namespace

// The defaults and the payment range are typed out here, so they must be changed along with
// ServiceOptions and kMaxPayment.
const char* serviceUsage() {
    return "usage: jellyrun-service --listen HOST:PORT (--data DIR | --postgres CONNINFO) "
           "[options]\n"
           "  --listen HOST:PORT     address to serve on (PORT 0: any free port); default "
           "127.0.0.1:8080\n"
           "  --data DIR             keep the data in DIR/rewards.sqlite, made on first start\n"
           "  --postgres CONNINFO    keep the data in PostgreSQL (a libpq connection string)\n"
           "  --app ID               the one app id accepted; default org.quillfen.jellyrun\n"
           "  --payment N            coins one redemption pays, 1 to 1000; default 20\n"
           "  --cap N                redemptions one code pays for; default 10\n"
           "  --rate-limit N         requests per minute per client address, 0 for none; "
           "default 120\n"
           "  --trusted-proxy ADDR   a load balancer at ADDR names the client in "
           "X-Forwarded-For\n"
           "  --threads N            request threads; default 64\n"
           "  --connections N        database connections; default 16\n"
           "  --help                 this text\n"
           "Once listening it prints \"listening on HOST:PORT\"; SIGTERM or SIGINT stops it.\n";
}

std::optional<ServiceOptions> parseServiceOptions(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    ServiceOptions options;
    // parseCount writes 64-bit values but these two fields are int, so they are parsed here and
    // copied back at the end; a flag not given copies its default back.
    std::int64_t threads = options.threads;
    std::int64_t connections = options.connections;
    using Setter = std::function<bool(const std::string&)>;
    // The functions refer to this call's locals, so the table must not outlive it. A repeated flag
    // overwrites: "--cap 5 --cap 7" leaves 7.
    const std::map<std::string, Setter> setters = {
        {"--listen", [&](const std::string& v) { return parseListen(v, options); }},
        {"--data",
         [&](const std::string& v) {
             options.dataFolder = v;
             return !v.empty();
         }},
        {"--postgres",
         [&](const std::string& v) {
             options.postgres = v;
             return !v.empty();
         }},
        {"--app",
         [&](const std::string& v) {
             options.app = v;
             return !v.empty();
         }},
        {"--payment",
         [&](const std::string& v) { return parseCount(v, 1, kMaxPayment, options.payment); }},
        {"--cap", [&](const std::string& v) { return parseCount(v, 1, 1000000000, options.cap); }},
        {"--rate-limit",
         [&](const std::string& v) { return parseCount(v, 0, 1000000000, options.rateLimit); }},
        {"--trusted-proxy",
         [&](const std::string& v) {
             options.trustedProxy = v;
             return !v.empty();
         }},
        {"--threads", [&](const std::string& v) { return parseCount(v, 1, 1024, threads); }},
        {"--connections", [&](const std::string& v) { return parseCount(v, 1, 256, connections); }},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (flag == "--help") {
            // Returns before the check for a store, so "--help" works alone; a bad word ahead of
            // it still ends in an error.
            options.help = true;
            return options;
        }
        auto setter = setters.find(flag);
        if (setter == setters.end()) {
            error = "unknown option " + flag;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size() || !setter->second(arguments[i + 1])) {
            error = flag + " needs a valid value";
            return std::nullopt;
        }
        ++i;
    }
    // The setters refuse empty values, so empty means not given: the two sides are equal when both
    // flags are missing or both are present.
    if (options.dataFolder.empty() == options.postgres.empty()) {
        error = "give exactly one of --data and --postgres";
        return std::nullopt;
    }
    options.threads = static_cast<int>(threads);
    options.connections = static_cast<int>(connections);
    return options;
}

}  // namespace reward
