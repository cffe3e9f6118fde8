/*
 * Gives each test a store of its own on SQLite or PostgreSQL, starts the service on it and reads
 * the tables back without going through the service. SetUp fills either folder or database and
 * conninfo, and the rest follows from those: storeArguments turns them into options for
 * startService, queryNumber opens them for the counting methods, and TearDown removes whichever
 * was filled. The get helpers at the end fetch the service's answers over HTTP.
 */
#include "BackendFixture.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "service/SqliteRewardStore.h"

namespace {

// A libpq connection that finishes itself.
struct PgConnection {
    explicit PgConnection(const std::string& info) : connection(PQconnectdb(info.c_str())) {}
    ~PgConnection() { PQfinish(connection); }
    // PQconnectdb hands back an object even when connecting failed, so success has to be asked
    // for, and PQerrorMessage can still explain the failure.
    bool ok() const { return PQstatus(connection) == CONNECTION_OK; }
    PGconn* connection;
};

std::string adminConninfo() {
    // An unset variable reads as an empty string, which SetUp takes to mean there is no server.
    const char* value = std::getenv("JELLYRUN_TEST_POSTGRES");
    return value ? value : "";
}

}  // namespace

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

bool BackendFixture::runOnServer(const std::string& statement) {
    PgConnection admin(adminConninfo());
    if (!admin.ok()) {
        ADD_FAILURE() << "cannot reach the test PostgreSQL: " << PQerrorMessage(admin.connection);
        return false;
    }
    // Sent alone and outside a transaction block, as CREATE DATABASE and DROP DATABASE require. A
    // statement that returns rows would not give PGRES_COMMAND_OK and would count as failed.
    PGresult* result = PQexec(admin.connection, statement.c_str());
    bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!done) {
        ADD_FAILURE() << statement << ": " << PQerrorMessage(admin.connection);
    }
    PQclear(result);
    return done;
}

void BackendFixture::SetUp() {
    if (GetParam() == Backend::Sqlite) {
        std::string pattern = (std::filesystem::temp_directory_path() / "jellyrun-service-XXXXXX");
        // mkdtemp writes the real name over the X's in place. The folder is set only after it
        // succeeds, so TearDown never removes a path that was not made here.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        return;
    }
    if (adminConninfo().empty()) {
        // Skipping returns from SetUp with database still empty, so TearDown drops nothing.
        GTEST_SKIP() << "no PostgreSQL server: run the tests through scripts/with-postgres.sh";
    }
    // The process id keeps test programs running side by side apart, and the counter the tests
    // within one: process 4321 makes jellyrun_test_4321_0, then jellyrun_test_4321_1.
    static std::atomic<int> counter{0};
    database = "jellyrun_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    ASSERT_TRUE(runOnServer("CREATE DATABASE " + database));
    // libpq lets a later keyword replace an earlier one, so this dbname wins. The variable must
    // therefore hold the keyword=value form, not a URI.
    conninfo = adminConninfo() + " dbname=" + database;
}

void BackendFixture::TearDown() {
    if (!folder.empty()) {
        std::filesystem::remove_all(folder);
    }
    if (!database.empty()) {
        // FORCE ends sessions that are still open, which would otherwise block the drop. IF EXISTS
        // allows for a test that dropped the database itself.
        runOnServer("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    }
}

std::vector<std::string> BackendFixture::storeArguments() const {
    if (GetParam() == Backend::Sqlite) {
        return {"--data", folder};
    }
    return {"--postgres", conninfo};
}

std::unique_ptr<testsupport::ServiceProcess> BackendFixture::startService(
    const std::vector<std::string>& options) {
    std::vector<std::string> arguments = storeArguments();
    arguments.insert(arguments.end(), options.begin(), options.end());
    auto service = std::make_unique<testsupport::ServiceProcess>(arguments);
    // An ASSERT cannot be used in a function that returns a value, so callers get the process
    // either way and must check isListening() before going on.
    EXPECT_TRUE(service->isListening()) << "jellyrun-service did not start";
    return service;
}

std::int64_t BackendFixture::countRows(const std::string& table) const {
    return queryNumber("SELECT count(*) FROM " + table, "");
}

std::int64_t BackendFixture::redeemedCount(const std::string& code) const {
    return queryNumber("SELECT redeemed FROM invite_codes WHERE code = $1", code);
}

// Gives -1 when the query fails or finds no row, so a missing table is not mistaken for an empty
// one, which counts 0. An empty value means the SQL has no parameter. Both back ends accept $1:
// SQLite treats it as a named parameter, and as the first one it has index 1.
std::int64_t BackendFixture::queryNumber(const std::string& sql, const std::string& value) const {
    if (GetParam() == Backend::Sqlite) {
        std::string path = (std::filesystem::path(folder) / reward::SqliteRewardStore::kFileName);
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        std::int64_t number = -1;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            if (!value.empty()) {
                sqlite3_bind_text(statement, 1, value.c_str(), -1, SQLITE_TRANSIENT);
            }
            if (sqlite3_step(statement) == SQLITE_ROW) {
                number = sqlite3_column_int64(statement, 0);
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return number;
    }
    PgConnection connection(conninfo);
    const char* values[] = {value.c_str()};
    PGresult* result = PQexecParams(connection.connection, sql.c_str(), value.empty() ? 0 : 1,
                                    nullptr, values, nullptr, nullptr, 0);
    std::int64_t number = -1;
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1) {
        // The last argument of PQexecParams asked for text results, so the number arrives as
        // decimal digits.
        number = std::atoll(PQgetvalue(result, 0, 0));
    }
    PQclear(result);
    return number;
}

Answer get(httplib::Client& client, const std::string& pathAndQuery) {
    auto result = client.Get(pathAndQuery.c_str());
    if (!result) {
        return {};
    }
    return {result->status, result->body};
}

Answer get(int port, const std::string& pathAndQuery) {
    httplib::Client client("127.0.0.1", port);
    return get(client, pathAndQuery);
}
