/*
 * Shows what an AnimationSystem adds to a world. Constructing one makes it available as a service
 * and lets each frame advance the animators, whereas without it a set trigger stays unanswered and
 * the state changes through Play alone.
 */
#include "platform/animation/AnimationSystem.h"

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"

using namespace platform;

TEST(AnimationSystemTest, AdvancesAnimatorsUntilTheyAreDestroyed) {
    World world;
    AnimationSystem system(world);
    EXPECT_EQ(world.Service<AnimationSystem>(), &system);
    AnimatorController& controller = world.Assets().Create<AnimatorController>("c");
    controller.AddLayer("Base").states.push_back({});
    SceneObject& a = world.CreateObject("a");
    Animator& animator = a.AddComponent<Animator>();
    animator.SetController(&controller);
    world.Frame(0.25f);
    // One default state is enough here: 0.25 s of play reads as 0.25, so its length is 1 s.
    EXPECT_NEAR(animator.NormalizedTime(), 0.25f, 1e-5f);
    world.Destroy(&a);
    world.Frame(0.25f);
    world.Frame(0.25f);  // the destroyed animator is dropped, not touched
    EXPECT_EQ(system.AnimatorCount(), 0u);
}

TEST(AnimationSystemTest, AnimatorsWithoutASystemOnlyChangeByPlay) {
    World world;
    AnimatorController& controller = world.Assets().Create<AnimatorController>("c");
    controller.AddTrigger("Go");
    AnimatorLayer& l = controller.AddLayer("Base");
    l.states = {AnimatorState{"A", 1, 1, true}, AnimatorState{"B", 1, 1, true}};
    l.transitions = {AnimatorTransition{"A", "B", "Go", false, 1, 0}};
    Animator& animator = world.CreateObject("a").AddComponent<Animator>();
    animator.SetController(&controller);
    animator.SetTrigger("Go");
    // The trigger matches the transition from A to B, but with no system nothing evaluates it
    // during the frame.
    world.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "A");
    animator.Play("B");
    EXPECT_EQ(animator.CurrentStateName(), "B");
}
