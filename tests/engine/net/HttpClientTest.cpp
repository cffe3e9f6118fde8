/*
 * Drives the process-wide HttpClient against a real loopback server and checks what callbacks
 * receive, on which thread they run and when request targets are released. The fixture registers
 * the routes, starts the server, and afterwards puts the client's settings back, because the
 * singleton outlives each test. A test calls send(), whose callback copies the response into a
 * Reply, then pumps the main-thread queue until that Reply is filled, since delivery depends on
 * the pump. The /silent route blocks on a gate to imitate a server that does not answer. Exit with
 * a transfer in flight runs in a forked child, and percent-encoding is checked without the
 * fixture.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/net/HttpClient.h"
#include "engine/net/PercentEncode.h"
#include "support/LogCapture.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// Counts destructions, so a test sees whether a target died early, on time or twice.
class Probe : public engine::Ref {
public:
    // Static so that it can be read after the probe itself is gone. It carries over between tests,
    // which is why SetUp resets it.
    static int destroyed;
    bool init() { return true; }
    ~Probe() override { ++destroyed; }
};
int Probe::destroyed = 0;

// What a callback saw, copied out while the response was alive.
struct Reply {
    bool succeeded = false;
    // Differs from every code the tests expect, so a Reply that was not filled in cannot pass for
    // a real one. In particular 0 is taken: it is the code of a transfer that got no HTTP answer.
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

// The tests rely on this being the client's default body cap: /exact sends this many bytes and
// must succeed, /big sends one more and must fail.
constexpr std::size_t kMiB = 1024 * 1024;

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::destroyed = 0;
        auto& http = server.server();
        http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello body", "text/plain");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        http.Get("/broken",
                 [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // The target is a route that succeeds, so a client that followed the redirect would report
        // 200 and "hello body" instead of 302.
        http.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(server.url("/hello"));
        });
        http.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kMiB, 'e'), "application/octet-stream");
        });
        http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kMiB + 1, 'b'), "application/octet-stream");
        });
        // No length announced: only counting the bytes can catch it.
        http.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 // The provider is called again with a growing
                                                 // offset, 64 KiB at a time, and finishes after 32
                                                 // chunks. The stream therefore ends at twice the
                                                 // cap, so a client that ignores the cap gets a
                                                 // complete body and fails the test instead of
                                                 // reading forever.
                                                 if (offset >= 2 * kMiB) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(64 * 1024, 'c');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        http.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("v"), "text/plain");
        });
        // Holds its server thread until the gate opens, or for the 20 seconds the gate waits at
        // most.
        http.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            gate.waitOpen();
            res.set_content("too late", "text/plain");
        });
        server.start();
        mainThread = std::this_thread::get_id();
    }

    void TearDown() override {
        // The order matters. Opening the gate first lets a blocked /silent handler return, without
        // which server.stop() would wait for it in join(). The client is shut down before its
        // settings are restored and before the server goes, so no transfer is left running against
        // either. Draining the pool last drops the autoreleased objects the test did not drain
        // itself.
        gate.open();
        HttpClient& client = HttpClient::getInstance();
        client.shutdown();
        client.setConnectTimeout(HttpClient::kDefaultConnectTimeout);
        client.setTotalTimeout(HttpClient::kDefaultTotalTimeout);
        client.setMaxBodySize(HttpClient::kDefaultMaxBodySize);
        server.stop();
        engine::AutoreleasePool::getInstance().drain();
    }

    // Sends a GET and records its reply into `into`.
    HttpRequest* send(const std::string& url, const std::string& tag, std::optional<Reply>& into) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        // The callback writes through a reference, so `into` must still exist whenever the queue
        // is pumped while this request is pending.
        request->setResponseCallback([&into](HttpResponse* response) {
            Reply reply;
            reply.succeeded = response->isSucceeded();
            reply.code = response->getResponseCode();
            reply.body = response->getResponseDataString();
            reply.error = response->getErrorText();
            reply.tag = response->getRequest()->getTag();
            reply.thread = std::this_thread::get_id();
            into = reply;
        });
        EXPECT_TRUE(HttpClient::getInstance().send(request));
        return request;
    }

    Reply fetch(const std::string& url) {
        std::optional<Reply> reply;
        // Failed requests log an error, and many callers of fetch() provoke failures on purpose.
        // The capture takes that output here, and callers judge the Reply alone.
        testsupport::LogCapture capture;
        send(url, "t", reply);
        bool arrived = pumpMainThreadUntil([&] { return reply.has_value(); });
        capture.takeErrors();
        EXPECT_TRUE(arrived) << "no reply from " << url;
        // After a timeout the caller gets a default Reply with code -1, so its checks fail
        // normally and no empty optional is dereferenced.
        return reply.value_or(Reply{});
    }

    LoopbackServer server;
    Gate gate;
    std::thread::id mainThread;
};

TEST_F(HttpClientTest, ReplyArrivesOnTheMainThreadWithItsBodyAndTag) {
    std::optional<Reply> reply;
    send(server.url("/hello"), "create_coupon", reply);
    // These two checks do not race with the server: however fast it answers, the reply waits for
    // the queue to be pumped, and the request counts as pending until then.
    EXPECT_FALSE(reply.has_value()) << "the callback ran inside send()";
    EXPECT_EQ(HttpClient::getInstance().getPendingCount(), 1u);
    engine::AutoreleasePool::getInstance().drain();  // the client keeps the request alive

    ASSERT_TRUE(pumpMainThreadUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->succeeded);
    EXPECT_EQ(reply->code, 200);
    EXPECT_EQ(reply->body, "hello body");
    EXPECT_EQ(reply->error, "");
    EXPECT_EQ(reply->tag, "create_coupon");
    EXPECT_EQ(reply->thread, mainThread);
    EXPECT_EQ(HttpClient::getInstance().getPendingCount(), 0u);
}

TEST_F(HttpClientTest, EveryReplyButACompleteSmallOneIsAFailure) {
    struct Case {
        std::string url;
        bool succeeded;
        long code;
        std::string errorPart;
        std::size_t bodySize;  // checked only for successes
    };
    // The code is the HTTP status even when the client rejects the transfer: /big fails with 200,
    // because the status arrived before the body outgrew the cap. The last three cases get no HTTP
    // answer at all and report 0.
    const Case cases[] = {
        {server.url("/missing"), false, 404, "HTTP status 404", 0},
        {server.url("/broken"), false, 500, "HTTP status 500", 0},
        {server.url("/moved"), false, 302, "HTTP status 302", 0},
        {server.url("/exact"), true, 200, "", kMiB},
        {server.url("/big"), false, 200, "larger than 1048576 bytes", 0},
        {server.url("/big-chunked"), false, 200, "larger than 1048576 bytes", 0},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/hello", false, 0, "", 0},
        {"file:///etc/hostname", false, 0, "", 0},
        {"not a url at all", false, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Reply reply = fetch(c.url);
        EXPECT_EQ(reply.succeeded, c.succeeded);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.thread, mainThread);
        if (c.succeeded) {
            EXPECT_EQ(reply.body.size(), c.bodySize);
            EXPECT_EQ(reply.error, "");
        } else {
            EXPECT_NE(reply.error, "") << "a failure without a reason";
            // An empty errorPart is found at position 0, so the cases with code 0 pass here with
            // any text; for them only the non-empty check above counts.
            EXPECT_NE(reply.error.find(c.errorPart), std::string::npos) << reply.error;
            EXPECT_NE(reply.body, "hello body") << "the redirect was followed";
        }
    }
}

TEST_F(HttpClientTest, FailureIsLoggedOnOneLineNamingTheUrl) {
    std::optional<Reply> reply;
    testsupport::LogCapture capture;
    send(server.url("/missing"), "t", reply);
    ASSERT_TRUE(pumpMainThreadUntil([&] { return reply.has_value(); }));
    std::string errors = capture.takeErrors();
    EXPECT_NE(errors.find(server.url("/missing")), std::string::npos) << errors;
    // The first newline must also be the last character: "abc\n" gives 3 == 3, while "a\nb\n"
    // gives 1 against 3. An empty log would satisfy this too, since npos equals 0 - 1 in size_t,
    // but the URL check above already fails for it.
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

TEST_F(HttpClientTest, BodyCapIsASetting) {
    HttpClient::getInstance().setMaxBodySize(10);  // "hello body" is exactly 10 bytes
    EXPECT_TRUE(fetch(server.url("/hello")).succeeded);
    // The cap is inclusive: 10 bytes pass a cap of 10. One less and the same body fails, with none
    // of it handed to the callback.
    HttpClient::getInstance().setMaxBodySize(9);
    Reply reply = fetch(server.url("/hello"));
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.body, "") << "a cut-off body was handed over";
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
    HttpClient::getInstance().setTotalTimeout(0.3);
    auto started = std::chrono::steady_clock::now();
    Reply reply = fetch(server.url("/silent"));
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.code, 0);
    EXPECT_NE(reply.error, "");
    // The bound is far above the 0.3 timeout, to allow for a loaded machine, yet below the 10
    // seconds fetch() pumps and the 20 seconds the gate holds. Neither of those can end the
    // request and be mistaken for the timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
        << "the total timeout was not applied";
}

TEST_F(HttpClientTest, SlowRequestDoesNotHoldUpOthers) {
    std::optional<Reply> slow;
    std::optional<Reply> fast;
    // The blocked request goes first, so a client running one transfer at a time would keep the
    // second waiting behind it. It is still pending when the test ends, and TearDown aborts it.
    send(server.url("/silent"), "slow", slow);
    send(server.url("/hello"), "fast", fast);
    ASSERT_TRUE(pumpMainThreadUntil([&] { return fast.has_value(); }, std::chrono::seconds(5)));
    EXPECT_FALSE(slow.has_value());
    EXPECT_TRUE(fast->succeeded);
}

TEST_F(HttpClientTest, ManyRequestsEachGetTheirOwnReply) {
    constexpr int kCount = 24;
    // Sized once up front, because each callback keeps a reference to its element and a growing
    // vector would move them.
    std::vector<std::optional<Reply>> replies(kCount);
    for (int i = 0; i < kCount; ++i) {
        // For i = 3 the value "n=3&x" travels as "n%3D3%26x". With a bare & the server would see x
        // as a separate parameter, and the echo would come back without it.
        send(server.url("/echo?v=" + engine::percentEncode("n=" + std::to_string(i) + "&x")),
             std::to_string(i), replies[i]);
    }
    // Replies may arrive in any order, so the wait covers all of them, and the tag and body then
    // show that none was swapped.
    ASSERT_TRUE(pumpMainThreadUntil([&] {
        for (const auto& reply : replies) {
            if (!reply) {
                return false;
            }
        }
        return true;
    }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_TRUE(replies[i]->succeeded);
        EXPECT_EQ(replies[i]->tag, std::to_string(i));
        EXPECT_EQ(replies[i]->body, "n=" + std::to_string(i) + "&x");
    }
}

TEST_F(HttpClientTest, TargetLivesUntilItsReplyAndIsReleasedOnceAfterTheCallback) {
    Probe* target = engine::createAutoreleased<Probe>();
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.url("/hello"));
    request->setTarget(target);
    int calls = 0;
    // Starts at -1 so that a callback that did not run is not mistaken for one that saw no
    // destruction.
    int destroyedDuringCallback = -1;
    unsigned countDuringCallback = 0;
    request->setResponseCallback([&](HttpResponse* response) {
        ++calls;
        destroyedDuringCallback = Probe::destroyed;
        countDuringCallback = response->getRequest()->getTarget()->getReferenceCount();
    });
    ASSERT_TRUE(HttpClient::getInstance().send(request));
    // One reference belongs to the autorelease pool and one is held for the request. Draining the
    // pool leaves only the second, which is the 1 the callback sees.
    EXPECT_EQ(target->getReferenceCount(), 2u);
    // The frame ends: the creator's references go, the one held for the request stays.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Probe::destroyed, 0);

    // The condition is checked after each runPending(), so the pump returns right after the run
    // that delivered the callback. The target must be released within that same run for the count
    // below to be 1. From here on `target` dangles.
    ASSERT_TRUE(pumpMainThreadUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(destroyedDuringCallback, 0) << "the target died before its reply";
    EXPECT_EQ(countDuringCallback, 1u);
    EXPECT_EQ(Probe::destroyed, 1) << "the target was not released after the callback";
    // Nothing more arrives and nothing is released twice (AddressSanitizer watches too).
    for (int frame = 0; frame < 20; ++frame) {
        engine::MainThreadQueue::getInstance().runPending();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(HttpClientTest, ShutdownAbortsTransfersAndReleasesTheirTargets) {
    Probe* target = engine::createAutoreleased<Probe>();
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.url("/silent"));
    request->setTarget(target);
    bool called = false;
    request->setResponseCallback([&](HttpResponse*) { called = true; });
    ASSERT_TRUE(HttpClient::getInstance().send(request));
    engine::AutoreleasePool::getInstance().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the request reaches the server

    auto started = std::chrono::steady_clock::now();
    HttpClient::getInstance().shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2))
        << "shutdown waited for the transfer";
    // The queue has not been pumped since the send and the pool is already drained, so it is
    // shutdown() itself that must drop the last reference.
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(HttpClient::getInstance().getPendingCount(), 0u);
    gate.open();
    // The condition is never true, so this runs the queue for the full 100 ms and gives a late
    // reply the chance to show up as a wrongly called callback.
    pumpMainThreadUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(called);

    // The client works again after a shutdown.
    EXPECT_TRUE(fetch(server.url("/hello")).succeeded);
}

// The game may quit with a request in flight and without calling shutdown(): the client's
// destruction at exit must abort the transfer and join its thread, not hang or crash. The child
// is forked before any thread of this test exists and starts its own server, since a thread of
// the parent could hold a lock (of the allocator, say) that the child would inherit held.
TEST(HttpClientExitTest, ExitWithARequestInFlightEndsCleanly) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Nothing opens this gate. The handler would block for 20 seconds, twice the parent's
        // deadline, so a client that waits for its transfer is seen as a hang.
        Gate gate;
        LoopbackServer server;
        server.server().Get(
            "/silent", [&gate](const httplib::Request&, httplib::Response&) { gate.waitOpen(); });
        server.start();
        HttpRequest* request = HttpRequest::create();
        request->setUrl(server.url("/silent"));
        HttpClient::getInstance().send(request);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // std::exit() destroys static objects but not the locals here, so neither the gate nor the
        // server's destructor ends the transfer; that is left to the client's own destruction.
        std::exit(0);
    }
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t done = 0;
    // With WNOHANG, waitpid() returns 0 while the child still runs, which lets the parent keep its
    // deadline.
    while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done == 0) {
        kill(child, SIGKILL);
        // The killed child still has to be reaped, or it would stay behind as a zombie.
        waitpid(child, &status, 0);
        FAIL() << "the process hung at exit";
    }
    // A crash ends the child by a signal, so WIFEXITED is false and the test fails even without an
    // exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
}

TEST_F(HttpClientTest, NullRequestIsRefused) {
    testsupport::LogCapture capture;
    EXPECT_FALSE(HttpClient::getInstance().send(nullptr));
    std::string errors = capture.takeErrors();
    EXPECT_NE(errors, "");
}

TEST(PercentEncodeTest, OnlyUnreservedCharactersStayAsTheyAre) {
    // A space becomes %20 and not +, hex digits are upper case, and text is encoded byte by byte,
    // so one Chinese character yields three escapes. The string with the NUL needs its explicit
    // length 2, since a plain literal would end at the NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"org.quillfen.jellyrun", "org.quillfen.jellyrun"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"use_coupon", "use_coupon"},
        {"a b&c=d/e?f#g+h%", "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25"},
        {"中", "%E4%B8%AD"},
        {std::string("\0\x7f", 2), "%00%7F"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(engine::percentEncode(text), encoded);
    }
}

}  // namespace
