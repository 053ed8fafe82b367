/*
 * Checks how a CallbackList calls its two kinds of entry: operations wired to a target component
 * and looked up by name, and listeners added at run time. The targets and the listeners write to
 * one shared log, so the order and the arguments of the calls can be compared as text. The other
 * tests cover entries that are switched off, removed, left without a target or impossible to call.
 */
#include "platform/reflect/CallbackList.h"
#include "platform/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

using namespace platform;
using namespace platform::reflect;

namespace callbacklist_test {

using Log = std::vector<std::string>;

// A wired target: each operation writes "<name>.<op>[:arg]" to the shared log.
class Target : public Component {
    RACER_OBJECT(Target, Component)

public:
    void Poke() { log->push_back(Owner().Name() + ".Poke"); }
    void Take(int v) { log->push_back(Owner().Name() + ".Take:" + std::to_string(v)); }
    void TakeTwo(int a, const std::string& b) { log->push_back(Owner().Name() + ".TakeTwo:" + std::to_string(a) + b); }
    // The operations use this pointer without checking it, so it must be set before a target is
    // invoked; MakeTarget does that.
    Log* log = nullptr;
};

// These names are the ones that Op looks up, and the registered parameters decide how many list
// arguments an operation takes.
RACER_DEFINE_TYPE(callbacklist_test::Target, "CallbackListTestTarget") {
    type.Operation("Poke", &Target::Poke);
    type.Operation("Take", &Target::Take);
    type.Operation("TakeTwo", &Target::TakeTwo);
}

}  // namespace callbacklist_test

using callbacklist_test::Log;
using callbacklist_test::Target;

namespace {

class CallbackListTest : public ::testing::Test {
protected:
    Target& MakeTarget(const std::string& name) {
        auto& t = world.CreateObject(name).AddComponent<Target>();
        t.log = &log;
        return t;
    }
    static const OperationInfo* Op(const char* name) { return Target::StaticType().FindOperation(name); }

    // Declared before the world so that it is destroyed after it: the targets in the world hold a
    // pointer to this log.
    Log log;
    World world;
};

}  // namespace

// listener1 is added first but runs after both wired entries, because the two kinds are kept apart
// and the wired ones go first. Poke has no parameters, so the 4 is simply not passed to it.
TEST_F(CallbackListTest, WiredEntriesRunInOrderThenRunTimeListenersInOrder) {
    Target& a = MakeTarget("a");
    Target& b = MakeTarget("b");
    CallbackList<int> list;
    list.AddListener([this](int v) { log.push_back("listener1:" + std::to_string(v)); });
    list.AddWired(&b, Op("Take"));
    list.AddWired(&a, Op("Poke"));
    list.AddListener([this](int v) { log.push_back("listener2:" + std::to_string(v)); });

    list.Invoke(4);

    EXPECT_EQ(log, (Log{"b.Take:4", "a.Poke", "listener1:4", "listener2:4"}));
}

// The list itself has no arguments; the 9 is stored with the entry and passed on each call.
TEST_F(CallbackListTest, AWiredEntryCanCarryAFixedArgument) {
    Target& a = MakeTarget("a");
    CallbackList<> list;
    list.AddWired(&a, Op("Take"), Value(9));
    list.Invoke();
    EXPECT_EQ(log, (Log{"a.Take:9"}));
}

TEST_F(CallbackListTest, TwoArgumentsReachATwoParameterOperation) {
    Target& a = MakeTarget("a");
    CallbackList<int, std::string> list;
    list.AddWired(&a, Op("TakeTwo"));
    list.AddWired(&a, Op("Take"));  // takes the first argument only
    list.Invoke(3, "x");
    EXPECT_EQ(log, (Log{"a.TakeTwo:3x", "a.Take:3"}));
}

// The index counts wired entries in the order they were added. An index past the end reads as off.
// The first run reaches a alone, and after both switches are flipped the second reaches b alone.
TEST_F(CallbackListTest, EachWiredEntryHasItsOwnOnOffState) {
    Target& a = MakeTarget("a");
    Target& b = MakeTarget("b");
    CallbackList<> list;
    list.AddWired(&a, Op("Poke"));
    list.AddWired(&b, Op("Poke"), false);
    EXPECT_TRUE(list.IsWiredEnabled(0));
    EXPECT_FALSE(list.IsWiredEnabled(1));
    EXPECT_FALSE(list.IsWiredEnabled(7));

    list.Invoke();
    list.SetWiredEnabled(0, false);
    list.SetWiredEnabled(1, true);
    list.SetWiredEnabled(7, true);  // out of range: ignored
    list.Invoke();

    EXPECT_EQ(log, (Log{"a.Poke", "b.Poke"}));
}

TEST_F(CallbackListTest, AnEntryWhoseTargetWasDestroyedIsSkipped) {
    Target& a = MakeTarget("a");
    Target& b = MakeTarget("b");
    CallbackList<> list;
    list.AddWired(&a, Op("Poke"));
    list.AddWired(&b, Op("Poke"));
    world.Destroy(&a.Owner());
    // Destroy alone does not remove the object at once; a frame has to run before the target is
    // really gone.
    world.Frame(0.1f);

    list.Invoke();

    EXPECT_EQ(log, (Log{"b.Poke"}));
}

// An entry that cannot be called is passed over without stopping the run, so the valid entry
// behind the two bad ones is still called.
TEST_F(CallbackListTest, AMissingOperationOrTooFewArgumentsSkipTheEntry) {
    Target& a = MakeTarget("a");
    CallbackList<> list;
    list.AddWired(&a, nullptr);
    list.AddWired(&a, Op("Take"));  // needs an int the list does not give
    list.AddWired(&a, Op("Poke"));
    list.Invoke();
    EXPECT_EQ(log, (Log{"a.Poke"}));
}

TEST_F(CallbackListTest, RemovedListenersAreNotCalled) {
    CallbackList<> list;
    auto first = list.AddListener([this] { log.push_back("first"); });
    list.AddListener([this] { log.push_back("second"); });
    list.RemoveListener(first);
    // No listener has this id; the call must leave the list as it is, so one listener remains.
    list.RemoveListener(12345);  // unknown: ignored
    list.Invoke();
    EXPECT_EQ(log, (Log{"second"}));
    EXPECT_EQ(list.ListenerCount(), 1u);

    list.RemoveAllListeners();
    list.Invoke();
    EXPECT_EQ(log.size(), 1u);
}

// The handler reads its own id through the reference when it runs, by which time AddListener has
// returned it. Removing itself must not make the running list skip the next listener, so "other"
// is logged in both runs.
TEST_F(CallbackListTest, AListenerMayRemoveItselfWhileTheListRuns) {
    CallbackList<> list;
    CallbackList<>::ListenerId self = 0;
    self = list.AddListener([&] {
        log.push_back("self");
        list.RemoveListener(self);
    });
    list.AddListener([this] { log.push_back("other"); });

    list.Invoke();
    list.Invoke();

    EXPECT_EQ(log, (Log{"self", "other", "other"}));
}

// The kinds come from the template arguments alone, so no list object is needed; a list without
// arguments gives an empty result.
TEST_F(CallbackListTest, ArgumentKindsDescribeTheList) {
    EXPECT_EQ((CallbackList<int, float>::ArgKinds()), (std::vector<Kind>{Kind::Int, Kind::Float}));
    EXPECT_TRUE(CallbackList<>::ArgKinds().empty());
}
