#pragma once

#include <string>

namespace engine {

// A private copy of a store file and its journal, in a scratch folder of its own that goes with
// the object: for reading a file that may not be written, or that is too damaged to touch.
class StoreCopy {
public:
    explicit StoreCopy(const std::string& path);
    ~StoreCopy();
    StoreCopy(const StoreCopy&) = delete;
    StoreCopy& operator=(const StoreCopy&) = delete;

    // The copy, or "" when it could not be made (`getError` says why).
    const std::string& getPath() const { return copy; }
    const std::string& getError() const { return error; }

    // A file cut short is refused whole by SQLite; grown back to the length its header gives,
    // with pages of zeros, the pages that are left can be read.
    void padToRecordedLength();

private:
    std::string folder;
    std::string copy;
    std::string error;
};

}  // namespace engine
