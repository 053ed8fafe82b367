/*
 * Sends real POST requests to a server on the loopback interface and checks both what the server
 * received and what observers were told. A test builds a Post on the shared request service,
 * attaches recorders and calls Process. The service runs as a system of the world, so answers are
 * delivered by running frames, which Settle does. Results are therefore read only after Settle,
 * while the server, service and world last for one test.
 */
#include "framework/network/Post.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/net/WebRequestService.h"
#include "tests/platform/net/LoopbackHttpServer.h"

using platform::Diagnostic;
using platform::ErrorCode;
using platform::net::WebRequestOptions;
using platform::net::WebRequestService;
using racer::testing::LoopbackHttpServer;
using racer::testing::RefusingPort;
using racer::testing::RunFramesUntil;
using ZentroFramework::Network::Post;

namespace {

/// What one observer saw, in order.
struct Recorder {
    std::vector<std::string> values;
    std::vector<Diagnostic> errors;
    int completions = 0;

    // The callbacks write into this Recorder by address, so it must stay in place for as long as
    // the Post can still deliver something.
    void Watch(Post& post) {
        post.Subscribe([this](const std::string& v) { values.push_back(v); },
                       [this](const Diagnostic& e) { errors.push_back(e); }, [this] { ++completions; });
    }
    // Sums all three kinds of event, so 0 proves that nothing arrived at all, and 1 next to a
    // single error rules out an extra value or completion.
    [[nodiscard]] size_t Events() const { return values.size() + errors.size() + completions; }
};

class PostTest : public ::testing::Test {
protected:
    // The options go in through the constructor because the service is built from them before any
    // test body runs.
    explicit PostTest(WebRequestOptions options = {}) : web(options) {}

    /// Runs frames until the service has nothing pending, then a few more in which nothing may arrive.
    int Settle() {
        int frames = RunFramesUntil(world, [this] { return web.PendingCount() == 0; });
        // These five extra frames expose a second or late delivery. They are not part of the
        // returned count, which covers the waiting alone.
        for (int i = 0; i < 5; ++i) world.Frame(1.0f / 60.0f);
        return frames;
    }

    LoopbackHttpServer server;
    WebRequestService web;
    platform::World world;
    // Declared last because it needs both the world and the service. Members are destroyed in
    // reverse order, so the registration goes first, then the world, the service and the server.
    platform::SystemRegistration webInLoop = world.AddSystem(web);
};

}  // namespace

TEST_F(PostTest, AnAddressAloneSendsTheOneByteBodyZeroWithTheDefaultContentType) {
    Post post(web, server.Url("/echo"));
    EXPECT_EQ(post.Url(), server.Url("/echo"));
    EXPECT_EQ(post.PostData(), "0");
    EXPECT_TRUE(post.Headers().empty());
    post.Process();
    Settle();
    ASSERT_EQ(server.RequestCount(), 1u);
    auto request = server.Requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "0");
    EXPECT_EQ(request.Header("Content-Length"), "1");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.HeaderCount("Content-Type"), 1u);
}

TEST_F(PostTest, TheFullConstructorKeepsItsValuesAndHeadersGoOutAsGiven) {
    struct Case {
        std::map<std::string, std::string> headers;
        std::string expectedContentType;
    };
    // The first case has no content type and gets the default, the second replaces it, and the
    // third does so with a lower-case name, because header names are matched without regard to
    // case.
    const std::vector<Case> cases = {
        {{{"X-Game", "racer"}}, "application/x-www-form-urlencoded"},
        {{{"Content-Type", "application/json"}, {"X-Game", "racer"}}, "application/json"},
        {{{"content-type", "text/plain; charset=utf-8"}}, "text/plain; charset=utf-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedContentType);
        // The server lives across the cases, so its count keeps growing and each case checks for
        // exactly one more than it found.
        size_t before = server.RequestCount();
        // The two escapes are the UTF-8 bytes of an accented e, and the body must arrive byte for
        // byte. A hex escape takes in all hex digits that follow it, so a letter from a to f
        // placed directly after one would change the byte.
        Post post(web, server.Url("/echo"), "{\"level\":\"Level3\",\"caf\xC3\xA9\":1}", c.headers);
        EXPECT_EQ(post.PostData(), "{\"level\":\"Level3\",\"caf\xC3\xA9\":1}");
        EXPECT_EQ(post.Headers(), c.headers);
        post.Process();
        Settle();
        ASSERT_EQ(server.RequestCount(), before + 1);
        auto request = server.Requests().back();
        EXPECT_EQ(request.body, post.PostData());
        EXPECT_EQ(request.Header("Content-Type"), c.expectedContentType);
        // A count of one catches a default sent alongside the caller's own header, which comparing
        // the value alone could miss.
        EXPECT_EQ(request.HeaderCount("Content-Type"), 1u);
        for (const auto& [name, value] : c.headers) EXPECT_EQ(request.Header(name), value);
    }
}

TEST_F(PostTest, SuccessGivesEachObserverTheTextOnceAndNoCompletion) {
    Post post(web, server.Url("/echo"), "ping", {});
    Recorder first, second;
    first.Watch(post);
    second.Watch(post);
    post.Process();
    Settle();
    for (const Recorder* r : {&first, &second}) {
        EXPECT_EQ(r->values, std::vector<std::string>{"echo:ping"});
        EXPECT_TRUE(r->errors.empty());
        // An answer is passed on as a plain value and leaves the stream open, which is what allows
        // the same Post to be processed again.
        EXPECT_EQ(r->completions, 0);
    }
}

TEST_F(PostTest, AFailureGivesEachObserverTheErrorAndEndsTheStream) {
    RefusingPort refusing;
    struct Case {
        std::string url;
        ErrorCode code;
    };
    // One case is an error status from the running server, the other an address that does not
    // belong to it. Both give the same code, so the address in the error's "where" is what tells
    // them apart.
    const std::vector<Case> cases = {
        {server.Url("/status/500"), ErrorCode::Unavailable},
        {refusing.Url("/echo"), ErrorCode::Unavailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Post post(web, c.url);
        Recorder first, second;
        first.Watch(post);
        second.Watch(post);
        post.Process();
        Settle();
        for (const Recorder* r : {&first, &second}) {
            ASSERT_EQ(r->errors.size(), 1u);
            EXPECT_EQ(r->errors.front().code, c.code);
            EXPECT_EQ(r->errors.front().where, "POST " + c.url);
            EXPECT_TRUE(r->values.empty());
            EXPECT_EQ(r->completions, 0);
        }
        // The stream has ended: another request's outcome reaches nobody, and a late observer hears of the end.
        post.Process();
        Settle();
        EXPECT_EQ(first.Events(), 1u);
        Recorder late;
        late.Watch(post);
        EXPECT_EQ(late.errors.size(), 1u);
        EXPECT_EQ(late.completions, 0);
    }
}

TEST_F(PostTest, TwoProcessCallsSendTwoRequestsAndBothValuesArrive) {
    Post post(web, server.Url("/echo"), "twice", {});
    Recorder recorder;
    recorder.Watch(post);
    // Both calls come before any frame, so two requests are under way together. Their bodies are
    // equal, so the check does not depend on which answer comes first.
    post.Process();
    post.Process();
    Settle();
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"echo:twice", "echo:twice"}));
    EXPECT_EQ(recorder.completions, 0);
    // The stream is still open for a third.
    post.Process();
    Settle();
    EXPECT_EQ(recorder.values.size(), 3u);
}

TEST_F(PostTest, AnObserverThatSubscribesAfterTheAnswerDoesNotGetIt) {
    Post post(web, server.Url("/echo"), "early", {});
    Recorder early;
    early.Watch(post);
    post.Process();
    Settle();
    Recorder late;
    late.Watch(post);
    EXPECT_EQ(early.values.size(), 1u);
    // A past value is not replayed to a newcomer, whereas a past failure is.
    EXPECT_EQ(late.Events(), 0u);
}

TEST_F(PostTest, AnAnswerAfterDisposeOrAfterThePostIsGoneIsDropped) {
    // Declared before the operations, so the recorders outlive them and a stray callback would
    // still have a valid place to write to and be counted.
    Recorder disposed, destroyed;
    Post kept(web, server.Url("/hold"));
    disposed.Watch(kept);
    kept.Process();
    auto gone = std::make_unique<Post>(web, server.Url("/hold"));
    destroyed.Watch(*gone);
    gone->Process();
    // Both requests reach the server and wait there; the answers come after the operations are finished with.
    RunFramesUntil(world, [this] { return server.RequestCount() == 2; });
    ASSERT_EQ(server.RequestCount(), 2u);
    // Both operations must be finished with before the server releases its answers; in the other
    // order an answer could arrive in time and the test would prove nothing.
    kept.Dispose();
    gone.reset();
    server.Release();
    Settle();
    // Shows that the service really finished both requests. Without this, zero events could just
    // mean that the answers were still on their way.
    EXPECT_EQ(web.PendingCount(), 0u);
    EXPECT_TRUE(kept.IsDisposed());
    EXPECT_EQ(disposed.Events(), 0u);
    EXPECT_EQ(destroyed.Events(), 0u);
}

TEST_F(PostTest, TenMegabytesOverTheDefaultCapAreRefusedWithAClearError) {
    // The options are left at their defaults here, so it is the service's own size limit that
    // applies.
    Post post(web, server.Url("/chunked/10000000"));
    Recorder recorder;
    recorder.Watch(post);
    post.Process();
    Settle();
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_TRUE(recorder.values.empty());
    // An oversized answer has a different code from a server that fails or cannot be reached, and
    // no part of the body is handed over as a value.
    EXPECT_EQ(recorder.errors.front().code, ErrorCode::Unreadable);
    EXPECT_NE(recorder.errors.front().message.find("refused"), std::string::npos);
}

TEST_F(PostTest, ToStringNamesTheClassAndTheAddress) {
    // Process is not called, so none of these addresses is contacted. The empty one shows that the
    // text then simply ends after "url: ".
    for (const std::string url : {"http://127.0.0.1:8080/report", "https://example.invalid/a?b=c", ""}) {
        Post post(web, url);
        EXPECT_EQ(post.ToString(), "HttpRequest: ZentroFramework.Network.Post - url: " + url);
    }
}

namespace {

class ShortTimeOutPostTest : public PostTest {
protected:
    // Static because it runs while the base class is still waiting to be constructed, when there
    // is no object yet to call a member on.
    static WebRequestOptions ShortTimeOut() {
        WebRequestOptions options;
        options.totalTimeoutMs = 250;
        return options;
    }
    ShortTimeOutPostTest() : PostTest(ShortTimeOut()) {}
};

}  // namespace

TEST_F(ShortTimeOutPostTest, AServerThatNeverAnswersEndsInTheTimeOutWithoutBlockingFrames) {
    Post post(web, server.Url("/hold"));
    Recorder recorder;
    recorder.Watch(post);
    post.Process();
    // The count leaves out the five extra frames of Settle, so the limit below applies only to
    // frames run during the wait.
    int frames = Settle();
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors.front().code, ErrorCode::Unavailable);
    // The code is shared with other failures, so the message is needed to show that the time-out
    // ended the request.
    EXPECT_NE(recorder.errors.front().message.find("timed out"), std::string::npos);
    EXPECT_EQ(recorder.completions, 0);
    // Frames went on while the request waited: a frame that blocked would have lasted the whole time-out.
    EXPECT_GT(frames, 20);
}
