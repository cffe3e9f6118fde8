#include "engine/files/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string tooLarge(std::size_t limit) {
    return "larger than the " + std::to_string(limit) + " bytes such a file may have";
}

// An open descriptor of a regular file within the limit, or -1 with `error`. Opening does not
// wait: a pipe with no writer or a device would otherwise hang the program here.
int openBounded(const std::string& path, std::size_t limit, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file";
    } else if (static_cast<std::uint64_t>(status.st_size) > limit) {
        error = tooLarge(limit);
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

template <typename Bytes>
bool readBounded(const std::string& path, std::size_t limit, Bytes& out, std::string& error) {
    out.clear();
    int fd = openBounded(path, limit, error);
    if (fd < 0) {
        return false;
    }
    // The size said at opening is no promise (a growing file, /proc): read at most one byte
    // past the limit to tell.
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        if (out.size() + static_cast<std::size_t>(got) > limit) {
            error = tooLarge(limit);
            ok = false;
            break;
        }
        out.insert(out.end(), buffer, buffer + got);
    }
    ::close(fd);
    if (!ok) {
        out.clear();
    }
    return ok;
}

}  // namespace

bool readBoundedFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                     std::string& error) {
    return readBounded(path, limit, out, error);
}

bool readBoundedFile(const std::string& path, std::size_t limit, std::string& out,
                     std::string& error) {
    return readBounded(path, limit, out, error);
}

bool checkBoundedFile(const std::string& path, std::size_t limit, std::string& error) {
    int fd = openBounded(path, limit, error);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace engine
