/*
 * Checks the component life cycle by having a recorder append callback names to a log and
 * comparing that log with the exact expected sequence. Tests build objects in a fresh world, then
 * drive them by adding components, switching things on and off, requesting destruction and
 * advancing frames. Hooks on the recorder let a test act from inside a callback. The comparisons
 * cover the whole log, so order counts as much as presence, and several tests clear it after setup
 * to compare just the later callbacks.
 */
#include "platform/core/Component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Writes "<object>.<callback>" for every engine callback it receives.
class Recorder : public Component {
public:
    // The log is held by reference and must outlive the component. Two recorders on one object
    // need labels, as they would otherwise write the same owner name.
    explicit Recorder(Log& log, std::string label = {}) : log_(log), label_(std::move(label)) {}
    void Awake() override {
        Write("Awake");
        if (onAwake) onAwake(*this);
    }
    // The entry is written before the hook runs, so whatever the hook triggers is logged after it.
    void OnEnable() override {
        Write("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override { Write("OnDisable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        Write("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { Write("OnDestroy"); }

    // Optional hooks. They are tested before the call because calling an empty std::function
    // throws.
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onEnable;
    std::function<void(Recorder&)> onUpdate;

private:
    // Looks the name up at each callback, so an unlabelled recorder needs its owner when a
    // callback arrives, not at construction.
    void Write(const char* what) { log_.push_back((label_.empty() ? Owner().Name() : label_) + "." + what); }
    Log& log_;
    std::string label_;
};

class ComponentTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so this must stay above world.
    Log log;  // outlives the world, whose teardown still logs
    World world;
    // Initialised from world, so it has to be declared below it.
    Scene& scene = world.CreateScene("Main");
};

}  // namespace

// Awake and OnEnable come out of AddComponent itself, before a frame has run. Two frames then add
// one Start but two Updates.
TEST_F(ComponentTest, AddComponentOnALiveObjectWakesAndEnablesAtOnceAndStartsBeforeTheFirstUpdate) {
    SceneObject& o = scene.CreateRoot("o");
    o.AddComponent<Recorder>(log);
    EXPECT_EQ(log, (Log{"o.Awake", "o.OnEnable"}));

    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(log, (Log{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.Update"}));
}

TEST_F(ComponentTest, ComponentsOfADetachedObjectWakeWhenTheObjectJoinsAScene) {
    // Built outside a scene, so adding the component wakes nothing. Moving the pointer into
    // AddRoot hands the object to the scene and sets off both callbacks.
    auto detached = std::make_unique<SceneObject>("o");
    detached->AddComponent<Recorder>(log);
    EXPECT_TRUE(log.empty());

    scene.AddRoot(std::move(detached));
    EXPECT_EQ(log, (Log{"o.Awake", "o.OnEnable"}));
}

TEST_F(ComponentTest, AwakeRunsOnFirstActivationOnlyAndOnEnableOnEachActivation) {
    SceneObject& o = scene.CreateRoot("o");
    // Switched off before the component arrives, which holds Awake back to the first activation.
    // The second activation adds OnEnable alone.
    o.SetActive(false);
    o.AddComponent<Recorder>(log);
    EXPECT_TRUE(log.empty());

    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(log, (Log{"o.Awake", "o.OnEnable", "o.OnDisable", "o.OnEnable"}));
}

TEST_F(ComponentTest, SetEnabledRunsOnEnableAndOnDisableOnlyOnChange) {
    SceneObject& o = scene.CreateRoot("o");
    auto& c = o.AddComponent<Recorder>(log);
    log.clear();

    // Four calls but two changes of state: the second and fourth repeat the current value and log
    // nothing.
    c.SetEnabled(false);
    c.SetEnabled(false);
    c.SetEnabled(true);
    c.SetEnabled(true);
    EXPECT_EQ(log, (Log{"o.OnDisable", "o.OnEnable"}));
    EXPECT_TRUE(c.IsActiveAndEnabled());
}

TEST_F(ComponentTest, ADisabledComponentAwakesButDoesNotStartUntilEnabled) {
    SceneObject& o = scene.CreateRoot("o");
    o.SetActive(false);
    auto& c = o.AddComponent<Recorder>(log);
    // Awake needs an active object; OnEnable and Start also need an enabled component. Activation
    // therefore logs Awake here, and three frames add nothing.
    c.SetEnabled(false);
    o.SetActive(true);
    world.RunFrames(3, 0.1f);
    EXPECT_EQ(log, (Log{"o.Awake"}));

    c.SetEnabled(true);
    world.Frame(0.1f);
    EXPECT_EQ(log, (Log{"o.Awake", "o.OnEnable", "o.Start", "o.Update"}));
}

TEST_F(ComponentTest, AComponentDisabledBeforeItsStartGetsStartWhenEnabledAgain) {
    SceneObject& o = scene.CreateRoot("o");
    auto& c = o.AddComponent<Recorder>(log);
    // Disabled between its OnEnable and the first frame, so Start is still owed. It comes in the
    // first frame after enabling, ahead of Update.
    c.SetEnabled(false);
    world.Frame(0.1f);
    EXPECT_FALSE(c.HasStarted());

    c.SetEnabled(true);
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(log, (Log{"o.Awake", "o.OnEnable", "o.OnDisable", "o.OnEnable", "o.Start", "o.Update", "o.Update"}));
}

TEST_F(ComponentTest, ActivatingAParentReEnablesActiveChildrenButNotInactiveOnes) {
    SceneObject& parent = scene.CreateRoot("parent");
    SceneObject& on = parent.CreateChild("on");
    SceneObject& off = parent.CreateChild("off");
    parent.AddComponent<Recorder>(log);
    on.AddComponent<Recorder>(log);
    off.AddComponent<Recorder>(log);
    // Clears the child's own flag, which the parent's later switching leaves alone. The OnDisable
    // this causes is dropped by the clear below.
    off.SetActive(false);
    log.clear();

    parent.SetActive(false);
    EXPECT_EQ(log, (Log{"parent.OnDisable", "on.OnDisable"}));
    log.clear();

    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"parent.OnEnable", "on.OnEnable"}));
    EXPECT_FALSE(off.ActiveInHierarchy());
}

TEST_F(ComponentTest, AnOnEnableThatSwitchesItsObjectOffStopsTheRemainingComponents) {
    SceneObject& o = scene.CreateRoot("o");
    o.SetActive(false);
    auto& first = o.AddComponent<Recorder>(log, "first");
    o.AddComponent<Recorder>(log, "second");
    bool once = true;
    // Acts on the first call alone. The OnDisable of the first recorder runs while its OnEnable
    // hook is still in progress, and the activation then stops before the second recorder, which
    // does not even get Awake.
    first.onEnable = [&once](Recorder& self) {
        if (once) self.Owner().SetActive(false);
        once = false;
    };

    o.SetActive(true);

    EXPECT_EQ(log, (Log{"first.Awake", "first.OnEnable", "first.OnDisable"}));
    EXPECT_FALSE(o.ActiveInHierarchy());
    world.Frame(0.1f);
    EXPECT_EQ(log.size(), 3u);  // nothing starts or updates on an inactive object
}

TEST_F(ComponentTest, DestructionIsDeferredToTheEndOfTheFrame) {
    SceneObject& o = scene.CreateRoot("o");
    auto& c = o.AddComponent<Recorder>(log);
    Ref<Recorder> ref(&c);
    // Gets Start out of the way, so the frame under test logs Update and the destruction alone.
    world.Frame(0.1f);
    bool destroyedOnce = false;
    c.onUpdate = [&](Recorder& self) {
        if (destroyedOnce) return;
        destroyedOnce = true;
        // This only marks the object. The hook goes on using self afterwards, which works because
        // the object lives until the end of the frame.
        self.GetWorld().Destroy(&self.Owner());
        EXPECT_TRUE(self.Owner().IsDestroyRequested());
    };
    log.clear();

    world.Frame(0.1f);
    EXPECT_EQ(log, (Log{"o.Update", "o.OnDisable", "o.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(scene.RootObjects().empty());
}

TEST_F(ComponentTest, DelayedDestructionWaitsForItsTime) {
    SceneObject& o = scene.CreateRoot("o");
    Ref<SceneObject> ref(&o);
    world.Destroy(&o, 0.5f);

    // Steps of 0.125 are exact in binary, so the sums carry no rounding: three frames reach 0.375,
    // short of 0.5, and the fourth reaches 0.5 exactly.
    world.RunFrames(3, 0.125f);
    EXPECT_TRUE(ref);
    world.Frame(0.125f);
    EXPECT_FALSE(ref);
}

TEST_F(ComponentTest, DestroyingAComponentLeavesItsObjectAndSiblings) {
    SceneObject& o = scene.CreateRoot("o");
    auto& doomed = o.AddComponent<Recorder>(log, "doomed");
    o.AddComponent<Recorder>(log, "kept");
    Ref<Recorder> ref(&doomed);
    world.Frame(0.1f);
    log.clear();

    // The request takes effect at the end of the next frame, so the doomed component still gets
    // one more Update before OnDisable and OnDestroy.
    world.Destroy(&doomed);
    world.Destroy(&doomed);  // repeated requests are harmless
    world.Frame(0.1f);

    EXPECT_EQ(log, (Log{"doomed.Update", "kept.Update", "doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.Components().size(), 1u);
    log.clear();
    world.Frame(0.1f);
    EXPECT_EQ(log, (Log{"kept.Update"}));
}

TEST_F(ComponentTest, AComponentAddedAndDestroyedDuringOneUpdateNeverStarts) {
    SceneObject& o = scene.CreateRoot("o");
    auto& spawner = o.AddComponent<Recorder>(log, "spawner");
    bool spawned = false;
    // The flag limits this to one spawn. The new component wakes and enables inside AddComponent,
    // but is gone by the end of the same frame, before the next one could start it.
    spawner.onUpdate = [&](Recorder& self) {
        if (spawned) return;
        spawned = true;
        auto& shortLived = self.Owner().AddComponent<Recorder>(log, "shortLived");
        self.GetWorld().Destroy(&shortLived);
    };
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(log, (Log{"spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawner.Update", "shortLived.Awake",
                        "shortLived.OnEnable", "shortLived.OnDisable", "shortLived.OnDestroy", "spawner.Update"}));
}

TEST_F(ComponentTest, ADisabledComponentIsDestroyedWithoutAnotherOnDisable) {
    SceneObject& o = scene.CreateRoot("o");
    auto& c = o.AddComponent<Recorder>(log);
    // OnDisable is logged here, so destruction adds OnDestroy alone. Being disabled, the component
    // also gets no Start or Update in the frame below.
    c.SetEnabled(false);
    world.Destroy(&o);
    world.Frame(0.1f);
    EXPECT_EQ(log, (Log{"o.Awake", "o.OnEnable", "o.OnDisable", "o.OnDestroy"}));
}

TEST_F(ComponentTest, OnDestroyRunsOnlyForComponentsThatAwoke) {
    SceneObject& root = scene.CreateRoot("root");
    SceneObject& sleeping = root.CreateChild("sleeping");
    // Inactive before its component is added, so that component has not awoken when the tree is
    // destroyed and logs nothing. The root still gets Start and Update, as destruction waits for
    // the end of the frame.
    sleeping.SetActive(false);
    sleeping.AddComponent<Recorder>(log);
    root.AddComponent<Recorder>(log);
    log.clear();

    world.Destroy(&root);
    world.Frame(0.1f);

    EXPECT_EQ(log, (Log{"root.Start", "root.Update", "root.OnDisable", "root.OnDestroy"}));
}

TEST_F(ComponentTest, ARefReadsNullOnceItsObjectIsFreed) {
    SceneObject& o = scene.CreateRoot("o");
    auto& c = o.AddComponent<Recorder>(log);
    Ref<Recorder> componentRef(&c);
    Ref<SceneObject> objectRef(&o);
    // The copy must go null as well, although nothing touches it directly.
    Ref<SceneObject> copy = objectRef;
    EXPECT_EQ(componentRef.Get(), &c);

    // Destroying the object frees its component too, which is why both kinds of reference are
    // checked.
    world.Destroy(&o);
    world.Frame(0.1f);

    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_FALSE(copy);
}

TEST_F(ComponentTest, AComponentAddedDuringUpdateStartsOnTheNextFrameBeforeItsFirstUpdate) {
    SceneObject& o = scene.CreateRoot("o");
    auto& spawner = o.AddComponent<Recorder>(log, "spawner");
    bool spawned = false;
    // Adds to the object in the middle of its own update. The newcomer wakes at once but gets no
    // Update in this frame; in the next frame its Start comes even before the older component's
    // Update.
    spawner.onUpdate = [&](Recorder& self) {
        if (spawned) return;
        spawned = true;
        self.Owner().AddComponent<Recorder>(log, "spawned");
    };
    world.Frame(0.1f);
    EXPECT_EQ(log, (Log{"spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawner.Update", "spawned.Awake",
                        "spawned.OnEnable"}));
    log.clear();

    world.Frame(0.1f);
    EXPECT_EQ(log, (Log{"spawned.Start", "spawner.Update", "spawned.Update"}));
}

TEST_F(ComponentTest, UnloadingASceneDisablesAndDestroysItsComponents) {
    Scene& level = world.CreateScene("Level1", 1);
    SceneObject& o = level.CreateRoot("o");
    o.AddComponent<Recorder>(log);
    Ref<SceneObject> ref(&o);
    log.clear();

    // Teardown happens inside this call, without a frame. The reference o dangles afterwards, so
    // the checks go through the Ref and the scene's name.
    world.UnloadScene(level);

    EXPECT_EQ(log, (Log{"o.OnDisable", "o.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.FindScene("Level1"), nullptr);
    // One more frame, so that an entry left behind for the freed component would be run into.
    world.Frame(0.1f);
}
