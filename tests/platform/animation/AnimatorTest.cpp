/*
 * Drives an Animator through a World and an AnimationSystem in fixed time steps, checking its
 * state machine and the joint poses that follow from it. The first group uses states without
 * joints to check triggers, exit times, fades and Play. The second gives states joint tracks and
 * measures the scene objects they bend, and the last steps a drawn and an undrawn world side by
 * side. A trigger is consumed inside a frame and its state starts there at time 0, so expected
 * times count from the following frame.
 */
#include "platform/animation/Animator.h"
#include "platform/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"

using namespace platform;

namespace {

// Leaves the fade duration at its default; tests that need a fade set it on the result. An empty
// `from` matches whatever state is playing, and an empty `trigger` goes with an exit time, so that
// play time alone fires the transition.
AnimatorTransition Transition(std::string from, std::string to, std::string trigger, bool exit = false,
                              float exitTime = 1.0f) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    t.hasExitTime = exit;
    t.exitTime = exitTime;
    return t;
}

// With the default length of 1 s, normalized time equals the seconds spent in the state, which
// many expected values below rely on.
AnimatorState State(std::string name, float length = 1.0f, bool loop = true) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    return s;
}

// A crew controller: the triggers and states the crew and camera rely on.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* t : {"Running", "Jump", "JumpToDefault", "CarryRun", "TireRun"}) crew.AddTrigger(t);
        AnimatorLayer& base = crew.AddLayer("Base");
        // Sit comes first in the list below, so only an honoured default gives Idle. Upper names
        // no default and falls back to its first state.
        base.defaultState = "Idle";
        for (const char* s : {"Sit", "Idle", "Run", "CarryRun", "TireRun", "Die"}) base.states.push_back(State(s));
        // One play ends at 0.5 s without looping, which is when the exit-time transition to Sit
        // becomes due.
        base.states.push_back(State("Jump", 0.5f, false));
        // The first four have no source state, so the trigger tests can go from one state to the
        // next without a reset. Jump to Sit has no trigger and waits for a full play of Jump.
        base.transitions = {
            Transition("", "Run", "Running"),          Transition("", "CarryRun", "CarryRun"),
            Transition("", "TireRun", "TireRun"),      Transition("", "Jump", "Jump"),
            Transition("Jump", "Sit", "", true, 1.0f), Transition("Sit", "Run", "JumpToDefault"),
        };
        AnimatorLayer& upper = crew.AddLayer("Upper");
        upper.states = {State("Empty"), State("Dance")};
        animator.SetController(&crew);
    }

    // Members are built in this order, so the world has to come first: the system, the controller
    // and the objects are made from it.
    World world;
    AnimationSystem animation{world};
    AnimatorController& crew = world.Assets().Create<AnimatorController>("Crew");
    SceneObject& model = world.CreateObject("model");
    Animator& animator = model.AddComponent<Animator>();
};

}  // namespace

TEST_F(AnimatorTest, StartsInTheDefaultStateOrTheFirstState) {
    EXPECT_EQ(animator.CurrentStateName(0), "Idle");
    EXPECT_EQ(animator.CurrentStateName(1), "Empty");
    // An index past the last layer, here 7 with two layers, gives an empty name rather than a
    // failure.
    EXPECT_EQ(animator.CurrentStateName(7), "");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByItsTransitionInTheSameFrame) {
    animator.SetTrigger("Running");
    EXPECT_TRUE(animator.IsTriggerSet("Running"));
    // The flag is still up until here; the frame that takes the transition lowers it, so the same
    // request cannot fire again on a later frame.
    world.Frame(0.016f);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_FALSE(animator.IsTriggerSet("Running"));
}

TEST_F(AnimatorTest, EachTriggerLeadsToItsState) {
    const std::pair<const char*, const char*> cases[] = {
        {"Running", "Run"}, {"CarryRun", "CarryRun"}, {"TireRun", "TireRun"}, {"Jump", "Jump"}};
    // The animator is not reset between cases, so each starts where the last one ended: Idle, Run,
    // CarryRun, TireRun, Jump. This also shows that a transition without a source can leave states
    // other than the default.
    for (auto [trigger, state] : cases) {
        animator.SetTrigger(trigger);
        world.Frame(0.016f);
        EXPECT_EQ(animator.CurrentStateName(), state) << trigger;
    }
}

TEST_F(AnimatorTest, UnknownTriggersAreIgnored) {
    // The controller never declared Fly, so the request is dropped instead of staying pending as a
    // known trigger would.
    animator.SetTrigger("Fly");
    EXPECT_FALSE(animator.IsTriggerSet("Fly"));
    world.Frame(0.016f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerWithoutAMatchingTransitionWaitsUntilOneMatches) {
    animator.SetTrigger("JumpToDefault");  // only leaves "Sit"
    world.Frame(0.016f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet("JumpToDefault"));
    // The trigger raised earlier is still pending, so once Sit is playing the next frame takes Sit
    // to Run and clears it.
    animator.Play("Sit");
    world.Frame(0.016f);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_FALSE(animator.IsTriggerSet("JumpToDefault"));
}

TEST_F(AnimatorTest, ExitTimeTransitionsFireOnceTheStateHasPlayedThrough) {
    animator.SetTrigger("Jump");
    // This frame consumes the trigger and leaves Jump at time 0; its own 0.1 s does not count. The
    // four that follow bring it to 0.4 / 0.5 = 0.8, and one more reaches 1.0, where the exit time
    // is met.
    world.Frame(0.1f);
    ASSERT_EQ(animator.CurrentStateName(), "Jump");
    world.RunFrames(4, 0.1f);  // 0.4 of 0.5 s
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    EXPECT_NEAR(animator.NormalizedTime(), 0.8f, 1e-4f);
    world.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Sit");
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceOnTheFirstLayerThatHasTheState) {
    animator.Play("Die");
    EXPECT_EQ(animator.CurrentStateName(0), "Die");
    // The base layer has no Dance, so the search goes on to Upper while layer 0 keeps playing Die.
    animator.Play("Dance");
    EXPECT_EQ(animator.CurrentStateName(0), "Die");
    EXPECT_EQ(animator.CurrentStateName(1), "Dance");
}

TEST_F(AnimatorTest, PlayingTheStateAlreadyPlayingContinuesIt) {
    // Play enters the state outside a frame, so unlike after a trigger the very next frame already
    // counts: 3 x 0.1 s gives 0.3.
    animator.Play("Run");
    world.RunFrames(3, 0.1f);
    // Must not rewind the state: a restart would give 0 instead of 0.3. Die is a different state
    // and does start at 0.
    animator.Play("Run");
    EXPECT_NEAR(animator.NormalizedTime(), 0.3f, 1e-4f);
    animator.Play("Die");
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, PlayingAnUnknownStateWarnsAndChangesNothing) {
    LogCapture capture;
    animator.Play("Success");
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(AnimatorTest, CrossFadesReportTheirProgress) {
    AnimatorController& fading = world.Assets().Create<AnimatorController>("Fading");
    fading.AddTrigger("Go");
    AnimatorLayer& l = fading.AddLayer("Base");
    l.states = {State("A"), State("B")};
    AnimatorTransition t = Transition("A", "B", "Go");
    // B is current from the start of the fade, with A kept as the previous state. The frame that
    // takes the transition adds nothing to the fade, the next gives 0.1 / 0.2 = 0.5, and the third
    // completes it.
    t.duration = 0.2f;
    l.transitions = {t};
    animator.SetController(&fading);
    animator.SetTrigger("Go");
    world.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "B");
    EXPECT_EQ(animator.PreviousStateName(), "A");
    EXPECT_TRUE(animator.IsInTransition());
    world.Frame(0.1f);
    EXPECT_NEAR(animator.TransitionProgress(), 0.5f, 1e-4f);
    world.Frame(0.1f);
    EXPECT_FALSE(animator.IsInTransition());
}

TEST_F(AnimatorTest, ADisabledAnimatorDoesNotAdvance) {
    animator.Play("Run");
    animator.SetEnabled(false);
    // These 0.5 s must not be caught up later: after enabling, one frame gives 0.1, not 0.6. The
    // count of 1 at the end shows that switching off and on did not register the animator twice.
    world.RunFrames(5, 0.1f);
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
    animator.SetEnabled(true);
    world.Frame(0.1f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.1f, 1e-4f);
    EXPECT_EQ(animation.AnimatorCount(), 1u);
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsIgnored) {
    SceneObject& bare = world.CreateObject("bare");
    Animator& empty = bare.AddComponent<Animator>();
    // With no controller to look names up in, both calls must have no effect, and the getters
    // answer with an empty name and 0 even after a frame.
    empty.SetTrigger("Running");
    empty.Play("Die");
    world.Frame(0.1f);
    EXPECT_EQ(empty.CurrentStateName(), "");
    EXPECT_EQ(empty.NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, TheControllerAndItsRecordsAreRegisteredForContent) {
    // Types, fields and operations are looked up here by string, so renaming one in its
    // registration fails this test even though the C++ still compiles.
    auto& registry = reflect::TypeRegistry::Instance();
    ASSERT_NE(registry.Find("AnimatorController"), nullptr);
    EXPECT_NE(registry.Find("AnimatorController")->FindField("layers"), nullptr);
    EXPECT_NE(registry.Find("AnimatorController")->FindField("triggers"), nullptr);
    for (const char* f : {"from", "to", "trigger", "hasExitTime", "exitTime", "duration"})
        EXPECT_NE(registry.Find("AnimatorTransition")->FindField(f), nullptr) << f;
    const auto* animatorType = registry.Find("Animator");
    // Ends the test on null, because the next lines go through the pointer.
    ASSERT_NE(animatorType, nullptr);
    EXPECT_NE(animatorType->FindOperation("SetTrigger"), nullptr);
    EXPECT_NE(animatorType->FindOperation("Play"), nullptr);
}

namespace {

// Angle in degrees of the turn that takes a to b. The w of a unit quaternion is the cosine of half
// the angle, so w = 0.7071 gives 2 x 45 = 90. fabs is there because q and -q are the same
// rotation, and min keeps a w rounded to just above 1 from making acos return NaN.
float DegreesBetween(Quat a, Quat b) {
    Quat d = a.Inverse() * b;
    return 2.0f * std::acos(std::min(1.0f, std::fabs(d.w))) * 180.0f / kPi;
}

// A figure with a shoulder and a hip under a body: states name the joints they bend.
class PoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        pose.AddTrigger("Running");
        pose.AddTrigger("Sit");
        AnimatorLayer& base = pose.AddLayer("Base");
        base.defaultState = "Idle";
        AnimatorState idle = State("Idle");
        AnimatorState run = State("Run", 1.0f);
        JointTrack swing;
        swing.joint = "Shoulder";
        // On a looping 1 s state two keys lie at 0 s and 0.5 s; the second half of the play swings
        // back to the first key.
        swing.rotations = {{-40, 0, 0}, {40, 0, 0}};
        run.joints.push_back(swing);
        AnimatorState sit = State("Sit");
        JointTrack drop;
        drop.joint = "Hips";
        // A single key holds for the whole play, so once its fade is over Sit is a still pose.
        drop.offsets = {{0, -0.6f, 0}};
        JointTrack thigh;
        thigh.joint = "Hip";
        thigh.rotations = {{-90, 0, 0}};
        sit.joints = {drop, thigh};
        base.states = {idle, run, sit};
        AnimatorTransition toRun = Transition("", "Run", "Running");
        AnimatorTransition toSit = Transition("", "Sit", "Sit");
        // Tests that enter Sit have to run past these 0.2 s before they compare with the full
        // pose.
        toSit.duration = 0.2f;
        base.transitions = {toRun, toSit};
        // The rest pose is not zero, so keys that replaced it would give other results than keys
        // applied on top of it. It is in place before the controller is set and before any frame
        // runs.
        shoulder.SetLocalPosition({-0.3f, 0.5f, 0});
        shoulder.SetLocalEulerAngles({0, 0, -10});
        hips.SetLocalPosition({0, 0.8f, 0});
        animator.SetController(&pose);
    }

    World world;
    AnimationSystem animation{world};
    AnimatorController& pose = world.Assets().Create<AnimatorController>("Pose");
    SceneObject& member = world.CreateObject("member");
    Animator& animator = member.AddComponent<Animator>();
    // Tracks find their joints by object name below the animator's object, so the names here must
    // match the `joint` strings in SetUp.
    SceneObject& model = world.CreateObject("Model", &member);
    SceneObject& hips = world.CreateObject("Hips", &model);
    SceneObject& shoulder = world.CreateObject("Shoulder", &hips);
    SceneObject& hip = world.CreateObject("Hip", &hips);
};

}  // namespace

TEST_F(PoseTest, AStateBendsItsJointsAfterTheirRestPoseAtItsPlayTime) {
    // The expected rotation is rest * key, in that order; swapping the factors would turn about
    // different axes.
    const Quat shoulderRest = Quat::Euler(0, 0, -10);
    animator.SetTrigger("Running");
    world.Frame(0.5f);  // enters Run and poses it at time 0: the first key
    EXPECT_LT(DegreesBetween(shoulder.LocalRotation(), shoulderRest * Quat::Euler(-40, 0, 0)), 0.1f);
    world.Frame(0.5f);  // half a play later: the second key
    EXPECT_LT(DegreesBetween(shoulder.LocalRotation(), shoulderRest * Quat::Euler(40, 0, 0)), 0.1f);
    world.Frame(0.5f);  // a looping state swings back
    EXPECT_LT(DegreesBetween(shoulder.LocalRotation(), shoulderRest * Quat::Euler(-40, 0, 0)), 0.1f);
    EXPECT_EQ(shoulder.LocalPosition(), (Vec3{-0.3f, 0.5f, 0})) << "a channel without keys stays at rest";
}

TEST_F(PoseTest, JointsAStateDoesNotNameGoBackToRestAndOffsetsMoveFromTheRestPosition) {
    animator.SetTrigger("Running");
    world.Frame(0.5f);
    world.Frame(0.5f);
    // Makes sure the arm has really left rest, by about 40 degrees; otherwise the check for its
    // return could pass without any movement.
    ASSERT_GT(DegreesBetween(shoulder.LocalRotation(), Quat::Euler(0, 0, -10)), 10.0f);
    animator.SetTrigger("Sit");
    for (int i = 0; i < 10; ++i) world.Frame(0.05f);  // well past the fade
    EXPECT_LT(DegreesBetween(shoulder.LocalRotation(), Quat::Euler(0, 0, -10)), 0.1f);
    // 0.8 at rest plus the offset of -0.6. An offset taken as an absolute position would give
    // -0.6.
    EXPECT_NEAR(hips.LocalPosition().y, 0.2f, 1e-5f);
    EXPECT_LT(DegreesBetween(hip.LocalRotation(), Quat::Euler(-90, 0, 0)), 0.1f);
}

TEST_F(PoseTest, AHeldPoseIsPutBackEveryFrameAndLeftAsSoonAsTheKeysMove) {
    animator.SetTrigger("Sit");
    for (int i = 0; i < 10; ++i) world.Frame(0.05f);  // past the fade: the hip holds at -90
    const Quat held = hip.LocalRotation();
    ASSERT_LT(DegreesBetween(held, Quat::Euler(-90, 0, 0)), 0.1f);
    // The keys of Sit do not change over time, so an animator that skipped writing an unchanged
    // pose would leave the 45 degree turn in place. The joint has to be written again in every
    // frame, and to exactly the same value.
    for (int i = 0; i < 3; ++i) {
        hip.SetLocalEulerAngles({0, 45, 0});  // turned by hand between frames
        world.Frame(0.05f);
        EXPECT_EQ(hip.LocalRotation(), held) << "frame " << i;
    }
    animator.SetTrigger("Running");
    for (int i = 0; i < 10; ++i) world.Frame(0.05f);
    EXPECT_LT(DegreesBetween(hip.LocalRotation(), Quat::Identity()), 0.1f) << "run does not bend the hip";
    EXPECT_GT(DegreesBetween(shoulder.LocalRotation(), Quat::Euler(0, 0, -10)), 1.0f) << "but swings the arm";
}

TEST_F(PoseTest, ACrossFadeBlendsTheTwoPoses) {
    world.Frame(0.1f);
    animator.SetTrigger("Sit");
    world.Frame(0.1f);  // enters Sit with a 0.2 s fade: nothing faded yet
    EXPECT_NEAR(hips.LocalPosition().y, 0.8f, 1e-5f);
    world.Frame(0.1f);  // half way through the fade
    // Half of the offset is in effect, 0.8 - 0.3 = 0.5, and half of the -90 degree turn, hence the
    // 45 below.
    EXPECT_NEAR(hips.LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(DegreesBetween(hip.LocalRotation(), Quat::Identity()), 45.0f, 0.5f);
    world.Frame(0.1f);
    EXPECT_NEAR(hips.LocalPosition().y, 0.2f, 1e-5f);
}

TEST_F(PoseTest, AJointMissingFromTheModelIsReportedAndTheOthersStillMove) {
    // Wave is the only state of a layer without a default, so it plays from the start and its
    // unknown joint matters at once. SetController is called again below because SetUp handed the
    // controller over before this layer existed.
    AnimatorState& wave = pose.AddLayer("Extra").states.emplace_back(State("Wave"));
    JointTrack ghost;
    ghost.joint = "Tail";
    ghost.rotations = {{0, 90, 0}};
    wave.joints.push_back(ghost);
    animator.SetController(&pose);
    LogCapture capture;
    animator.SetTrigger("Sit");
    // The first frame enters Sit and the other five add 0.25 s, enough for the 0.2 s fade.
    for (int i = 0; i < 6; ++i) world.Frame(0.05f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << "once, not every frame";
    EXPECT_NEAR(hips.LocalPosition().y, 0.2f, 1e-5f);
}

TEST_F(PoseTest, AnotherControllerPutsTheOldJointsBackToRest) {
    animator.SetTrigger("Sit");
    for (int i = 0; i < 6; ++i) world.Frame(0.05f);
    ASSERT_NEAR(hips.LocalPosition().y, 0.2f, 1e-5f);
    AnimatorController& plain = world.Assets().Create<AnimatorController>("Plain");
    // Nothing in this controller names the joints that Sit moved, yet its first frame has to
    // return them to rest.
    plain.AddLayer("Base").states = {State("Idle")};
    animator.SetController(&plain);
    world.Frame(0.05f);
    EXPECT_NEAR(hips.LocalPosition().y, 0.8f, 1e-5f);
    EXPECT_LT(DegreesBetween(hip.LocalRotation(), Quat::Identity()), 0.1f);
}

namespace undrawn_pose_test {
/// Stands in for a mesh: marked purely visual in the worlds below.
class Skin : public Component {
    RACER_OBJECT(Skin, Component)
};
/// Stands in for anything the run reads (a collider, a sensor): not purely visual.
class Probe : public Component {
    RACER_OBJECT(Probe, Component)
};
}  // namespace undrawn_pose_test

RACER_DEFINE_TYPE(undrawn_pose_test::Skin, "AnimatorTest.Skin") {}
RACER_DEFINE_TYPE(undrawn_pose_test::Probe, "AnimatorTest.Probe") {}

namespace {

/// A figure whose shoulder carries only a mesh and whose hip carries something the run reads.
struct Figure {
    // Each figure has a world of its own, so two of them can be stepped side by side with
    // different drawn settings.
    World world;
    AnimationSystem animation{world};
    AnimatorController& pose = world.Assets().Create<AnimatorController>("Pose");
    SceneObject& member = world.CreateObject("member");
    Animator& animator = member.AddComponent<Animator>();
    SceneObject& model = world.CreateObject("Model", &member);
    SceneObject& hips = world.CreateObject("Hips", &model);
    SceneObject& shoulder = world.CreateObject("Shoulder", &hips);
    SceneObject& hip = world.CreateObject("Hip", &hips);

    explicit Figure(bool drawn) {
        // Marks the type, not one object. A joint carrying only Skin may go unposed while undrawn;
        // the Probe on the hip keeps that joint posed.
        world.MarkPurelyVisual(undrawn_pose_test::Skin::StaticType());
        shoulder.AddComponent<undrawn_pose_test::Skin>();
        hip.AddComponent<undrawn_pose_test::Probe>();
        pose.AddTrigger("Running");
        pose.AddTrigger("Sit");
        AnimatorLayer& base = pose.AddLayer("Base");
        base.defaultState = "Idle";
        AnimatorState run = State("Run", 1.0f);
        JointTrack swing;
        swing.joint = "Shoulder";
        swing.rotations = {{-40, 0, 0}, {40, 0, 0}};
        run.joints.push_back(swing);
        // Plays once for half a second, then the untriggered exit transition goes on to Run. Keys
        // of a state played once lie at its start and its end, so the hip reaches its full bend
        // just as Sit ends.
        AnimatorState sit = State("Sit", 0.5f, false);
        JointTrack thigh;
        thigh.joint = "Hip";
        thigh.rotations = {{0, 0, 0}, {-90, 0, 0}};
        thigh.offsets = {{0, 0, 0}, {0, -0.3f, 0}};
        // Sit swings the shoulder too, so the mesh-only joint has keys to be left out in Run and
        // in Sit alike.
        sit.joints = {thigh, swing};
        base.states = {State("Idle"), run, sit};
        AnimatorTransition toSit = Transition("", "Sit", "Sit");
        toSit.duration = 0.2f;
        base.transitions = {Transition("", "Run", "Running"), toSit, Transition("Sit", "Run", "", true, 1.0f)};
        shoulder.SetLocalEulerAngles({0, 0, -10});
        animator.SetController(&pose);
        world.SetDrawn(drawn);
    }
};

}  // namespace

TEST(AnimatorUndrawnTest, KeepsStatesAndTransitionsButLeavesMeshOnlyJointsUnposedUntilDrawn) {
    // Both figures get the same triggers and steps, leaving the drawn setting as the only
    // difference; that is why values are compared exactly, without a tolerance.
    Figure drawn(true), undrawn(false);
    const Quat shoulderRest = undrawn.shoulder.LocalRotation();
    bool hipBent = false;
    for (Figure* f : {&drawn, &undrawn}) f->animator.SetTrigger("Running");
    // 90 frames make 1.5 s: Run from frame 0, Sit from frame 30, and about 30 frames later Run
    // again, with time left to swing the arm away from rest.
    for (int frame = 0; frame < 90; ++frame) {
        if (frame == 30)
            for (Figure* f : {&drawn, &undrawn}) f->animator.SetTrigger("Sit");
        drawn.world.Frame(1.0f / 60.0f);
        undrawn.world.Frame(1.0f / 60.0f);
        ASSERT_EQ(undrawn.animator.CurrentStateName(), drawn.animator.CurrentStateName()) << "frame " << frame;
        ASSERT_EQ(undrawn.animator.PreviousStateName(), drawn.animator.PreviousStateName()) << "frame " << frame;
        ASSERT_EQ(undrawn.animator.NormalizedTime(), drawn.animator.NormalizedTime()) << "frame " << frame;
        ASSERT_EQ(undrawn.animator.TransitionProgress(), drawn.animator.TransitionProgress()) << "frame " << frame;
        // What the run can read is posed as if drawn; the mesh-only shoulder is left alone.
        ASSERT_EQ(undrawn.hip.LocalPosition(), drawn.hip.LocalPosition()) << "frame " << frame;
        ASSERT_EQ(undrawn.hip.LocalRotation(), drawn.hip.LocalRotation()) << "frame " << frame;
        ASSERT_EQ(undrawn.shoulder.LocalRotation(), shoulderRest) << "frame " << frame;
        // Remembered during the loop because Run returns the hip to rest, so a look at the end
        // could not show that it had moved.
        hipBent = hipBent || drawn.hip.LocalRotation() != Quat::Identity();
    }
    EXPECT_EQ(drawn.animator.CurrentStateName(), "Run") << "sat down and ran on by its exit time";
    EXPECT_NE(drawn.shoulder.LocalRotation(), shoulderRest);
    EXPECT_TRUE(hipBent) << "the hip was bent while sitting";
    undrawn.world.SetDrawn(true);  // a window attaches
    // The shoulder went unposed for 90 frames, but the state's time kept running, so a single
    // drawn frame is enough to bring both figures level.
    drawn.world.Frame(1.0f / 60.0f);
    undrawn.world.Frame(1.0f / 60.0f);
    EXPECT_EQ(undrawn.shoulder.LocalRotation(), drawn.shoulder.LocalRotation()) << "posed from its time at once";
    EXPECT_EQ(undrawn.shoulder.LocalPosition(), drawn.shoulder.LocalPosition());
}

TEST(AnimatorUndrawnTest, AJointGivenSomethingTheRunReadsIsPosedAgainEvenUndrawn) {
    Figure undrawn(false);
    const Quat shoulderRest = undrawn.shoulder.LocalRotation();
    undrawn.animator.SetTrigger("Running");
    undrawn.world.RunFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(undrawn.shoulder.LocalRotation(), shoulderRest);
    undrawn.shoulder.AddComponent<undrawn_pose_test::Probe>();  // the structure changes: joints are looked at again
    // Run is now 39 frames past its entry, at 0.65 of its play. That is clear of 0.25 and 0.75,
    // where the swing passes through rest and the last check would fail even for a posed joint.
    undrawn.world.RunFrames(20, 1.0f / 60.0f);
    EXPECT_NE(undrawn.shoulder.LocalRotation(), shoulderRest);
}
