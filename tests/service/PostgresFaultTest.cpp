/*
 * Drops the database under a running service and checks that requests needing it get 503 while
 * others still work, then makes an empty one of the same name and checks that the same process
 * serves again. It runs on PostgreSQL alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "BackendFixture.h"
#include "service/ReplyFormat.h"

namespace {

// The database going away under running services, as a fail-over or a restart would do it.
using PostgresFaultTest = BackendFixture;

TEST_P(PostgresFaultTest, ALostDatabaseIs503UntilItIsBackAndThenServesAgain) {
    auto service = startService({"--connections", "2", "--rate-limit", "0"});
    ASSERT_TRUE(service->isListening());
    httplib::Client client("127.0.0.1", service->getPort());
    const std::string before = get(client, kCreate).body;
    ASSERT_TRUE(reward::isCodeShape(before)) << before;

    ASSERT_TRUE(runOnServer("DROP DATABASE " + database + " WITH (FORCE)"));
    // Eight requests against a pool of two connections, so the answer must hold beyond the first
    // use of each broken connection.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(get(client, kCreate).status, 503) << "request " << i;
        EXPECT_EQ(get(client, useCoupon(before)).status, 503) << "request " << i;
    }
    EXPECT_EQ(get(client, "/checkin.php").status, 200) << "the check-in needs no database";

    ASSERT_TRUE(runOnServer("CREATE DATABASE " + database));
    Answer after = get(client, kCreate);
    EXPECT_EQ(after.status, 200);
    EXPECT_TRUE(reward::isCodeShape(after.body)) << after.body;
    EXPECT_EQ(get(client, useCoupon(after.body)).body, "20");
    // The earlier code went with the dropped database, so just the new one is counted.
    EXPECT_EQ(countRows("invite_codes"), 1) << "the tables were made anew";
}

INSTANTIATE_TEST_SUITE_P(Backends, PostgresFaultTest, ::testing::Values(Backend::Postgres),
                         backendName);

}  // namespace
