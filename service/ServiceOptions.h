#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reward {

// How one service process runs, from its command line.
struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port, printed once listening
    std::string dataFolder;
    std::string postgres;  // a libpq connection string; empty: SQLite in dataFolder
    std::string app = "org.quillfen.jellyrun";
    std::int64_t payment = 20;
    std::int64_t cap = 10;
    std::int64_t rateLimit = 120;
    std::string trustedProxy;
    int threads = 64;
    int connections = 16;
    bool help = false;
};

// The options of `arguments` (without the program name), or nothing with a line on `error`.
std::optional<ServiceOptions> parseServiceOptions(const std::vector<std::string>& arguments,
                                                  std::string& error);

const char* serviceUsage();

}  // namespace reward
