#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "../files/ScratchFolder.h"
#include "engine/platform/Platform.h"
#include "engine/store/UserDefault.h"

namespace storetest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void runSql(const std::string& path, const char* sql) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(database);
}

}  // namespace storetest

// The real store on a file in a scratch folder, a fixed wall clock (it names moved-aside files),
// and a second, independent look at what the file on disk holds.
class StoreFixture : public ::testing::Test {
protected:
    static constexpr double kClock = 1700000000.0;

    void SetUp() override {
        engine::platform::Hooks hooks;
        hooks.wallClock = [] { return kClock; };
        engine::platform::setHooks(hooks);
        store().openFile(storePath());
    }

    void TearDown() override {
        store().shutdown();
        engine::platform::resetHooks();
    }

    static engine::UserDefault& store() { return engine::UserDefault::getInstance(); }
    std::string storePath() const { return scratch.file("store.sqlite"); }

    // "type:value" of every row in the file, read through a connection of its own.
    static std::map<std::string, std::string> rowsOnDisk(const std::string& path) {
        std::map<std::string, std::string> rows;
        sqlite3* database = nullptr;
        if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(database, "SELECT key, type, value FROM entries", -1, &statement,
                                   nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    auto text = [&](int column) {
                        const unsigned char* value = sqlite3_column_text(statement, column);
                        return std::string(value ? reinterpret_cast<const char*>(value) : "",
                                           sqlite3_column_bytes(statement, column));
                    };
                    rows[text(0)] = text(1) + ":" + text(2);
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(database);
        return rows;
    }

    // Closes and opens the store file again, as a restart of the game does.
    void restart() {
        store().shutdown();
        store().openFile(storePath());
    }

    ScratchFolder scratch;
};
