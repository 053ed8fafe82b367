/*
 * Runs the uploader against a local HTTP server and checks which batches arrive, in which order
 * and how often. Reports go into a queue file, the world's frames drive the web requests and the
 * uploader, and events leave the file only after a successful answer. The tests cover normal
 * draining, no endpoint, server errors with growing waits, a refused connection and a killed
 * process. Each new run on the same path stands for a restart of the game, so delivery can be
 * followed across runs.
 */
#include "platform/analytics/AnalyticsUploader.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/analytics/AnalyticsQueue.h"
#include "tests/platform/net/LoopbackHttpServer.h"

namespace fs = std::filesystem;
using platform::analytics::AnalyticsEvent;
using platform::analytics::AnalyticsQueue;
using platform::analytics::AnalyticsUploader;
using platform::analytics::UploadOptions;
using racer::testing::LoopbackHttpServer;
using racer::testing::RefusingPort;
using racer::testing::RunFramesUntil;

namespace {

/// One run of the game's analytics: a world whose frame loop drives the web requests and the uploader, over a
/// queue file that outlives the run.
struct AnalyticsRun {
    // Members are initialised in declaration order, so web and queue already exist when the
    // uploader receives references to them.
    AnalyticsRun(const fs::path& path, UploadOptions options)
        : queue(Must(AnalyticsQueue::Open(path))), uploader(*queue, web, std::move(options)) {}
    // The uploader needs a real queue to refer to, so a failed open is recorded and then ends the
    // process; a constructor cannot use ASSERT to stop the test.
    static std::unique_ptr<AnalyticsQueue> Must(platform::Result<std::unique_ptr<AnalyticsQueue>> opened) {
        if (!opened) {
            ADD_FAILURE() << platform::FormatDiagnostics(opened.Errors());
            std::abort();
        }
        return std::move(*opened);
    }
    // Races divisible by 3 count as not completed and the score is ten times the number, so race 6
    // is a loss with 60. In a new file the id matches too: race 6 becomes "session-6".
    void Report(int race) {
        auto id = queue->Append({"",
                                 "game_finished",
                                 "Level" + std::to_string(race),
                                 race % 3 != 0,
                                 static_cast<double>(race * 10),
                                 1'700'000'000'000 + race,
                                 "session",
                                 {}});
        ASSERT_TRUE(id.Ok());
    }
    // An empty queue alone is not enough: this also waits until the uploader has no request open.
    bool Drained() const { return queue->Count() == 0 && !uploader.InFlight(); }

    platform::net::WebRequestService web;
    std::unique_ptr<AnalyticsQueue> queue;
    AnalyticsUploader uploader;
    platform::World world;
    // Declared after the world and both systems, so the registrations are destroyed first, while
    // everything they refer to still exists.
    platform::SystemRegistration webInLoop = world.AddSystem(web);
    platform::SystemRegistration uploaderInLoop = world.AddSystem(uploader);
};

class AnalyticsUploaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("racer-upload-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        path = dir / "queue.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    /// The ids of every event the server received, request by request, in order.
    [[nodiscard]] std::vector<std::string> ReceivedIds() const {
        // Works on whole batches, so an event sent twice appears twice. The tests rely on that to
        // tell retries from single delivery.
        std::vector<std::string> ids;
        for (const auto& request : server.Requests()) {
            const auto batch = nlohmann::json::parse(request.body);
            for (const auto& event : batch.at("events")) ids.push_back(event.at("id"));
        }
        return ids;
    }
    static std::vector<std::string> Ids(int from, int to) {
        std::vector<std::string> ids;
        for (int n = from; n <= to; ++n) ids.push_back("session-" + std::to_string(n));
        return ids;
    }
    // Four events per batch fixes the expected splits below, and the short first wait keeps
    // retries quick.
    UploadOptions To(const std::string& url, double backoff = 0.1) const {
        UploadOptions o;
        o.endpoint = url;
        o.batchSize = 4;
        o.initialBackoffSeconds = backoff;
        return o;
    }

    // Lives as long as the test, so it outlasts every run a test creates and collects the requests
    // of all of them.
    LoopbackHttpServer server;
    fs::path dir;
    fs::path path;
};

}  // namespace

TEST_F(AnalyticsUploaderTest, SendsEveryEventOldestFirstInJsonBatchesAndEmptiesTheQueue) {
    AnalyticsRun run(path, To(server.Url("/echo")));
    for (int race = 1; race <= 10; ++race) run.Report(race);
    RunFramesUntil(run.world, [&] { return run.Drained(); });
    EXPECT_TRUE(run.Drained());
    EXPECT_EQ(ReceivedIds(), Ids(1, 10));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);  // 4 + 4 + 2
    // Counts answered batches, not events: three for the ten reports.
    EXPECT_EQ(run.uploader.Acknowledged(), 3);
    for (const auto& request : requests) {
        EXPECT_EQ(request.path, "/echo");
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
    }
    const auto first = nlohmann::json::parse(requests.front().body).at("events").at(0);
    EXPECT_EQ(first.at("level"), "Level1");
    EXPECT_EQ(first.at("completed"), true);
    EXPECT_EQ(first.at("score").get<double>(), 10.0);
}

TEST_F(AnalyticsUploaderTest, WithoutAnEndpointEverythingStaysQueued) {
    AnalyticsRun run(path, To(""));
    for (int race = 1; race <= 10; ++race) run.Report(race);
    // Five seconds of frames, many times the 0.1 s first wait, so an uploader that meant to try
    // would have done so.
    run.world.RunFrames(300, 1.0f / 60.0f);
    EXPECT_EQ(run.queue->Count(), 10u);
    EXPECT_EQ(run.uploader.Attempts(), 0);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(AnalyticsUploaderTest, AFailedBatchStaysAndIsRetriedWithTheSameIdsAfterADoublingWait) {
    AnalyticsRun run(path, To(server.Url("/status/500"), 0.05));
    for (int race = 1; race <= 3; ++race) run.Report(race);
    std::vector<double> attemptTimes;
    int64_t seen = 0;
    // The condition also serves as a probe: whenever the attempt counter has risen, it notes the
    // world time, which gives the gaps between tries.
    RunFramesUntil(run.world, [&] {
        if (run.uploader.Attempts() > seen) {
            seen = run.uploader.Attempts();
            attemptTimes.push_back(run.world.Time().time);
        }
        return run.uploader.ConsecutiveFailures() >= 4;
    });
    ASSERT_EQ(run.uploader.ConsecutiveFailures(), 4);
    EXPECT_NEAR(run.uploader.BackoffSeconds(), 0.4, 1e-9);  // 0.05, 0.1, 0.2, 0.4
    EXPECT_EQ(run.uploader.LastError().front().code, platform::ErrorCode::Unavailable);
    EXPECT_EQ(run.queue->Count(), 3u) << "nothing leaves without a 2xx";
    ASSERT_EQ(attemptTimes.size(), 4u);
    // Lower bounds only, since request time and frame length add to each wait. The shift doubles
    // per retry: at least 0.05, 0.1 and 0.2 s for retries 1 to 3, with a small allowance for
    // rounding.
    for (size_t i = 1; i < attemptTimes.size(); ++i)
        EXPECT_GE(attemptTimes[i] - attemptTimes[i - 1], 0.05 * (1 << (i - 1)) - 1e-6) << "retry " << i;
    // Every try carried the same events.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // Equal bodies mean a retry repeats the same events and ids, so a receiver can recognise the
    // repeats.
    for (const auto& request : requests) EXPECT_EQ(request.body, requests.front().body);
    EXPECT_EQ(ReceivedIds(),
              (std::vector<std::string>{"session-1", "session-2", "session-3", "session-1", "session-2", "session-3",
                                        "session-1", "session-2", "session-3", "session-1", "session-2", "session-3"}));
}

TEST_F(AnalyticsUploaderTest, TheWaitBetweenTriesStopsGrowingAtItsCap) {
    UploadOptions options = To(server.Url("/status/503"), 0.02);
    // The wait would go 0.02, 0.04, 0.08, but the cap holds it at 0.05 from the third failure on.
    options.maxBackoffSeconds = 0.05;
    AnalyticsRun run(path, options);
    run.Report(1);
    std::vector<double> backoffs;
    int seen = 0;
    RunFramesUntil(run.world, [&] {
        if (run.uploader.ConsecutiveFailures() > seen) {
            seen = run.uploader.ConsecutiveFailures();
            backoffs.push_back(run.uploader.BackoffSeconds());
        }
        return seen >= 4;
    });
    // Exact comparison is fine here: doubling a floating-point value does not round, so twice 0.02
    // is exactly the literal 0.04.
    EXPECT_EQ(backoffs, (std::vector<double>{0.02, 0.04, 0.05, 0.05}));
}

TEST_F(AnalyticsUploaderTest, EventsQueuedWhileTheServerIsDownAllArriveInTheNextRunInOrderAndOnce) {
    {
        RefusingPort down;
        AnalyticsRun first(path, To(down.Url("/echo"), 0.05));
        // A campaign of ten races, a few seconds of frames each, with nowhere to send the reports.
        for (int race = 1; race <= 10; ++race) {
            first.Report(race);
            // The condition never holds, so the last argument is what ends this stretch of frames.
            RunFramesUntil(
                first.world, [] { return false; }, 20);
        }
        // At least two failures show that the uploader kept trying while new reports were still
        // being added.
        EXPECT_GE(first.uploader.ConsecutiveFailures(), 2);
        EXPECT_EQ(first.queue->Count(), 10u);
    }
    EXPECT_EQ(server.RequestCount(), 0u);
    // The first run has left its scope, so its queue is closed before this one opens the same
    // file.
    AnalyticsRun next(path, To(server.Url("/echo")));
    EXPECT_EQ(next.queue->Count(), 10u) << "kept across the restart";
    RunFramesUntil(next.world, [&] { return next.Drained(); });
    const auto ids = ReceivedIds();
    EXPECT_EQ(ids, Ids(1, 10));
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "no id twice";
}

TEST_F(AnalyticsUploaderTest, KillingTheGameWhileABatchIsOnItsWayLosesNothingAndResendsOnlyThatBatch) {
#if defined(__SANITIZE_ADDRESS__)
    // A child forked while the server's threads run can stop on a lock of the sanitizer's allocator that one of them
    // held at the fork; the release build runs this test.
    GTEST_SKIP() << "forking beside the server's threads is not reliable under AddressSanitizer";
#endif
    // The child plays the game: it queues ten reports and sends the first batch to an endpoint that holds it.
    const pid_t child = ::fork();
    // After the fork only the parent has the server's threads; the child reaches them through the
    // port like any other client.
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            AnalyticsRun game(path, To(server.Url("/hold")));
            // All ten are in the file before the first frame runs, so the first batch holds races
            // 1 to 4.
            for (int race = 1; race <= 10; ++race) game.Report(race);
            // Never returns: the child has to be killed in the middle of a request, with no
            // destructor run to tidy up the queue.
            for (;;)
                RunFramesUntil(
                    game.world, [] { return false; }, 1000);
        }
        ::_exit(0);
    }
    // Bounded, so that a child that never sends fails the test instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A counted request means the batch has reached the server while its answer is still held
    // back, which is the moment to kill the child.
    while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that a signal ended the child and that it did not exit by itself.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(server.RequestCount(), 0u) << "the child never sent its first batch";
    // Released only after the child is dead, so no acknowledgement can reach it and remove the
    // batch.
    server.Release();

    AnalyticsRun next(path, To(server.Url("/echo")));
    EXPECT_EQ(next.queue->Count(), 10u) << "the unacknowledged batch is still queued";
    RunFramesUntil(next.world, [&] { return next.Drained(); });
    const auto requests = server.Requests();
    ASSERT_EQ(requests.front().path, "/hold");
    std::vector<std::string> delivered;
    // Starts at 1 because request 0 is the held one, checked above and read separately below.
    for (size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].path, "/echo");
        const auto batch = nlohmann::json::parse(requests[i].body);
        for (const auto& event : batch.at("events")) delivered.push_back(event.at("id"));
    }
    // The second run sends all ten in order, including the four the server has already seen,
    // because the queue never got an answer for them.
    EXPECT_EQ(delivered, Ids(1, 10));
    // The batch that was in flight when the game died arrives a second time, with the same ids: 4 repeats.
    std::vector<std::string> held;
    const auto heldBatch = nlohmann::json::parse(requests.front().body);
    for (const auto& event : heldBatch.at("events")) held.push_back(event.at("id"));
    EXPECT_EQ(held, Ids(1, 4));
}
