/*
 * Posts batches through a real web service to a loopback server and checks when, how often and
 * with what status the callback is answered. The web service does its work as a system of the
 * world, so each test sends, runs frames until a condition holds, and only then looks at the
 * counts.
 */
#include "host/PostBatchSender.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/WebRequestService.h"
#include "tests/platform/net/LoopbackHttpServer.h"

using racer::testing::LoopbackHttpServer;
using racer::testing::RunFramesUntil;

namespace {

// Declaration order matters: members are destroyed in reverse, so the registration goes first,
// then the world and the sender, and the web service they were built on goes last.
struct SenderRun {
    platform::net::WebRequestService web;
    PostBatchSender sender{web};
    platform::World world;
    platform::SystemRegistration webInLoop = world.AddSystem(web);
};

struct AnswerCase {
    std::string path;
    bool acknowledged;
};

}  // namespace

TEST(PostBatchSenderTest, ABatchIsAJsonPostAndOnlyA2xxAnswerAcknowledgesIt) {
    LoopbackHttpServer server;
    for (const AnswerCase& c : {AnswerCase{"/echo", true}, AnswerCase{"/status/204", true},
                                AnswerCase{"/status/500", false}, AnswerCase{"/status/404", false}}) {
        SenderRun run;
        std::optional<platform::Status> answer;
        int answers = 0;
        run.sender.Send(server.Url(c.path), R"({"events":[]})", [&](platform::Status s) {
            answer = std::move(s);
            ++answers;
        });
        EXPECT_FALSE(answer.has_value()) << "never answered from inside Send";
        RunFramesUntil(run.world, [&] { return answer.has_value(); });
        ASSERT_TRUE(answer.has_value()) << c.path;
        EXPECT_EQ(answer->Ok(), c.acknowledged) << c.path;
        // Three more frames give a second answer the chance to arrive before the count is checked.
        run.world.RunFrames(3, 1.0f / 60.0f);
        EXPECT_EQ(answers, 1) << c.path;
        EXPECT_EQ(run.sender.OpenCount(), 0u);
    }
    for (const auto& request : server.Requests()) {
        EXPECT_EQ(request.body, R"({"events":[]})");
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        EXPECT_EQ(request.HeaderCount("Content-Type"), 1u) << "the JSON type replaces the form default";
    }
}

TEST(PostBatchSenderTest, ACancelledBatchIsNeverAnswered) {
    LoopbackHttpServer server;
    SenderRun run;
    int answers = 0;
    const auto handle = run.sender.Send(server.Url("/hold"), "{}", [&](platform::Status) { ++answers; });
    // The request must have reached the server before the cancel, so that this covers a batch in
    // flight and not one still waiting to go out.
    RunFramesUntil(run.world, [&] { return server.RequestCount() == 1; });
    run.sender.Cancel(handle);
    EXPECT_EQ(run.sender.OpenCount(), 0u);
    server.Release();
    // Cancelling drops the callback, yet the web request itself is waited out here: without that,
    // zero answers would prove nothing.
    RunFramesUntil(run.world, [&] { return run.web.PendingCount() == 0; });
    EXPECT_EQ(run.web.PendingCount(), 0u) << "the server's answer came back";
    EXPECT_EQ(answers, 0);
}
