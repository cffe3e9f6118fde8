#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

// Runs `work` in a child process and answers whether it returned true within `seconds`: a read
// that would hang or go on without end fails the test instead of stalling the suite. Start no
// store connection or thread that must cross the fork.
inline bool finishesWithin(unsigned seconds, const std::function<bool()>& work) {
    pid_t child = fork();
    if (child == 0) {
        alarm(seconds);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
