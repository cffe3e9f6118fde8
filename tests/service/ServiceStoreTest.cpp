/*
 * Drives real service processes over HTTP and then compares their answers with the rows in the
 * store. Each test starts one or more services on the fixture's empty store, makes codes with
 * kCreate, redeems them with useCoupon, and counts invite_codes and redemptions directly in the
 * database. The tests cover unique codes, the cap under concurrent use, refused parameters, the
 * rate limit and survival of a kill. Tests that send many requests pass a rate limit of 0, as they
 * all come from one address.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "service/ReplyFormat.h"

namespace {

using ServiceStoreTest = BackendFixture;

std::string lowerCase(std::string text) {
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST_P(ServiceStoreTest, StartsOnAnEmptyStoreAndAnswersTheTime) {
    auto service = startService();
    ASSERT_TRUE(service->isListening());
    // The service runs on the same machine and clock, so its time must lie between these two
    // readings, both ends included as they are whole seconds.
    std::int64_t before = std::time(nullptr);
    Answer answer = get(service->getPort(), "/checkin.php");
    std::int64_t after = std::time(nullptr);

    EXPECT_EQ(answer.status, 200);
    auto seconds = reward::parsePlainDecimal(answer.body);
    ASSERT_TRUE(seconds) << answer.body;
    EXPECT_GE(*seconds, before);
    EXPECT_LE(*seconds, after);
    // Zero, not the -1 of a failed query, so this also shows that the tables exist before any code
    // is made.
    EXPECT_EQ(countRows("invite_codes"), 0);
    EXPECT_EQ(countRows("redemptions"), 0);
}

TEST_P(ServiceStoreTest, CodesAreUniqueOverAHundredThousand) {
    auto service = startService({"--rate-limit", "0"});
    ASSERT_TRUE(service->isListening());
    constexpr int kThreads = 16;
    // 100000 / 16 is exactly 6250. A thread count that does not divide evenly would round down,
    // which is why the checks below use the product and not 100000.
    constexpr int kPerThread = 100000 / kThreads;
    std::mutex mutex;
    std::set<std::string> codes;
    std::atomic<int> malformed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", service->getPort());
            // Each thread keeps one connection for its 6250 requests; a new one each time would
            // leave a great many closed sockets behind.
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // Codes are gathered per thread and merged once at the end, so the lock does not hold
            // the requests back from overlapping.
            std::vector<std::string> mine;
            for (int i = 0; i < kPerThread; ++i) {
                Answer answer = get(client, kCreate);
                bool upper = std::none_of(answer.body.begin(), answer.body.end(),
                                          [](char c) { return std::islower(c); });
                if (answer.status != 200 || !reward::isCodeShape(answer.body) || !upper) {
                    ++malformed;
                }
                mine.push_back(answer.body);
            }
            std::lock_guard<std::mutex> lock(mutex);
            codes.insert(mine.begin(), mine.end());
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(malformed, 0);
    // A set drops duplicates, so one code given out twice would make it smaller than the number of
    // requests.
    EXPECT_EQ(codes.size(), std::size_t(kThreads * kPerThread));
    EXPECT_EQ(countRows("invite_codes"), kThreads * kPerThread);
}

TEST_P(ServiceStoreTest, ACodeInEitherCasePaysTheFixedAmountUpToItsCap) {
    auto service = startService({"--payment", "35", "--cap", "3"});
    ASSERT_TRUE(service->isListening());
    httplib::Client client("127.0.0.1", service->getPort());
    std::string code = get(client, kCreate).body;
    ASSERT_TRUE(reward::isCodeShape(code)) << code;

    std::vector<std::string> replies;
    // With a cap of 3 the first three uses pay 35 each, whichever case was typed, and the last two
    // get 0. Had the cases been counted apart, the lower-case code would have been used only twice
    // and the other three times, and all five would have paid.
    for (const std::string& typed : {lowerCase(code), code, lowerCase(code), code, code}) {
        Answer answer = get(client, useCoupon(typed));
        EXPECT_EQ(answer.status, 200);
        replies.push_back(answer.body);
    }
    EXPECT_EQ(replies, (std::vector<std::string>{"35", "35", "35", "0", "0"}));
    EXPECT_EQ(get(client, useCoupon("ABCDEFGH")).body, "0");  // well formed, never made
    EXPECT_EQ(redeemedCount(code), 3);
    // The two refused uses and the unknown code leave no row.
    EXPECT_EQ(countRows("redemptions"), 3);
}

TEST_P(ServiceStoreTest, TheCapHoldsUnder200ConcurrentRedemptionsOnSeveralProcesses) {
    constexpr int kProcesses = 4;
    constexpr int kRedeemers = 200;
    // Each of the four processes gets 50 of the 200 requests. If each kept a count of its own, 4 *
    // 37 = 148 would be paid, so a total of 37 shows that the cap is held in the shared store.
    constexpr int kCap = 37;
    std::vector<std::unique_ptr<testsupport::ServiceProcess>> services;
    for (int i = 0; i < kProcesses; ++i) {
        services.push_back(startService({"--cap", std::to_string(kCap), "--rate-limit", "0"}));
        ASSERT_TRUE(services.back()->isListening());
    }
    std::string code = get(services[0]->getPort(), kCreate).body;
    ASSERT_TRUE(reward::isCodeShape(code)) << code;

    std::atomic<int> ready{0};
    std::atomic<int> paid{0};
    std::atomic<int> refused{0};
    std::atomic<int> other{0};
    std::vector<std::thread> redeemers;
    for (int i = 0; i < kRedeemers; ++i) {
        int port = services[i % kProcesses]->getPort();
        redeemers.emplace_back([&, port] {
            httplib::Client client("127.0.0.1", port);
            // All the redemptions compete for one code and may wait on each other, so a slow
            // answer must not be taken for a missing one.
            client.set_read_timeout(std::chrono::seconds(30));
            ++ready;
            // Every thread counts itself in and then spins until all 200 have arrived, so the
            // requests go out together and not in the order the threads started.
            while (ready < kRedeemers) {
                std::this_thread::yield();
            }
            Answer answer = get(client, useCoupon(code));
            if (answer.status == 200 && answer.body == "20") {
                ++paid;
            } else if (answer.status == 200 && answer.body == "0") {
                ++refused;
            } else {
                // Takes in error statuses and the -1 of no answer, so a request that failed under
                // contention is not counted as a proper refusal.
                ++other;
            }
        });
    }
    for (auto& thread : redeemers) {
        thread.join();
    }
    EXPECT_EQ(paid, kCap);
    // 200 - 37 = 163 requests must be told 0.
    EXPECT_EQ(refused, kRedeemers - kCap);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(redeemedCount(code), kCap);
    EXPECT_EQ(countRows("redemptions"), kCap);
}

TEST_P(ServiceStoreTest, BadParametersGet400AndStoreNothing) {
    auto service = startService({"--rate-limit", "0"});
    ASSERT_TRUE(service->isListening());
    httplib::Client client("127.0.0.1", service->getPort());
    // A real code is made first, so that queries carrying it are refused for their other fault and
    // not because the code is unknown.
    std::string code = get(client, kCreate).body;
    ASSERT_TRUE(reward::isCodeShape(code)) << code;
    const std::string app = std::string("&app=") + kApp;

    // These cover missing, repeated, unknown and misplaced parameters, a foreign or overlong app,
    // and codes of the wrong length or alphabet. Some codes are wrong only once decoded: %20 is a
    // space and %00 a zero byte. In the last, six characters and the two bytes of %C3%A9 make
    // eight bytes, so counting bytes alone would let it through.
    const std::vector<std::string> badQueries = {
        "/checkin.php?action=create",
        "/coupon.php",
        "/coupon.php?app=org.quillfen.jellyrun",
        "/coupon.php?action=delete" + app,
        "/coupon.php?action=CREATE" + app,
        "/coupon.php?action=create",
        "/coupon.php?action=create&app=org.other.game",
        "/coupon.php?action=create&app=" + std::string(300, 'a'),
        "/coupon.php?action=create" + app + "&app=org.other.game",
        "/coupon.php?action=create&action=use_coupon" + app,
        "/coupon.php?action=create" + app + "&code=" + code,
        "/coupon.php?action=use_coupon" + app,
        "/coupon.php?action=use_coupon&code=" + code,
        "/coupon.php?action=use_coupon&code=" + code + "&app=org.other.game",
        "/coupon.php?action=use_coupon&code=" + code + "&code=ABCDEFGH" + app,
        "/coupon.php?action=use_coupon&code=" + code + app + "&extra=1",
        "/coupon.php?action=use_coupon&code=" + code.substr(0, 7) + app,
        "/coupon.php?action=use_coupon&code=" + code + "2" + app,
        "/coupon.php?action=use_coupon&code=ABCDEF0O" + app,  // look-alikes are never issued
        "/coupon.php?action=use_coupon&code=ABCD%20FGH" + app,
        "/coupon.php?action=use_coupon&code=ABCDEFG%00" + app,
        "/coupon.php?action=use_coupon&code=%27%20OR%201%3D1%20--" + app,
        "/coupon.php?action=use_coupon&code=" + code.substr(0, 6) + "%C3%A9" + app,
    };
    for (const std::string& query : badQueries) {
        Answer answer = get(client, query);
        EXPECT_EQ(answer.status, 400) << query << " answered " << answer.body;
    }
    // The one row is the code made before the loop; none of the refused create requests added
    // another.
    EXPECT_EQ(countRows("invite_codes"), 1);
    EXPECT_EQ(redeemedCount(code), 0);
    EXPECT_EQ(countRows("redemptions"), 0);
    EXPECT_EQ(get(client, useCoupon(code)).body, "20");  // the service is still in order
}

TEST_P(ServiceStoreTest, EachAddressGetsItsRequestsPerMinute) {
    auto direct = startService({"--rate-limit", "5"});
    ASSERT_TRUE(direct->isListening());
    httplib::Client client("127.0.0.1", direct->getPort());
    // These five use up the minute's allowance. The create request below is refused as well, so
    // the limit counts an address's requests across paths. All of them must fall within the same
    // minute.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(get(client, "/checkin.php").status, 200) << "request " << i;
    }
    EXPECT_EQ(get(client, "/checkin.php").status, 429);
    EXPECT_EQ(get(client, kCreate).status, 429);
    // A header from a client that is not the load balancer changes nothing.
    auto forwarded = client.Get("/checkin.php", {{"X-Forwarded-For", "10.0.0.9"}});
    ASSERT_TRUE(forwarded);
    EXPECT_EQ(forwarded->status, 429);
    EXPECT_EQ(countRows("invite_codes"), 0);

    // Here the address the tests connect from is named as the proxy, so X-Forwarded-For now
    // decides whose allowance is used.
    auto balanced = startService({"--rate-limit", "5", "--trusted-proxy", "127.0.0.1"});
    ASSERT_TRUE(balanced->isListening());
    httplib::Client proxy("127.0.0.1", balanced->getPort());
    auto status = [&](const char* forwardedFor) {
        auto result = proxy.Get("/checkin.php", {{"X-Forwarded-For", forwardedFor}});
        // No answer becomes -1, which fails the comparison instead of reading through an empty
        // result.
        return result ? result->status : -1;
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(status("203.0.113.7, 10.0.0.1"), 200) << "request " << i;
    }
    EXPECT_EQ(status("10.0.0.1"), 429);
    EXPECT_EQ(status("10.0.0.2"), 200);
}

TEST_P(ServiceStoreTest, AcknowledgedWritesSurviveASigkillMidLoad) {
    // The cap is far above what the load can reach. The threads below count any 200 as a paid
    // redemption, and a reply of "0" once the cap was reached would also be a 200.
    auto service = startService({"--rate-limit", "0", "--cap", "1000000"});
    ASSERT_TRUE(service->isListening());
    std::string shared = get(service->getPort(), kCreate).body;
    ASSERT_TRUE(reward::isCodeShape(shared)) << shared;

    std::mutex mutex;
    std::vector<std::string> acknowledged;
    std::atomic<int> acknowledgedRedemptions{0};
    std::atomic<int> requests{0};
    std::vector<std::thread> load;
    for (int t = 0; t < 8; ++t) {
        // Threads with an even number redeem the shared code and those with an odd one make new
        // codes, four of each.
        load.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", service->getPort());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            while (true) {
                Answer answer = get(client, t % 2 ? kCreate : useCoupon(shared));
                // This is how the threads stop: once the service is killed, get() returns a status
                // of -1.
                if (answer.status != 200) {
                    return;
                }
                ++requests;
                if (t % 2 == 0) {
                    ++acknowledgedRedemptions;
                    continue;
                }
                std::lock_guard<std::mutex> lock(mutex);
                acknowledged.push_back(answer.body);
            }
        });
    }
    // The kill waits for 2000 acknowledged requests, so it lands while all kinds of write are
    // under way and there is plenty to check afterwards.
    while (requests < 2000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // SIGKILL cannot be handled, so the service gets no chance to finish or flush anything. The
    // check on the status makes sure that it died from this and had not ended earlier.
    int status = service->stop(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Once the threads are joined, acknowledged can be read below without the lock.
    for (auto& thread : load) {
        thread.join();
    }

    auto restarted = startService({"--rate-limit", "0", "--cap", "1000000"});
    ASSERT_TRUE(restarted->isListening());
    std::int64_t redeemedBefore = redeemedCount(shared);
    // More may be stored than was acknowledged, because a write can be committed and the kill come
    // before its answer. With 1000 acknowledged, 1003 stored is fine and 999 means a loss.
    EXPECT_GE(redeemedBefore, acknowledgedRedemptions.load());
    // The count on the code and the redemption rows must agree even after the kill, so no
    // redemption was left half written. This comes before the loop below, which adds rows for
    // other codes.
    EXPECT_EQ(countRows("redemptions"), redeemedBefore);
    httplib::Client client("127.0.0.1", restarted->getPort());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    int lost = 0;
    for (const std::string& code : acknowledged) {
        // These codes have not been used yet, so each one that survived pays the default 20 on its
        // first use; any other reply counts as lost.
        lost += get(client, useCoupon(code)).body == "20" ? 0 : 1;
    }
    EXPECT_EQ(lost, 0) << "of " << acknowledged.size() << " codes";
    // The extra one is the shared code, which was made before the load and is not in the list.
    EXPECT_GE(countRows("invite_codes"), static_cast<std::int64_t>(acknowledged.size()) + 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(ServiceStoreTest);

}  // namespace
