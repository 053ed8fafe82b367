/*
 * Checks how an operation passes values, failures and completion to its observers, and what still
 * gets through after an end or a Dispose. The scripted operation lets a test call the raisers
 * directly, so no network is involved. A log turns each callback into text in one list, which lets
 * a single comparison cover both content and order. The tests subscribe, raise, then compare the
 * lists.
 */
#include "framework/network/NetworkOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using GameAssets::Scripts::Network::NetworkObserver;
using GameAssets::Scripts::Network::NetworkOperation;
using platform::Diagnostic;
using platform::ErrorCode;

namespace racer_test_ops {

/// An operation whose outcome the test decides: Process does nothing, the raisers are opened up.
class ScriptedOperation : public NetworkOperation<int> {
public:
    void Process() override { ++processed; }
    using NetworkOperation<int>::RaiseOnFail;
    using NetworkOperation<int>::RaiseOnNext;
    using NetworkOperation<int>::RaiseOnSuccess;
    int processed = 0;
};

}  // namespace racer_test_ops

using racer_test_ops::ScriptedOperation;

namespace {

/// Everything one observer saw, as text in order: "1", "error:msg", "done".
struct Log {
    std::vector<std::string> seen;
    // The callbacks hold the address of this Log, so it must neither move nor go away while an
    // operation can still call them. A copy of the Log would not receive anything.
    NetworkObserver<int> Observer() {
        return {[this](const int& v) { seen.push_back(std::to_string(v)); },
                [this](const Diagnostic& e) { seen.push_back("error:" + e.message); },
                [this] { seen.push_back("done"); }};
    }
};

// Only the message reaches a Log, so this failure reads as "error:broken" there.
const Diagnostic kBroken{ErrorCode::Unavailable, "POST http://x", "broken"};

}  // namespace

TEST(NetworkOperationTest, EachRaiserReachesEveryObserverAndEndsTheStreamAsDocumented) {
    struct Case {
        std::string name;
        std::function<void(ScriptedOperation&)> raise;
        std::vector<std::string> expected;  // after raising, then RaiseOnNext(9)
    };
    const std::vector<Case> cases = {
        {"next keeps the stream open", [](ScriptedOperation& op) { op.RaiseOnNext(1); }, {"1", "9"}},
        {"success completes after the value", [](ScriptedOperation& op) { op.RaiseOnSuccess(1); }, {"1", "done"}},
        {"fail ends with the error and no completion",
         [](ScriptedOperation& op) { op.RaiseOnFail(kBroken); },
         {"error:broken"}},
        {"nothing after a failure",
         [](ScriptedOperation& op) {
             // The first failure ends the stream, so the success and the second failure add
             // nothing and the log stays at one entry.
             op.RaiseOnFail(kBroken);
             op.RaiseOnSuccess(2);
             op.RaiseOnFail(kBroken);
         },
         {"error:broken"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedOperation op;
        Log a, b;
        op.Subscribe(a.Observer());
        op.Subscribe(b.Observer());
        c.raise(op);
        // Probes whether the stream is still open: a 9 in the log means it is, as after
        // RaiseOnNext(1), while after a success or failure the value is dropped.
        op.RaiseOnNext(9);
        EXPECT_EQ(a.seen, c.expected);
        EXPECT_EQ(b.seen, c.expected);
    }
}

TEST(NetworkOperationTest, ObserversGetOnlyWhatIsRaisedWhileTheyAreSubscribed) {
    ScriptedOperation op;
    Log early, late, leaving;
    // The returned subscription is discarded and the observer still gets both values, so dropping
    // the handle does not unsubscribe; only the explicit Dispose on the other handle does.
    op.Subscribe(early.Observer());
    auto leave = op.Subscribe(leaving.Observer());
    op.RaiseOnNext(1);
    op.Subscribe(late.Observer());
    // Falls between the two values: the leaving observer has seen 1 and misses 2, while the late
    // one joined after 1 and sees only 2.
    leave.Dispose();
    op.RaiseOnNext(2);
    EXPECT_EQ(early.seen, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(late.seen, std::vector<std::string>{"2"});
    EXPECT_EQ(leaving.seen, std::vector<std::string>{"1"});
}

TEST(NetworkOperationTest, AnObserverThatComesAfterTheEndIsToldTheEndAtOnce) {
    ScriptedOperation failed, succeeded;
    failed.RaiseOnFail(kBroken);
    succeeded.RaiseOnSuccess(3);
    Log a, b;
    failed.Subscribe(a.Observer());
    succeeded.Subscribe(b.Observer());
    EXPECT_EQ(a.seen, std::vector<std::string>{"error:broken"});
    // The end is replayed but the value is not: the late observer of the success hears "done"
    // without the 3.
    EXPECT_EQ(b.seen, std::vector<std::string>{"done"});
}

TEST(NetworkOperationTest, DisposeDropsEveryObserverAndEverythingRaisedLater) {
    ScriptedOperation op;
    Log before, after;
    op.Subscribe(before.Observer());
    op.Dispose();
    // Unlike a stream that ended by itself, a disposed one tells a new observer nothing, not even
    // that it is over.
    op.Subscribe(after.Observer());
    op.RaiseOnNext(1);
    op.RaiseOnSuccess(2);
    op.RaiseOnFail(kBroken);
    op.Dispose();  // a second time is harmless
    EXPECT_TRUE(op.IsDisposed());
    EXPECT_TRUE(before.seen.empty());
    EXPECT_TRUE(after.seen.empty());
}

TEST(NetworkOperationTest, AnObserverMayDisposeOrDestroyTheOperationWhileBeingTold) {
    Log second;
    ScriptedOperation disposing;
    // Observers are told in the order they subscribed, so this one disposes before the second is
    // reached. The second then gets neither the value nor the completion.
    disposing.Subscribe([&](const int&) { disposing.Dispose(); });
    disposing.Subscribe(second.Observer());
    disposing.RaiseOnSuccess(1);
    EXPECT_TRUE(second.seen.empty());

    auto owned = std::make_unique<ScriptedOperation>();
    Log third;
    // Destroys the operation while its own RaiseOnNext is still running, so the raiser may not
    // touch members after calling an observer. In contrast to Dispose, this does not cut off the
    // observers still waiting for the value.
    owned->Subscribe([&](const int&) { owned.reset(); });
    owned->Subscribe(third.Observer());
    owned->RaiseOnNext(5);  // the operation is gone when this returns; the value still reaches the list it started with
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(third.seen, std::vector<std::string>{"5"});
}

TEST(NetworkOperationTest, ToStringIsTheConcreteClassFullName) {
    ScriptedOperation op;
    // The expected text is the qualified C++ name with a dot for each "::", so renaming the class
    // or moving it to another namespace changes the result.
    EXPECT_EQ(op.ToString(), "racer_test_ops.ScriptedOperation");
}
