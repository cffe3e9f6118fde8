/*
 * Copies a store file and its journal into a fresh temporary folder and can lengthen that copy to
 * the size its header records. The constructor sets the path only once the copying has succeeded;
 * a failure leaves it empty and fills the error text. The destructor removes the folder, also
 * after a failed copy.
 */
#include "engine/store/StoreCopy.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool copyWritable(const std::string& from, const std::string& to, std::error_code& error) {
    fs::copy_file(from, to, error);
    if (!error) {
        // The copy can inherit a read-only mode from its source, which would keep padding or a
        // journal rollback from writing to it.
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
    }
    return !error;
}

// The page size and page count of a database header; 0 when the header is not one.
std::uint64_t recordedLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[32] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return 0;
    }
    // Big-endian: bytes 0x10 0x00 give 4096. The value 1 stands for 65536, which two bytes cannot
    // hold.
    std::uint32_t pageSize = (header[16] << 8) | header[17];
    if (pageSize == 1) {
        pageSize = 65536;
    }
    std::uint32_t pages =
        (std::uint32_t{header[28]} << 24) | (header[29] << 16) | (header[30] << 8) | header[31];
    return std::uint64_t{pageSize} * pages;
}

}  // namespace

StoreCopy::StoreCopy(const std::string& path) {
    std::string pattern = (fs::temp_directory_path() / "jellyrun-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "no scratch folder for a copy";
        return;
    }
    folder = pattern;
    const std::string target = folder + "/store.sqlite";
    std::error_code failure;
    std::error_code ignored;
    // SQLite looks for the journal beside the database under this name; without it an interrupted
    // transaction could not be rolled back.
    if (!copyWritable(path, target, failure) ||
        (fs::exists(path + "-journal", ignored) &&
         !copyWritable(path + "-journal", target + "-journal", failure))) {
        error = "cannot copy it: " + failure.message();
        return;
    }
    copy = target;
}

StoreCopy::~StoreCopy() {
    if (!folder.empty()) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

void StoreCopy::padToRecordedLength() {
    if (copy.empty()) {
        return;
    }
    std::error_code error;
    std::uintmax_t size = fs::file_size(copy, error);
    std::uint64_t wanted = recordedLength(copy);
    // A store holds kilobytes; a header claiming gigabytes is itself damage.
    constexpr std::uint64_t kLargestPadded = 256ull << 20;
    // With 4096-byte pages and a count of 3, a 9000-byte copy grows to 12288.
    if (!error && wanted > size && wanted <= kLargestPadded) {
        fs::resize_file(copy, wanted, error);
    }
}

}  // namespace engine
