/*
 * Tests the analytics queue end to end: campaign runs put events in a file beside the settings
 * file and send them to a loopback server, and the tests compare what is left in the queue with
 * what arrived. Most runs happen in this process through the command functions, while the kill
 * test spawns the real binary because it has to die mid-send. The runs of a test share one
 * settings path, which is how events left by one run reach the next. An event's id ends in its
 * queue number, and the checks for order, gaps and repeats rest on that.
 */
#include "app/AnalyticsCommand.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/SimCommand.h"
#include "host/GameHost.h"
#include "platform/log/Logger.h"
#include "tests/platform/net/LoopbackHttpServer.h"

// POSIX leaves this declaration to the program; it is handed to posix_spawn so the child inherits
// the environment.
extern char** environ;

namespace fs = std::filesystem;
using racer::testing::LoopbackHttpServer;
using racer::testing::RefusingPort;

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

/// Runs `racer analytics ...` or `racer sim ...` in this process, on the shipped content, capturing both streams.
Outcome Racer(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    // The first word picks the command and is dropped, so the list must not be empty. Any first
    // word other than "analytics" runs the simulator.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const int code = args.front() == "analytics" ? app::RunAnalyticsCommand(rest, out, err)
                                                 : app::RunSimCommand(rest, RACER_CONTENT_DIR, out, err);
    return {code, out.str(), err.str()};
}

/// A folder of its own for each test: the settings file of the campaign and, beside it, its analytics queue.
class AnalyticsCommandTest : public ::testing::Test {
protected:
    // Process id and test name keep test processes running side by side apart. The folder is
    // cleared first because a crashed run with the same id may have left one behind. Neither the
    // settings file nor the queue is created here, and some tests depend on that.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("racer-analytics-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = (dir / "settings.db").string();
        queue = GameHost::AnalyticsQueuePathFor(store);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// The queued events, oldest first, as `racer analytics dump` prints them.
    [[nodiscard]] std::vector<nlohmann::json> Dump() const {
        // Goes through the settings path, so the command must find the queue itself. The check is
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        const Outcome dump = Racer({"analytics", "dump", "--settings", store});
        EXPECT_EQ(dump.code, 0) << dump.err;
        std::vector<nlohmann::json> events;
        std::istringstream lines(dump.out);
        for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    // The store is the same for each call within a test, so successive campaigns work on the same
    // queue; only the number of races and the server differ.
    [[nodiscard]] std::vector<std::string> Campaign(int races, const std::string& url) const {
        return {"sim", "--campaign", std::to_string(races), "--store", store, "--analytics-url", url};
    }

    fs::path dir;
    std::string store;
    std::string queue;
};

/// Every event the server received, request by request, in order of arrival.
std::vector<nlohmann::json> Received(const LoopbackHttpServer& server) {
    // Counts requests the server recorded, answered or not, so an event sent twice appears twice.
    // A body without an "events" list throws and fails the test.
    std::vector<nlohmann::json> events;
    for (const auto& request : server.Requests()) {
        const nlohmann::json batch = nlohmann::json::parse(request.body);
        for (const auto& event : batch.at("events")) events.push_back(event);
    }
    return events;
}

/// The queue's place of an event: its id is "<session>-<sequence>".
int64_t SequenceOf(const nlohmann::json& event) {
    // Cuts at the last dash, so a session that contains dashes itself does no harm: "a-b-12" gives
    // 12.
    const std::string id = event.at("id");
    return std::stoll(id.substr(id.rfind('-') + 1));
}

}  // namespace

// The extension stays last and "analytics" goes in front of it; a name without an extension just
// gets it appended.
TEST_F(AnalyticsCommandTest, TheQueueBesideTheSettingsFileIsNamedAfterIt) {
    EXPECT_EQ(GameHost::AnalyticsQueuePathFor("/a/b/settings.db"), "/a/b/settings.analytics.db");
    EXPECT_EQ(GameHost::AnalyticsQueuePathFor("/a/store"), "/a/store.analytics");
}

// The count goes to the error stream, which leaves the output purely one JSON object per line;
// Dump relies on this when it parses each line.
TEST_F(AnalyticsCommandTest, DumpingWithoutAQueueListsNothingAndCreatesNoFile) {
    const Outcome dump = Racer({"analytics", "dump", "--settings", store});
    EXPECT_EQ(dump.code, 0);
    EXPECT_EQ(dump.out, "");
    EXPECT_NE(dump.err.find("0 events queued"), std::string::npos) << dump.err;
    EXPECT_FALSE(fs::exists(queue));
}

// Names the file with --queue instead of deriving it from the settings. Reading it back byte for
// byte shows that the failed dump neither repaired nor replaced it.
TEST_F(AnalyticsCommandTest, ADamagedQueueIsReportedByNameAndLeftAsItIs) {
    const std::string garbage = "this is not a database, just text that happens to sit here\n";
    std::ofstream(queue, std::ios::binary) << garbage;
    const Outcome dump = Racer({"analytics", "dump", "--queue", queue});
    EXPECT_EQ(dump.code, 1);
    EXPECT_NE(dump.err.find(queue), std::string::npos) << dump.err;
    std::ifstream in(queue, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(AnalyticsCommandTest, ARunBesideADamagedQueueSaysSoAndKeepsTheFileAsItIs) {
    // As in the real program, the engine's log is off: the command line itself must say what happened.
    struct LogOff {
        // The member initializer runs before the constructor's body, so the earlier state is saved
        // before logging goes off. The destructor restores it even when an ASSERT leaves the test
        // early.
        bool was = platform::Logger::Instance().IsEnabled();
        LogOff() { platform::Logger::Instance().SetEnabled(false); }
        ~LogOff() { platform::Logger::Instance().SetEnabled(was); }
    } logOff;
    const std::string garbage(600, 'x');
    std::ofstream(queue, std::ios::binary) << garbage;
    LoopbackHttpServer server;
    const Outcome run = Racer(Campaign(1, server.Url("/echo")));
    // A damaged queue must not cost the player the race: the run still succeeds and prints its
    // result, with the trouble reported on the error stream.
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("race 1:"), std::string::npos);
    EXPECT_NE(run.err.find("racer sim: Analytics queue " + queue + " cannot be used"), std::string::npos) << run.err;
    std::ifstream in(queue, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    // The run's reports were kept in memory and still went out before it ended.
    const std::vector<nlohmann::json> received = Received(server);
    // ASSERT, because the lines below index both events.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].at("name"), "game_started");
    EXPECT_EQ(received[1].at("name"), "game_finished");
}

TEST_F(AnalyticsCommandTest, BadCommandLinesAreUsageErrors) {
    // In order: no subcommand, an option in its place, an unknown subcommand, two ways of naming
    // the queue at once, and an unknown option. Each must exit with 2 and name the command in its
    // message.
    const std::vector<std::vector<std::string>> cases{
        {"analytics"},
        {"analytics", "--frob"},
        {"analytics", "send"},
        {"analytics", "dump", "--settings", "a.db", "--queue", "b.db"},
        {"analytics", "dump", "--frob"},
    };
    for (const auto& args : cases) {
        const Outcome o = Racer(args);
        EXPECT_EQ(o.code, 2) << args.back() << ": " << o.err;
        EXPECT_NE(o.err.find("racer analytics"), std::string::npos) << o.err;
    }
}

TEST_F(AnalyticsCommandTest, EventsQueuedWhileTheServerIsDownAllArriveInTheNextRunInOrderAndOnce) {
    {
        // Stays in scope for the whole campaign, so none of the ten races finds a server. The
        // campaign must still succeed, since undelivered analytics are no failure of the game.
        RefusingPort down;
        const Outcome campaign = Racer(Campaign(10, down.Url("/echo")));
        ASSERT_EQ(campaign.code, 0) << campaign.err;
    }
    const std::vector<nlohmann::json> queued = Dump();
    ASSERT_EQ(queued.size(), 20u) << "a start and a result for each of the 10 races";
    for (size_t i = 0; i < queued.size(); ++i)
        EXPECT_EQ(queued[i].at("name"), i % 2 == 0 ? "game_started" : "game_finished") << i;
    // A set drops repeats, so ten distinct sessions among twenty events means the start and result
    // of a race share one.
    std::set<std::string> sessions;
    for (const auto& e : queued) sessions.insert(e.at("session"));
    EXPECT_EQ(sessions.size(), 10u) << "each race of the campaign is a run of its own";

    LoopbackHttpServer up;
    const Outcome next = Racer(Campaign(1, up.Url("/echo")));
    ASSERT_EQ(next.code, 0) << next.err;
    const std::vector<nlohmann::json> received = Received(up);
    ASSERT_EQ(received.size(), 22u) << "the 20 queued events and the new run's 2";
    // Compares whole events, so a resend may not alter any field. Indices 20 and 21 belong to the
    // new run and are covered by the id and order checks.
    for (size_t i = 0; i < queued.size(); ++i) EXPECT_EQ(received[i], queued[i]) << "event " << i;
    std::set<std::string> ids;
    for (const auto& e : received) ids.insert(e.at("id"));
    EXPECT_EQ(ids.size(), received.size()) << "no id twice";
    // The numbers must rise strictly across sessions too, because they count places in the queue
    // and do not restart with a run.
    for (size_t i = 1; i < received.size(); ++i) EXPECT_LT(SequenceOf(received[i - 1]), SequenceOf(received[i]));
    EXPECT_TRUE(Dump().empty()) << "acknowledged events leave the queue";
}

TEST_F(AnalyticsCommandTest, KillingTheGameWhileItSendsLosesNoEvent) {
    // Each run is the real program, killed with SIGKILL while the server holds its batch unanswered; a last run
    // with an answering server then drains the queue. An event sent but never acknowledged may come again.
    LoopbackHttpServer server;
    constexpr int kKills = 6;
    int killed = 0;
    for (int round = 0; round < kKills; ++round) {
        // Taken before the child starts, so the wait below ends on a request from this round and
        // not on one held from an earlier round.
        const size_t before = server.RequestCount();
        const std::vector<std::string> args = Campaign(3, server.Url("/hold"));
        std::vector<std::string> argvStrings{RACER_BINARY};
        argvStrings.insert(argvStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // posix_spawn wants mutable pointers and a null at the end. They point into argvStrings,
        // which must not be changed after this loop.
        for (auto& a : argvStrings) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sends the child's output and errors to /dev/null, so they do not mix with the test's own
        // output.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, argvStrings[0].c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // Wait for the run's first batch, then let it go on for a moment that differs from round to round.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (server.RequestCount() == before && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Rounds wait 0, 40, 80 and so on up to 200 ms, so the kill lands at different points of
        // the run.
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 40));
        ::kill(child, SIGKILL);
        // Waiting reaps the child and makes sure it is gone before the next run opens the same
        // queue. The status tells a death by SIGKILL from a run that had already ended by itself.
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killed;
    }
    // The children are all dead by now, so no answer given from here on can acknowledge an event
    // to them.
    server.Release();
    EXPECT_EQ(killed, kKills) << "every run was stopped by the kill, not by its own end";
    const size_t heldRequests = server.RequestCount();
    ASSERT_GE(heldRequests, static_cast<size_t>(kKills));

    // A separate server keeps the deliveries that were answered apart from those that were held.
    LoopbackHttpServer answering;
    const Outcome last = Racer(Campaign(1, answering.Url("/echo")));
    ASSERT_EQ(last.code, 0) << last.err;
    EXPECT_TRUE(Dump().empty());

    // Everything that ever reached a server, in order of arrival.
    std::vector<nlohmann::json> all = Received(server);
    const std::vector<nlohmann::json> drained = Received(answering);
    // Appending keeps the order of arrival, because the answering server started after the last
    // kill.
    all.insert(all.end(), drained.begin(), drained.end());
    std::map<int64_t, int> arrivals;
    std::map<int64_t, nlohmann::json> firstCopy;
    for (const auto& e : all) {
        const int64_t sequence = SequenceOf(e);
        // A missing key starts at zero, so the first arrival stores the copy that later ones are
        // compared with. Arrivals 1, 2, 1, 2, 3 give counts of 2, 2 and 1.
        if (arrivals[sequence]++ == 0) firstCopy[sequence] = e;
        else EXPECT_EQ(e, firstCopy[sequence]) << "a resent event is the same event, id and all";
    }
    // The queue numbers events 1, 2, 3... and never reuses a number: a gap would be a lost event.
    ASSERT_FALSE(arrivals.empty());
    EXPECT_EQ(arrivals.begin()->first, 1);
    // The keys are distinct and start at 1, so the largest equals their count only if none is
    // missing: 1, 2, 4 has three keys but ends at 4.
    EXPECT_EQ(arrivals.rbegin()->first, static_cast<int64_t>(arrivals.size())) << "no event is missing";
    std::set<int64_t> acknowledged;
    for (const auto& e : drained) acknowledged.insert(SequenceOf(e));
    // The set drops repeats, so equal sizes mean that no number came twice to this server.
    EXPECT_EQ(acknowledged.size(), drained.size()) << "the answering server gets each event once";
    EXPECT_EQ(*acknowledged.rbegin(), arrivals.rbegin()->first) << "the last event was acknowledged";
    // Each distinct event arrives in order of its number the first time it arrives.
    int64_t previous = 0;
    std::set<int64_t> seen;
    for (const auto& e : all) {
        const int64_t sequence = SequenceOf(e);
        // Resent events are skipped before the comparison. In 1, 2, 1, 2, 3 the second 1 and 2 are
        // passed over, and 3 is then checked against 2.
        if (!seen.insert(sequence).second) continue;
        EXPECT_GT(sequence, previous);
        previous = sequence;
    }
    int duplicates = 0;
    // Adds up the arrivals beyond the first for each number: counts of 2, 2 and 1 give 2
    // duplicates.
    for (const auto& [sequence, count] : arrivals) duplicates += count - 1;
    RecordProperty("events", static_cast<int>(arrivals.size()));
    RecordProperty("resent", duplicates);
    std::cout << "kill -9 runs: " << kKills << ", events: " << arrivals.size() << ", arrivals: " << all.size()
              << ", resent after a kill: " << duplicates << '\n';
    // Guards the test itself: without a resend, the kills would not have caught an unacknowledged
    // batch and the checks above would prove little.
    EXPECT_GE(duplicates, 1) << "a batch held at the kill was sent again";
}
