// jellyrun-service-load: a bounded load on a jellyrun-service running on this machine, reported
// as requests per second and latency percentiles.
//   jellyrun-service-load --port P --mode checkin|redeem [--clients 64] [--requests N] [--seconds
//   S]
// Each client is one thread with one kept-alive connection to 127.0.0.1, sending its next request
// when the last is answered. In redeem mode every client first gets a code of its own and then
// redeems it over and over, so the service needs a large --cap and --rate-limit 0.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The run ends at whichever limit comes first, the requests or the seconds. The port has no usable
// default, so parse() rejects a command line without one.
struct Settings {
    int port = 0;
    std::string mode = "checkin";
    int clients = 64;
    long requests = 200000;
    double seconds = 20;
};

// Flags come in pairs after the program name, so a valid argc is odd. With "--port 8080 --mode"
// argc is 4: the loop reads the first pair and stops, and the parity test rejects the rest. Text
// that is no number converts to 0 and fails the checks for positive values.
bool parse(int argc, char** argv, Settings& settings) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--port") {
            settings.port = std::atoi(value);
        } else if (flag == "--mode") {
            settings.mode = value;
        } else if (flag == "--clients") {
            settings.clients = std::atoi(value);
        } else if (flag == "--requests") {
            settings.requests = std::atol(value);
        } else if (flag == "--seconds") {
            settings.seconds = std::atof(value);
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && settings.port > 0 && settings.clients > 0 && settings.requests > 0 &&
           settings.seconds > 0 && (settings.mode == "checkin" || settings.mode == "redeem");
}

constexpr const char* kCreate = "/coupon.php?action=create&app=org.quillfen.jellyrun";

std::string redeemPath(const std::string& code) {
    return "/coupon.php?action=use_coupon&code=" + code + "&app=org.quillfen.jellyrun";
}

struct ClientResult {
    std::vector<double> latenciesMs;
    long failures = 0;
};

// Needs its input in ascending order. The index is rounded down: for 200 samples p99 gives 0.99 ×
// 199 = 197.01, so element 197. An empty list gives 0.
double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) {
        return 0;
    }
    std::size_t index = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: %s --port P --mode checkin|redeem [--clients N] [--requests N] "
                     "[--seconds S]\n",
                     argv[0]);
        return 2;
    }
    std::atomic<long> issued{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    // Not atomic: it is written before go is set and read by the clients only after they have seen
    // go, which orders the two.
    Clock::time_point deadline;
    // Sized before the threads start, so each client can keep a reference to its own element and
    // record without a lock.
    std::vector<ClientResult> results(settings.clients);
    std::vector<std::thread> clients;
    for (int c = 0; c < settings.clients; ++c) {
        // The index is captured by value because the loop goes on changing it; the rest are locals
        // of main, which joins the threads before they go away.
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", settings.port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::string path = "/checkin.php";
            if (settings.mode == "redeem") {
                auto made = client.Get(kCreate);
                // A failed create still lets the client go on to count itself ready; if it left
                // here, main would wait for it for ever.
                path = redeemPath(made && made->status == 200 ? made->body : "");
            }
            ++ready;
            while (!go) {
                std::this_thread::yield();
            }
            ClientResult& mine = results[c];
            // The old value is compared, so with a limit of 200000 the values 0 to 199999 pass and
            // the clients together send no more than that. The deadline is checked only before a
            // request, so one under way may end after it.
            while (issued++ < settings.requests && Clock::now() < deadline) {
                auto start = Clock::now();
                auto reply = client.Get(path.c_str());
                auto took = std::chrono::duration<double, std::milli>(Clock::now() - start);
                mine.latenciesMs.push_back(took.count());
                // Failed requests stay in the latencies too; a body of "0" counts as a failure
                // even with status 200.
                if (!reply || reply->status != 200 || reply->body == "0") {
                    ++mine.failures;
                }
            }
        });
    }
    // Waiting for every client keeps the making of codes out of the measured time.
    while (ready < settings.clients) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto start = Clock::now();
    deadline = start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(settings.seconds));
    go = true;
    for (auto& thread : clients) {
        thread.join();
    }
    // Taken after the joins, so requests that overran the deadline are covered by the time their
    // rate is divided by.
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all;
    long failures = 0;
    for (const ClientResult& result : results) {
        all.insert(all.end(), result.latenciesMs.begin(), result.latenciesMs.end());
        failures += result.failures;
    }
    std::sort(all.begin(), all.end());
    std::printf(
        "%-8s clients %3d  requests %7zu  failures %ld  %.2f s  %8.0f req/s  "
        "p50 %.3f ms  p99 %.3f ms  max %.3f ms\n",
        settings.mode.c_str(), settings.clients, all.size(), failures, elapsed,
        static_cast<double>(all.size()) / elapsed, percentile(all, 0.50), percentile(all, 0.99),
        all.empty() ? 0.0 : all.back());
    // Exit status 1 means that at least one request failed; 2 is kept for a bad command line.
    return failures == 0 ? 0 : 1;
}
