/*
 * Starts the service as a child process with its standard output on a pipe and learns the port
 * from the first line it prints. A port above zero is the mark of success; a failed pipe, fork or
 * exec, or a different first line, leaves it at 0. stop ends and reaps the child, and the
 * destructor goes through it too.
 */
#include "support/ServiceProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

// The service prints this once it listens; the rest of the line is HOST:PORT.
constexpr const char* kListening = "listening on 127.0.0.1:";

// Reads `fd` until a whole line or the deadline; the line without its newline.
std::string readLine(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{fd, POLLIN, 0};
        // Waits at most 100 ms at a time, so the deadline is looked at again even when nothing
        // arrives.
        if (poll(&wait, 1, 100) <= 0) {
            continue;
        }
        if (read(fd, &c, 1) != 1 || c == '\n') {
            break;
        }
        line += c;
    }
    return line;
}

}  // namespace

ServiceProcess::ServiceProcess(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {JELLYRUN_SERVICE_BINARY, "--listen", "127.0.0.1:0"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& part : command) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the parent's exit handlers, which the fork
        // copied.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early shows as end of file instead of
    // a full 30-second wait.
    close(out[1]);
    std::string line =
        readLine(out[0], std::chrono::steady_clock::now() + std::chrono::seconds(30));
    close(out[0]);
    if (line.rfind(kListening, 0) == 0) {
        port = std::atoi(line.c_str() + std::char_traits<char>::length(kListening));
    }
}

ServiceProcess::~ServiceProcess() {
    stop(SIGTERM);
}

std::string ServiceProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

int ServiceProcess::stop(int signal) {
    // A second stop, or the destructor after a stop, ends here and signals nothing.
    if (pid <= 0) {
        return -1;
    }
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    port = 0;
    return status;
}

}  // namespace testsupport
