#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/ServiceProcess.h"

enum class Backend { Sqlite, Postgres };

// Test names and failures say which back end, not the enum's bytes.
inline void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

// One empty store per test on the back end of the test's parameter: a temporary folder for
// SQLite, a fresh database on the PostgreSQL server that scripts/with-postgres.sh started
// (named by JELLYRUN_TEST_POSTGRES; without it the PostgreSQL cases are skipped).
class BackendFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The service's store options for this test's store.
    std::vector<std::string> storeArguments() const;
    // A service on this test's store, with `options` beside the store's; fails the test when it
    // does not start.
    std::unique_ptr<testsupport::ServiceProcess> startService(
        const std::vector<std::string>& options = {});
    // Rows of `table` in this test's store, read straight from the database.
    std::int64_t countRows(const std::string& table) const;
    std::int64_t redeemedCount(const std::string& code) const;
    // Runs `statement` on the PostgreSQL server's "postgres" database (as its owner would).
    static bool runOnServer(const std::string& statement);

    std::string folder;
    std::string database;
    std::string conninfo;

private:
    std::int64_t queryNumber(const std::string& sql, const std::string& value) const;
};

std::string backendName(const ::testing::TestParamInfo<Backend>& info);

// What the service answered to one GET; status -1 when no answer came.
struct Answer {
    int status = -1;
    std::string body;
};

Answer get(httplib::Client& client, const std::string& pathAndQuery);
Answer get(int port, const std::string& pathAndQuery);

inline constexpr const char* kApp = "org.quillfen.jellyrun";
inline const std::string kCreate = std::string("/coupon.php?action=create&app=") + kApp;
inline std::string useCoupon(const std::string& code) {
    return "/coupon.php?action=use_coupon&code=" + code + "&app=" + kApp;
}

#define INSTANTIATE_ON_BOTH_BACKENDS(suite)   \
    INSTANTIATE_TEST_SUITE_P(Backends, suite, \
                             ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName)
