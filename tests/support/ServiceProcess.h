#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// A real jellyrun-service process of this build on 127.0.0.1 and a port it chose itself, for
// one test. The constructor returns once the service listens (or has failed: `isListening`);
// the destructor stops it with SIGTERM.
class ServiceProcess {
public:
    // `arguments` are passed after "--listen 127.0.0.1:0": the store and any other options.
    explicit ServiceProcess(const std::vector<std::string>& arguments);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    bool isListening() const { return port > 0; }
    int getPort() const { return port; }
    // "http://127.0.0.1:PORT/", the base address the game is given.
    std::string baseUrl() const;

    // Sends `signal` and waits for the process to end; answers its wait status.
    int stop(int signal);

private:
    pid_t pid = -1;
    int port = 0;
};

}  // namespace testsupport
