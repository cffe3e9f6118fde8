// jellyrun-service: the game's web service for the daily check-in and invitation codes.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "service/PostgresRewardStore.h"
#include "service/RewardRoutes.h"
#include "service/ServiceOptions.h"
#include "service/SqliteRewardStore.h"

namespace {

std::unique_ptr<reward::RewardStore> openStore(const reward::ServiceOptions& options) {
    if (!options.postgres.empty()) {
        return std::make_unique<reward::PostgresRewardStore>(options.postgres, options.connections);
    }
    return std::make_unique<reward::SqliteRewardStore>(options.dataFolder, options.connections);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options =
        reward::parseServiceOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "jellyrun-service: %s\n%s", error.c_str(), reward::serviceUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(reward::serviceUsage(), stdout);
        return 0;
    }

    // Stop signals are taken by one waiting thread, not by handlers interrupting any thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<reward::RewardStore> store;
    try {
        store = openStore(*options);
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "jellyrun-service: %s\n", fault.what());
        return 1;
    }

    httplib::Server server;
    int threads = options->threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_keep_alive_max_count(1000);
    // Replies go out in two writes; without this each waits for the peer's delayed ACK.
    server.set_tcp_nodelay(true);
    reward::RewardRoutes routes(*options, *store);
    routes.installOn(server);

    // The library listens with a backlog of 5, too few for a burst of new connections: the
    // socket is kept here and listened on again with the system's largest backlog once bound.
    int listening = -1;
    server.set_socket_options([&listening](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = socket;
    });

    int port = options->port;
    if (port == 0) {
        port = server.bind_to_any_port(options->host);
    } else if (!server.bind_to_port(options->host, port)) {
        port = -1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "jellyrun-service: cannot listen on %s:%d\n", options->host.c_str(),
                     options->port);
        return 1;
    }
    listen(listening, SOMAXCONN);
    std::printf("listening on %s:%d\n", options->host.c_str(), port);
    std::fflush(stdout);

    std::atomic<bool> stopping{false};
    std::thread stopper([&server, &stopping, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        stopping = true;
        server.stop();
    });
    bool listened = server.listen_after_bind();
    // A listen that ended by itself leaves the waiting thread to be woken by a signal of our own.
    if (!stopping) {
        kill(getpid(), SIGTERM);
    }
    stopper.join();
    return listened ? 0 : 1;
}
