/*
 * Checks how a Subject hands values to its subscribers, above all when the subscriber list changes
 * while a push is running. The handlers add, dispose, complete, push again or even destroy the
 * subject from inside OnNext, and each test then compares the exact order of calls. Later pushes
 * and the observer count show whether the list was left in order.
 */
#include "platform/reactive/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;
using platform::rx::Subject;
using platform::rx::Subscription;

TEST(SubjectTest, OnNextReachesEverySubscriberInSubscriptionOrder) {
    Subject<int> subject;
    std::vector<std::string> seen;
    // The returned Subscription is let go at once, yet the observer keeps receiving: dropping the
    // handle does not unsubscribe.
    subject.Subscribe([&](const int& v) { seen.push_back("a" + std::to_string(v)); });
    subject.Subscribe([&](const int& v) { seen.push_back("b" + std::to_string(v)); });

    subject.OnNext(1);
    subject.OnNext(2);

    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
    EXPECT_EQ(subject.ObserverCount(), 2u);
}

TEST(SubjectTest, DisposeEndsOneSubscriptionOnlyAndIsIdempotent) {
    Subject<int> subject;
    int a = 0;
    int b = 0;
    Subscription sa = subject.Subscribe([&](const int&) { ++a; });
    subject.Subscribe([&](const int&) { ++b; });

    sa.Dispose();
    sa.Dispose();
    subject.OnNext(0);

    EXPECT_TRUE(sa.IsDisposed());
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(subject.ObserverCount(), 1u);
}

// A push reaches those who were subscribed when it began. The new subscriber therefore misses 1
// and gets 2; the flag keeps the second push from adding another one.
TEST(SubjectTest, ASubscriberAddedDuringAPushIsNotReachedByIt) {
    Subject<int> subject;
    std::vector<int> late;
    bool added = false;
    subject.Subscribe([&](const int&) {
        if (added) return;
        added = true;
        subject.Subscribe([&late](const int& v) { late.push_back(v); });
    });

    subject.OnNext(1);
    subject.OnNext(2);

    EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(SubjectTest, DisposingDuringAPushSkipsTheDisposedAndKeepsTheOthers) {
    Subject<int> subject;
    std::vector<std::string> seen;
    // Both handles are declared ahead of the lambda, which captures them by reference. They are
    // filled in before the first push, so the handler finds live subscriptions to dispose.
    Subscription self;
    Subscription later;
    self = subject.Subscribe([&](const int&) {
        seen.push_back("self");
        self.Dispose();
        // This subscriber has not had its turn in the current push, and it must not get it:
        // disposal takes effect at once, not from the next push on.
        later.Dispose();
    });
    subject.Subscribe([&](const int&) { seen.push_back("kept"); });
    later = subject.Subscribe([&](const int&) { seen.push_back("later"); });

    subject.OnNext(1);
    subject.OnNext(2);

    EXPECT_EQ(seen, (std::vector<std::string>{"self", "kept", "kept"}));
    EXPECT_EQ(subject.ObserverCount(), 1u);
}

// The push of 2 runs to its end inside the first handler, so outer2, inner2 and last2 come before
// the push of 1 moves on. By then inner is disposed and skipped, and last1 follows. The outer push
// still has entries ahead of it when the nested one ends, so the list must not be rearranged under
// it.
TEST(SubjectTest, NestedPushesWithDisposalsCompactOnlyWhenTheOutermostPushEnds) {
    Subject<int> subject;
    std::vector<std::string> seen;
    Subscription inner;
    subject.Subscribe([&](const int& v) {
        seen.push_back("outer" + std::to_string(v));
        if (v == 1) subject.OnNext(2);  // re-entrant push
    });
    inner = subject.Subscribe([&](const int& v) {
        seen.push_back("inner" + std::to_string(v));
        if (v == 2) inner.Dispose();  // disposed two pushes deep
    });
    subject.Subscribe([&](const int& v) { seen.push_back("last" + std::to_string(v)); });

    subject.OnNext(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer1", "outer2", "inner2", "last2", "last1"}));
    EXPECT_EQ(subject.ObserverCount(), 2u);

    // A further push shows that the list is intact after the clean-up: the disposed entry is gone
    // and the other two keep their order.
    seen.clear();
    subject.OnNext(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer3", "last3"}));
}

// Completion empties the list, so the push that follows has no one to reach and the value count
// stays at 0.
TEST(SubjectTest, OnCompletedNotifiesAndDropsEverySubscriber) {
    Subject<int> subject;
    int completed = 0;
    int values = 0;
    subject.Subscribe([&](const int&) { ++values; }, [&] { ++completed; });
    subject.Subscribe([&](const int&) { ++values; }, [&] { ++completed; });

    subject.OnCompleted();
    subject.OnNext(1);

    EXPECT_EQ(completed, 2);
    EXPECT_EQ(values, 0);
    EXPECT_EQ(subject.ObserverCount(), 0u);
}

// The first handler completes the subject before the second subscriber has had the value. The
// second then gets its completion call but never the value, although the push was already under
// way.
TEST(SubjectTest, OnCompletedFromInsideAPushEndsThePushSafely) {
    Subject<int> subject;
    std::vector<std::string> seen;
    subject.Subscribe(
        [&](const int&) {
            seen.push_back("first");
            subject.OnCompleted();
        },
        [&] { seen.push_back("first-completed"); });
    subject.Subscribe([&](const int&) { seen.push_back("second"); }, [&] { seen.push_back("second-completed"); });

    subject.OnNext(1);
    subject.OnNext(2);

    EXPECT_EQ(seen, (std::vector<std::string>{"first", "first-completed", "second-completed"}));
    EXPECT_EQ(subject.ObserverCount(), 0u);
}

// The first handler destroys the subject whose OnNext is still on the stack. The second subscriber
// must still be reached, so the state a push works on has to live until the push ends, independent
// of the Subject object.
TEST(SubjectTest, ASubscriberMayDropTheLastOwnerOfTheSubjectDuringAPush) {
    auto subject = std::make_unique<Subject<int>>();
    int after = 0;
    subject->Subscribe([&](const int&) { subject.reset(); });
    subject->Subscribe([&](const int&) { ++after; });

    subject->OnNext(1);

    EXPECT_EQ(subject, nullptr);
    EXPECT_EQ(after, 1);
}

// Handles must not rely on the subject still being there. Disposing an old subscription works as
// usual, and subscribing through a leftover stream gives a subscription that is already disposed.
TEST(SubjectTest, SubscriptionsAndStreamsOutliveTheirSubjectHarmlessly) {
    auto subject = std::make_unique<Subject<int>>();
    Subscription s = subject->Subscribe([](const int&) {});
    auto stream = subject->AsObservable();
    subject.reset();

    s.Dispose();
    Subscription late = stream.Subscribe([](const int&) {});
    EXPECT_TRUE(s.IsDisposed());
    EXPECT_TRUE(late.IsDisposed());
}

TEST(SubjectTest, AsObservableSubscribesToTheSameSource) {
    Subject<std::string> subject;
    std::vector<std::string> seen;
    Subscription s = subject.AsObservable().Subscribe([&](const std::string& v) { seen.push_back(v); });

    subject.OnNext("go");
    s.Dispose();
    subject.OnNext("stop");

    EXPECT_EQ(seen, (std::vector<std::string>{"go"}));
}
