/*
 * Drives World through hand-stepped frames and checks what runs, when, and in what order. Small
 * components and systems append to a shared log or count their calls, and the tests pick frame
 * lengths that put fixed steps and timers on known frames. Timers, frame callbacks, services and
 * systems are held through handles, which must cope with being released early, twice or after the
 * world has gone. The later tests cover teardown with work still pending and the per-phase
 * component lists.
 */
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/BaseGameEventListener.h"
#include "framework/events/TypedGameEventListeners.h"
#include "platform/core/Component.h"
#include "platform/reactive/Streams.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Logs each phase by name. The log is held by reference, so it has to be declared before the
// World, whose teardown still calls OnDestroy on live components and so writes to it.
class PhaseComponent : public Component {
public:
    explicit PhaseComponent(Log& log) : log_(log) {}
    void FixedUpdate() override { log_.push_back("FixedUpdate"); }
    void Update() override {
        log_.push_back("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { log_.push_back("LateUpdate"); }
    void OnDestroy() override { log_.push_back("OnDestroy"); }
    std::function<void()> onUpdate;

private:
    Log& log_;
};

class PhaseSystem : public System {
public:
    explicit PhaseSystem(Log& log) : log_(log) {}
    void FixedStep(float) override { log_.push_back("System.FixedStep"); }
    void BeginFrame(float) override { log_.push_back("System.BeginFrame"); }
    void Update(float) override { log_.push_back("System.Update"); }
    void LateUpdate(float) override { log_.push_back("System.LateUpdate"); }

private:
    Log& log_;
};

// Holds every kind of subscription a gameplay component makes, bound and unbound.
class Subscriber : public Component {
public:
    Subscriber(ZentroFramework::Events::GameEvent& started, ZentroFramework::Events::GameEvent& ended, int& ticks)
        : started_(started), ended_(ended), ticks_(ticks) {}
    void OnEnable() override {
        // Capturing ticks_ directly would capture `this`. Binding the caller's int to a local
        // reference keeps the callbacks independent of the component, which may be gone before a
        // subscription is.
        int& ticks = ticks_;
        rx::EveryUpdate(GetWorld())
            .SkipUntil(started_.AsObservable())
            .TakeUntil(ended_.AsObservable())
            .Subscribe([&ticks](const int64_t&) { ++ticks; })
            .AddTo(*this);
        // Raised at 0.1 s and delayed by 5, this value is still on its way when the teardown test
        // ends its world.
        started_.AsObservable().Delay(GetWorld(), 5).Subscribe([&ticks](const rx::Unit&) { ++ticks; }).AddTo(*this);
        rx::Timer(GetWorld(), 5).Subscribe([&ticks](const int64_t&) { ++ticks; }).AddTo(*this);
        // No AddTo here: the component's end does not dispose this subscription by itself, so it
        // stays live until the destructor does.
        unbound_ = rx::EveryUpdate(GetWorld()).Subscribe([&ticks](const int64_t&) { ++ticks; });
        onStart_ = started_.Subscribe([&ticks](const rx::Unit&) { ++ticks; });
    }
    void OnDestroy() override { onStart_.Dispose(); }
    ~Subscriber() override { unbound_.Dispose(); }

private:
    ZentroFramework::Events::GameEvent& started_;
    ZentroFramework::Events::GameEvent& ended_;
    int& ticks_;
    rx::Subscription unbound_;
    rx::Subscription onStart_;
};

// A data asset with its own frame tick, ended when the run ends.
class TickingAsset : public DataAsset {
public:
    void OnEnable() override {
        // An asset's GetWorld gives a pointer, unlike a component's, and there is no AddTo here,
        // so OnDisable has to end the tick itself.
        tick_ = rx::EveryUpdate(*GetWorld()).Subscribe([](const int64_t&) {});
    }
    void OnDisable() override { tick_.Dispose(); }

private:
    rx::Subscription tick_;
};

class Counter : public Component {
public:
    void FixedUpdate() override { ++fixedSteps; }
    int fixedSteps = 0;
};

}  // namespace

// One 0.25 s frame, equal to the fixed step, gives one pass through each phase. The Update hook
// schedules a zero-delay timer and destroys its own object; both take effect later in that same
// frame, the timer after the frame callbacks and OnDestroy after the last LateUpdate.
TEST(WorldTest, AFrameRunsItsPhasesInOrder) {
    Log log;
    PhaseSystem system(log);
    World world;
    const SystemRegistration added = world.AddSystem(system);
    SceneObject& o = world.CreateObject("o");
    auto& c = o.AddComponent<PhaseComponent>(log);
    world.Frame(0.0f);  // Start runs; no fixed step yet
    log.clear();
    world.SetFixedDeltaTime(0.25f);
    const rx::ScopedSubscription callback = world.AddFrameCallback([&log] { log.push_back("FrameCallback"); });
    bool armed = true;
    c.onUpdate = [&] {
        if (!armed) return;
        armed = false;
        world.After(0, [&log] { log.push_back("Timer"); });
        // Only requests destruction: LateUpdate is still logged for this object before OnDestroy.
        world.Destroy(&o);
    };

    world.Frame(0.25f);

    EXPECT_EQ(log, (Log{"FixedUpdate", "System.FixedStep", "System.BeginFrame", "Update", "FrameCallback", "Timer",
                        "System.Update", "LateUpdate", "System.LateUpdate", "OnDestroy"}));
}

TEST(WorldTest, FixedStepsFollowTheAccumulatedFrameTime) {
    World world;
    world.SetFixedDeltaTime(0.25f);
    auto& counter = world.CreateObject("o").AddComponent<Counter>();
    // Cumulative time: 0.125, 0.5, 0.5, 1.375, 1.5 -> 0, 2, 2, 5, 6 steps.
    const std::pair<float, int> frames[] = {{0.125f, 0}, {0.375f, 2}, {0.0f, 0}, {0.875f, 3}, {0.125f, 1}};
    int total = 0;
    for (auto [dt, steps] : frames) {
        world.Frame(dt);
        total += steps;
        EXPECT_EQ(world.Time().fixedStepsThisFrame, steps) << dt;
        EXPECT_EQ(counter.fixedSteps, total) << dt;
    }
    EXPECT_DOUBLE_EQ(world.Time().fixedTime, 1.5);
}

// Ten seconds hold 40 steps of 0.25, but the cap lets 4 run and the other 36 are forgotten. The
// next 0.25 s frame therefore adds one step, giving 5; a kept backlog would have given 8.
TEST(WorldTest, ALongFrameIsCappedAndItsBacklogDropped) {
    WorldOptions options;
    options.fixedDeltaTime = 0.25f;
    options.maxFixedStepsPerFrame = 4;
    World world(options);
    auto& counter = world.CreateObject("o").AddComponent<Counter>();

    world.Frame(10.0f);
    EXPECT_EQ(counter.fixedSteps, 4);
    world.Frame(0.25f);
    EXPECT_EQ(counter.fixedSteps, 5);
}

TEST(WorldTest, FrameCountTimeAndDeltaAdvancePerFrame) {
    World world;
    EXPECT_EQ(world.Time().frameCount, 0);
    world.Frame(0.5f);
    world.Frame(0.25f);
    world.Frame(-1.0f);  // a negative frame counts as empty
    // The negative frame still counts as the third, but adds no time: 0.5 + 0.25 = 0.75, and its
    // delta reads as 0.
    EXPECT_EQ(world.Time().frameCount, 3);
    EXPECT_DOUBLE_EQ(world.Time().time, 0.75);
    EXPECT_EQ(world.Time().deltaTime, 0.0f);
}

TEST(WorldTest, ATimerFiresOnTheFrameThatReachesItsDueTime) {
    World world;
    std::vector<int64_t> firedOnFrame;
    // The frame count has already moved on when timers run, so the fourth frame of 0.125 s, which
    // brings the time to exactly 0.5, is seen as 4.
    world.After(0.5, [&] { firedOnFrame.push_back(world.Time().frameCount); });
    EXPECT_TRUE(firedOnFrame.empty());

    world.RunFrames(3, 0.125f);
    EXPECT_TRUE(firedOnFrame.empty());
    world.Frame(0.125f);
    EXPECT_EQ(firedOnFrame, (std::vector<int64_t>{4}));
    world.RunFrames(4, 0.125f);
    EXPECT_EQ(firedOnFrame.size(), 1u);
}

// Neither 0.1f nor 0.3 is exact in binary. 0.1f lies a little above a tenth, so three frames add
// up to just over 0.3 and the timer fires on frame 3 instead of slipping to frame 4.
TEST(WorldTest, ATimerOfTenthsFiresOnTheFrameWhoseSummedTimesReachIt) {
    World world;
    int64_t firedOn = 0;
    world.After(0.3, [&] { firedOn = world.Time().frameCount; });
    world.RunFrames(5, 0.1f);
    EXPECT_EQ(firedOn, 3);
}

TEST(WorldTest, AZeroDelayTimerNeverRunsInsideTheCallThatSchedulesIt) {
    World world;
    bool fromTimerFired = false;
    bool firedInside = false;
    int order = 0;
    int outerAt = 0;
    int innerAt = 0;
    // The outer timer fires in frame 1 and schedules the inner one with no delay. Firing that in
    // the same pass would let a timer that reschedules itself this way hold the frame forever, so
    // it waits for frame 2.
    world.After(0, [&] {
        outerAt = ++order;
        world.After(0, [&] {
            innerAt = ++order;
            fromTimerFired = true;
        });
        // Read straight after the inner After returns: true here would mean that the callback ran
        // inside the scheduling call.
        firedInside = fromTimerFired;
    });

    world.Frame(0.1f);
    EXPECT_EQ(outerAt, 1);
    EXPECT_FALSE(firedInside);
    EXPECT_FALSE(fromTimerFired);  // scheduled while timers fire: the next frame
    world.Frame(0.1f);
    EXPECT_TRUE(fromTimerFired);
    EXPECT_EQ(innerAt, 2);
}

TEST(WorldTest, TimersFireInDueOrderThenInSchedulingOrder) {
    World world;
    std::vector<std::string> fired;
    world.After(0.5, [&] { fired.push_back("late"); });
    world.After(0.25, [&] { fired.push_back("early-1"); });
    world.After(0.25, [&] { fired.push_back("early-2"); });
    rx::Subscription cancelled = world.After(0.25, [&] { fired.push_back("cancelled"); });
    cancelled.Dispose();
    cancelled.Dispose();          // a second disposal is harmless
    world.Timers().Cancel(9999);  // unknown ids are ignored
    // Four were scheduled and one cancelled; the second disposal and the unknown id leave the
    // count alone.
    EXPECT_EQ(world.Timers().PendingCount(), 3u);

    world.Frame(1.0f);

    EXPECT_EQ(fired, (std::vector<std::string>{"early-1", "early-2", "late"}));
    EXPECT_EQ(world.Timers().PendingCount(), 0u);
}

TEST(WorldTest, ATimerCancelledByAnEarlierOneOnTheSameFrameDoesNotFire) {
    World world;
    std::vector<std::string> fired;
    rx::Subscription second;
    world.After(0.1, [&] {
        fired.push_back("first");
        second.Dispose();
    });
    second = world.After(0.2, [&] { fired.push_back("second"); });

    // Both timers, due at 0.1 and 0.2, fall within this one frame, so a cancellation has to count
    // even for a timer that is already due.
    world.Frame(0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
}

TEST(WorldTest, ATimerNotBoundToItsOwnerFiresAfterTheOwnerIsGone) {
    World world;
    SceneObject& owner = world.CreateObject("owner");
    Ref<SceneObject> ownerRef(&owner);
    int fired = 0;
    // The timer belongs to the world, with no AddTo tying it to the component, and dropping the
    // returned subscription does not cancel it. It therefore outlives the owner, and its callback
    // captures just the local counter.
    owner.AddComponent<Counter>().GetWorld().After(0.5, [&fired] { ++fired; });
    world.Destroy(&owner);
    world.Frame(0.1f);
    ASSERT_FALSE(ownerRef);

    world.RunFrames(5, 0.1f);
    EXPECT_EQ(fired, 1);
}

TEST(WorldTest, AFrameCallbackRemovedDuringTheCallbacksStopsAtOnce) {
    World world;
    int a = 0;
    int b = 0;
    rx::Subscription callbackB;
    rx::ScopedSubscription callbackA = world.AddFrameCallback([&] {
        ++a;
        callbackB.Dispose();
    });
    // Added later than callbackA, it would run after it, so the disposal in the very first frame
    // comes before its turn. b stays 0 only if the walk notices removals as it goes.
    callbackB = world.AddFrameCallback([&] { ++b; });
    world.RunFrames(3, 0.1f);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 0);
}

TEST(WorldTest, ACallbackAddedDuringTheCallbacksStartsOnTheNextFrame) {
    World world;
    int added = 0;
    bool once = true;
    rx::Subscription inner;
    rx::ScopedSubscription outer = world.AddFrameCallback([&] {
        // Without this guard the second frame would add another callback and replace the handle in
        // `inner`.
        if (!once) return;
        once = false;
        inner = world.AddFrameCallback([&added] { ++added; });
    });
    world.Frame(0.1f);
    EXPECT_EQ(added, 0);
    world.Frame(0.1f);
    EXPECT_EQ(added, 1);
}

// Destroy on an asset is ignored rather than deferred: after a full frame no request is recorded
// and the world still lists it.
TEST(WorldTest, DataAssetsAreNeverDestroyed) {
    World world;
    auto& asset = world.Assets().Create<DataAsset>("asset");
    world.Destroy(&asset);
    world.Frame(0.1f);
    EXPECT_FALSE(asset.IsDestroyRequested());
    EXPECT_EQ(world.Assets().All().size(), 1u);
}

TEST(WorldTest, ServicesAreFoundByInterface) {
    struct Clock {
        virtual ~Clock() = default;
    } clock;
    World world;
    EXPECT_EQ(world.Service<Clock>(), nullptr);
    {
        const ServiceRegistration served = world.RegisterService(clock);
        EXPECT_TRUE(served.IsRegistered());
        EXPECT_EQ(world.Service<Clock>(), &clock);
    }
    EXPECT_EQ(world.Service<Clock>(), nullptr) << "the handle unregisters when it goes";
}

TEST(WorldTest, AReplacedServiceLeavesItsSuccessorInPlaceWhenItsHandleGoes) {
    struct Clock {
        virtual ~Clock() = default;
    } first, second;
    World world;
    auto firstServed = std::make_unique<ServiceRegistration>(world.RegisterService(first));
    const ServiceRegistration secondServed = world.RegisterService(second);
    EXPECT_FALSE(firstServed->IsRegistered());
    // The first handle lost its registration when `second` took over the same interface, so
    // letting it go must not remove the successor.
    firstServed.reset();
    EXPECT_EQ(world.Service<Clock>(), &second);
}

TEST(WorldTest, HandlesAndSubscriptionsOutlivingTheirWorldDoNothing) {
    struct Clock {
        virtual ~Clock() = default;
    } clock;
    struct Idle : System {
    } idle;
    // Declared outside the inner block so that all four handles outlive the world they came from.
    ServiceRegistration served;
    SystemRegistration stepped;
    rx::Subscription callback;
    rx::Subscription timer;
    {
        World world;
        served = world.RegisterService(clock);
        stepped = world.AddSystem(idle);
        callback = world.AddFrameCallback([] {});
        timer = world.After(1, [] {});
    }
    EXPECT_FALSE(served.IsRegistered());
    served.Reset();
    stepped.Reset();
    callback.Dispose();
    timer.Dispose();
    EXPECT_TRUE(callback.IsDisposed());
}

TEST(WorldTest, ASystemLeavesTheLoopWhenItsHandleGoes) {
    struct Counting : System {
        int steps = 0;
        void Update(float) override { ++steps; }
    } counting;
    World world;
    {
        // One frame runs with the handle alive and one after it has gone, so a count of 1 proves
        // that the system left the loop.
        const SystemRegistration added = world.AddSystem(counting);
        world.Frame(0.1f);
    }
    world.Frame(0.1f);
    EXPECT_EQ(counting.steps, 1);
}

TEST(WorldTest, ScenesAreCreatedFoundAndUnloaded) {
    World world;
    Scene& main = world.CreateScene("Game", 0);
    Scene& level = world.CreateScene("Level1", 1);
    EXPECT_EQ(&world.ActiveScene(), &main);
    EXPECT_EQ(world.FindScene("Level1"), &level);
    EXPECT_EQ(level.BuildIndex(), 1);
    EXPECT_EQ(&world.CreateObject("o").GetScene()->GetWorld(), &world);
    EXPECT_EQ(world.CreateObject("o").GetScene(), &main);

    world.UnloadScene(level);
    EXPECT_EQ(world.Scenes(), (std::vector<Scene*>{&main}));
}

TEST(WorldTest, TearingDownARunWithLiveSubscriptionsListenersAndPendingTimersIsSafe) {
    using namespace ZentroFramework::Events;
    // Declared outside the world's block, since callbacks holding a reference to it may be live
    // until teardown is done.
    int ticks = 0;
    {
        World world;
        auto& started = world.Assets().Create<GameEvent>("onGameStarted");
        auto& ended = world.Assets().Create<GameEvent>("onGameEnded");
        auto& passed = world.Assets().Create<IntGameEvent>("onLevelPassed");
        world.Assets().Create<TickingAsset>("ticking");
        Scene& level = world.CreateScene("Level1", 1);
        for (Scene* scene : {&world.ActiveScene(), &level}) {
            SceneObject& racer = scene->CreateRoot("racer");
            // Inactive while it is assembled, so that OnEnable waits until the listeners have
            // their events.
            racer.SetActive(false);
            racer.AddComponent<Subscriber>(started, ended, ticks);
            racer.AddComponent<GameEventListener>().SetEvent(&started);
            racer.AddComponent<IntGameEventListener>().SetEvent(&passed);
            racer.GetComponent<GameEventListener>()->SetStartDuration(10);
            racer.SetActive(true);
        }
        world.Frame(0.1f);
        started.Raise();  // leaves delayed responses and delayed values pending
        passed.Raise(3);
        world.Frame(0.1f);
        // One GameEventListener per racer; what Subscriber subscribed to the same event is not
        // counted.
        EXPECT_EQ(started.ListenerCount(), 2u);
    }
    EXPECT_GT(ticks, 0);
}

TEST(WorldTest, AnOnDestroyThatTouchesScenesDuringTeardownIsSafe) {
    // Teardown must not trip over scenes created or unloaded by the objects it destroys.
    struct SceneToucher : Component {
        void OnDestroy() override {
            World& world = GetWorld();
            if (Scene* level = world.FindScene("Level1")) world.UnloadScene(*level);
            // Adds scenes to the world while its teardown is under way, on top of unloading Level1
            // if that is still there.
            for (int i = 0; i < 4; ++i) world.CreateScene("Late" + std::to_string(i));
        }
    };
    World world;
    world.ActiveScene().CreateRoot("toucher").AddComponent<SceneToucher>();
    // There is nothing to assert: the check is that the World destructor at the end of this scope
    // gets through the scenes.
    world.CreateScene("Level1", 1).CreateRoot("victim").AddComponent<Counter>();
}

namespace {

/// Updates only; its fixed and late steps are the base's.
class UpdateOnly : public Component {
public:
    UpdateOnly(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Update() override { log_.push_back(name_); }

private:
    Log& log_;
    std::string name_;
};

}  // namespace

// Components that do nothing in a phase leave that phase; the others keep their order through removals.
TEST(WorldPhaseListsTest, DoNothingPhasesAreDroppedAndOrderSurvivesRemovals) {
    Log log;
    World world;
    SceneObject& o = world.CreateObject("O");
    std::vector<UpdateOnly*> parts;
    for (const char* name : {"a", "b", "c", "d", "e"}) parts.push_back(&o.AddComponent<UpdateOnly>(log, name));
    Component& idle = o.AddComponent<Component>();
    world.Frame(world.Time().fixedDeltaTime);  // one fixed step, one update
    EXPECT_EQ(log, (Log{"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(idle.Handles(Component::kUpdate));
    EXPECT_FALSE(parts[0]->Handles(Component::kFixedUpdate));  // a fixed step ran in the first frame
    EXPECT_FALSE(parts[0]->Handles(Component::kLateUpdate));
    EXPECT_TRUE(parts[0]->Handles(Component::kUpdate));

    world.Destroy(parts[1]);
    world.Destroy(parts[3]);
    // Lets the requested destructions take effect; only the next frame's log is compared.
    world.Frame(1.0f / 60.0f);
    log.clear();
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(log, (Log{"a", "c", "e"}));
    parts[2]->SetEnabled(false);
    o.AddComponent<UpdateOnly>(log, "f");
    log.clear();
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(log, (Log{"a", "e", "f"}));
    // c comes back between a and e, not behind f, which was added while it was off.
    parts[2]->SetEnabled(true);
    log.clear();
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(log, (Log{"a", "c", "e", "f"}));
}
