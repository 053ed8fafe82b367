/*
 * Drives the HTTP POST service against a local test server and checks what its completion
 * callbacks deliver: answers, error diagnostics, the time-out, the response size cap, cancelling,
 * and silence once the service is destroyed. Post only starts a request; its callback runs later,
 * from a world frame or, in the last test, from a direct Poll. The tests therefore start requests,
 * pump until a callback has set a flag or the server has counted the request, and then look at the
 * outcome.
 */
#include "platform/net/WebRequestService.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/platform/net/LoopbackHttpServer.h"

using platform::ErrorCode;
using platform::Result;
using platform::World;
using platform::net::WebRequestOptions;
using platform::net::WebRequestService;
using platform::net::WebResponse;
using racer::testing::LoopbackHttpServer;
using racer::testing::RefusingPort;
using racer::testing::RunFramesUntil;

namespace {

constexpr size_t kTenMegabytes = 10 * 1000 * 1000;

/// A world whose frame loop drives the service, as in the game.
struct ServiceWorld {
    explicit ServiceWorld(WebRequestOptions options = {}) : web(options) {}

    /// Starts a POST and runs frames until its completion ran; returns the outcome and counts the frames.
    Result<WebResponse> PostAndWait(const std::string& url, std::string body = "x",
                                    std::vector<platform::net::HttpHeader> headers = {}) {
        // Empty until the completion runs, so it serves both as the stop condition of the wait and
        // as the sign that no answer came.
        std::optional<Result<WebResponse>> outcome;
        int calls = 0;
        // The callback writes to locals of this method by reference; the wait below keeps them
        // alive for it.
        web.Post(url, std::move(body), std::move(headers), [&](Result<WebResponse> r) {
            ++calls;
            outcome.emplace(std::move(r));
        });
        // Kept in a member because the time-out test reads it to show that frames went on during
        // the wait.
        frames = RunFramesUntil(world, [&] { return outcome.has_value(); });
        // A few more frames: a second completion would show up here.
        for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not
        // compile in a function that returns a Result.
        EXPECT_EQ(calls, 1);
        // None of the tests expects Internal from the service, so a missing completion cannot pass
        // for one of the failures they check.
        if (!outcome) return platform::Fail(ErrorCode::Internal, url, "no completion within the frame budget");
        return std::move(*outcome);
    }

    // The order of these members matters. webInLoop is initialized from web and world, so both
    // must be built before it. Destruction runs in reverse: the registration goes first, then the
    // world, and the service last, when no frame loop is left to poll it.
    WebRequestService web;
    World world;
    platform::SystemRegistration webInLoop = world.AddSystem(web);
    int frames = 0;
};

}  // namespace

TEST(WebRequestServiceTest, DeliversStatusAndBodyFromALaterFrameNeverFromInsidePost) {
    LoopbackHttpServer server;
    ServiceWorld w;
    bool completed = false;
    WebResponse response;
    w.web.Post(server.Url("/echo"), "hello", {}, [&](Result<WebResponse> r) {
        // A failing ASSERT leaves only the lambda. completed then stays false, and the ASSERT
        // after the frames ends the test.
        ASSERT_TRUE(r.Ok()) << platform::FormatDiagnostics(r.Errors());
        response = *r;
        completed = true;
    });
    // No frame has run yet, so a true value here would mean that the callback ran outside the
    // frame loop.
    EXPECT_FALSE(completed);
    EXPECT_EQ(w.web.PendingCount(), 1u);
    RunFramesUntil(w.world, [&] { return completed; });
    ASSERT_TRUE(completed);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "echo:hello");
    EXPECT_EQ(w.web.PendingCount(), 0u);
}

TEST(WebRequestServiceTest, SendsTheBodyBytesAndHeadersAsGiven) {
    LoopbackHttpServer server;
    ServiceWorld w;
    // The length is passed because a plain C string would end at the NUL and keep one byte. The
    // five bytes are a, NUL, b and the two that encode one accented letter.
    std::string body("a\0b\xC3\xA9", 5);  // an embedded NUL and UTF-8 survive
    auto r = w.PostAndWait(server.Url("/echo"), body, {{"X-Token", "abc"}, {"X-Second", "two words"}});
    ASSERT_TRUE(r.Ok()) << platform::FormatDiagnostics(r.Errors());
    ASSERT_EQ(server.RequestCount(), 1u);
    auto request = server.Requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.Header("X-Token"), "abc");
    EXPECT_EQ(request.Header("X-Second"), "two words");
    // Expect: 100-continue asks for the server's consent before the body is sent; the service must
    // not add such a header by itself.
    EXPECT_EQ(request.Header("Expect"), "");
}

TEST(WebRequestServiceTest, FailuresAreDiagnosticsNamingTheRequest) {
    LoopbackHttpServer server;
    RefusingPort refusing;
    struct Case {
        std::string url;
        std::vector<platform::net::HttpHeader> headers;
        ErrorCode code;
        std::string messagePart;
        size_t requestsReachingServer;
    };
    // Server errors and a refused connection count as Unavailable, which a later try may cure; a
    // 404, a bad address and a malformed header count as Usage. The last column is 1 where the
    // server answered with a status and 0 where the request never got to it.
    const std::vector<Case> cases = {
        {server.Url("/status/500"), {}, ErrorCode::Unavailable, "HTTP status 500", 1},
        {server.Url("/status/503"), {}, ErrorCode::Unavailable, "HTTP status 503", 1},
        {server.Url("/status/404"), {}, ErrorCode::Usage, "HTTP status 404", 1},
        {refusing.Url("/echo"), {}, ErrorCode::Unavailable, "no connection", 0},
        {"ftp://127.0.0.1/file", {}, ErrorCode::Usage, "bad address", 0},
        {"not a url at all", {}, ErrorCode::Usage, "bad address", 0},
        {server.Url("/echo"), {{"X-Bad", "a\r\nX-Injected: 1"}}, ErrorCode::Usage, "line break", 0},
        {server.Url("/echo"), {{"Bad Name", "v"}}, ErrorCode::Usage, "invalid header name", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The cases share one server whose count keeps growing, so each is measured from its own
        // start: the second case begins at 1, ends at 2 and still yields 1.
        size_t before = server.RequestCount();
        ServiceWorld w;
        auto r = w.PostAndWait(c.url, "x", c.headers);
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.Code(), c.code) << r.Errors().front().ToString();
        // The diagnostic carries the address just as it was passed, even when it could not be
        // parsed.
        EXPECT_EQ(r.Errors().front().where, "POST " + c.url);
        EXPECT_NE(r.Errors().front().message.find(c.messagePart), std::string::npos) << r.Errors().front().message;
        EXPECT_EQ(server.RequestCount() - before, c.requestsReachingServer);
    }
}

TEST(WebRequestServiceTest, ASilentServerEndsInTheTimeOutWhileFramesKeepRunning) {
    LoopbackHttpServer server;
    WebRequestOptions options;
    options.totalTimeoutMs = 300;
    ServiceWorld w(options);
    auto r = w.PostAndWait(server.Url("/hold"));
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Code(), ErrorCode::Unavailable);
    EXPECT_NE(r.Errors().front().message.find("timed out"), std::string::npos) << r.Errors().front().message;
    // The request did arrive, so the time-out ended the wait for an answer and not an attempt to
    // connect.
    EXPECT_EQ(server.RequestCount(), 1u);
    // Each frame pauses 1 ms: had a frame waited for the answer, the time-out would have ended the first frame.
    EXPECT_GT(w.frames, 20);
}

TEST(WebRequestServiceTest, ATenMegabyteResponseIsRefusedOverTheCapAndWholeUnderIt) {
    LoopbackHttpServer server;
    struct Case {
        std::string path;  // with a length, and chunked without one
        size_t cap;
        bool delivered;
    };
    const std::string size = std::to_string(kTenMegabytes);
    // A response with a length announces its size up front, while a chunked one has to be counted
    // as it arrives, so both forms are tried below and above the cap. 16 * 1024 * 1024 is
    // 16,777,216 bytes, enough for the 10,000,000 sent.
    const std::vector<Case> cases = {
        {"/big/" + size, WebRequestOptions{}.maxResponseBytes, false},
        {"/chunked/" + size, WebRequestOptions{}.maxResponseBytes, false},
        {"/big/" + size, 16 * 1024 * 1024, true},
        {"/chunked/" + size, 16 * 1024 * 1024, true},
        {"/chunked/" + size, kTenMegabytes, true},       // exactly at the cap
        {"/chunked/" + size, kTenMegabytes - 1, false},  // one byte over
    };
    // The first two cases rely on the default cap being below the response size; raising the
    // default stops the test here, with a clear cause.
    ASSERT_LT(WebRequestOptions{}.maxResponseBytes, kTenMegabytes);
    const std::string expected = LoopbackHttpServer::Pattern(kTenMegabytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " cap " + std::to_string(c.cap));
        WebRequestOptions options;
        options.maxResponseBytes = c.cap;
        ServiceWorld w(options);
        auto r = w.PostAndWait(server.Url(c.path));
        if (c.delivered) {
            ASSERT_TRUE(r.Ok()) << platform::FormatDiagnostics(r.Errors());
            EXPECT_EQ(r->body.size(), kTenMegabytes);
            // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of ten
            // megabytes.
            EXPECT_TRUE(r->body == expected);
        } else {
            ASSERT_FALSE(r.Ok());
            EXPECT_EQ(r.Code(), ErrorCode::Unreadable);
            EXPECT_NE(r.Errors().front().message.find("larger than the limit of " + std::to_string(c.cap)),
                      std::string::npos)
                << r.Errors().front().message;
        }
    }
}

TEST(WebRequestServiceTest, ACancelledRequestNeverCompletes) {
    LoopbackHttpServer server;
    ServiceWorld w;
    int cancelledCalls = 0;
    bool otherDone = false;
    auto id = w.web.Post(server.Url("/echo"), "a", {}, [&](Result<WebResponse>) { ++cancelledCalls; });
    w.web.Post(server.Url("/echo"), "b", {}, [&](Result<WebResponse>) { otherDone = true; });
    w.world.Frame(1.0f / 60.0f);
    w.web.Cancel(id);
    RunFramesUntil(w.world, [&] { return otherDone; });
    // Extra frames after the other request has ended, so that a late completion of the cancelled
    // one would be counted.
    for (int i = 0; i < 10; ++i) w.world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(otherDone);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(w.web.PendingCount(), 0u);
}

TEST(WebRequestServiceTest, ACompletionMayCancelAnotherThatEndedInTheSameFrame) {
    ServiceWorld w;
    std::vector<std::string> completed;
    // Declared before both posts because the first callback captures it by reference. The second
    // Post fills it in before a frame can run that callback.
    WebRequestService::RequestId second = 0;
    // Both fail before going out, so both end in the same poll, in the order they were started.
    w.web.Post("ftp://first", "a", {}, [&](Result<WebResponse>) {
        completed.push_back("first");
        w.web.Cancel(second);
    });
    second = w.web.Post("ftp://second", "b", {}, [&](Result<WebResponse>) { completed.push_back("second"); });
    w.world.Frame(1.0f / 60.0f);
    w.world.Frame(1.0f / 60.0f);
    // Had Cancel no effect on a request that already ended, the list would hold both names.
    EXPECT_EQ(completed, std::vector<std::string>{"first"});
    EXPECT_EQ(w.web.PendingCount(), 0u);
}

TEST(WebRequestServiceTest, RequestsStillRunningWhenTheServiceGoesAreDroppedUnanswered) {
    LoopbackHttpServer server;
    // Lives outside the inner scope, so a callback made while the service is being destroyed would
    // still have a valid counter to raise.
    int calls = 0;
    {
        WebRequestService web;
        web.Post(server.Url("/hold"), "x", {}, [&](Result<WebResponse>) { ++calls; });
        // No world runs here, so the service is polled by hand. Waiting for the server's count
        // makes sure that the service is destroyed with a request that has gone out.
        while (server.RequestCount() < 1) {
            web.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(web.PendingCount(), 1u);
    }
    server.Release();
    EXPECT_EQ(calls, 0);
}
