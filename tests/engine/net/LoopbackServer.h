#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/MainThreadQueue.h"

// A real HTTP server on 127.0.0.1 and a free port, running on its own thread for one test.
// Routes are added through `server()` before `start()`.
class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { stop(); }

    httplib::Server& server() { return http; }

    void start() {
        // One request per connection: idle kept-alive connections would each hold one of the
        // server's few threads and stall the requests behind them.
        http.set_keep_alive_max_count(1);
        port = http.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { http.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!http.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(http.is_running());
    }

    void stop() {
        if (thread.joinable()) {
            http.stop();
            thread.join();
        }
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    httplib::Server http;
    std::thread thread;
    int port = 0;
};

// A handler that never answers until the test lets it go (at the latest when it ends).
class Gate {
public:
    ~Gate() { open(); }
    void waitOpen() {
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait_for(lock, std::chrono::seconds(20), [this] { return isOpen; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex);
        isOpen = true;
        opened.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = false;
};

// A port on 127.0.0.1 that nothing listens on.
inline int closedPort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

// Runs the main thread's queue, as the director does once a frame, until `done` or the deadline.
inline bool pumpMainThreadUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        engine::MainThreadQueue::getInstance().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
