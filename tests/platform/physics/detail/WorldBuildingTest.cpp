// Rebuilding a collider after its object's scale changed: the shape is made again in its old storage, and must come
// out as a new shape would, for own objects (static, trigger) and for a body's compound parts alike.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/CapsuleCollider.h"
#include "tests/platform/physics/PhysicsTestWorld.h"

using physics_test::PhysicsTest;
using platform::SceneObject;
using platform::Vec3;

namespace {

class WorldBuildingTest : public PhysicsTest {};

/// The height of the top of whatever a ray straight down through x = z = 0 meets.
float TopUnderRay(platform::PhysicsWorld& physics) {
    const auto hit = physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
    return hit ? hit->point.y : NAN;
}

enum class Shape { Box, Sphere, Capsule };
enum class Holder { Static, Trigger, KinematicBody, BodyChild };
struct Case {
    Shape shape;
    Holder holder;
    const char* name;
};

/// Builds `c` in `world` at the origin; returns the object that carries the collider. Unscaled, every shape reaches
/// 0.5 above its centre.
SceneObject& Build(platform::World& world, const Case& c) {
    SceneObject& root = world.CreateObject(c.name);
    SceneObject* holder = &root;
    if (c.holder == Holder::BodyChild) {
        holder = &world.CreateObject("part");
        holder->SetParent(&root, false);
    }
    platform::Collider* collider = nullptr;
    switch (c.shape) {
        case Shape::Box: collider = &holder->AddComponent<platform::BoxCollider>(); break;
        case Shape::Sphere: {
            auto& sphere = holder->AddComponent<platform::SphereCollider>();
            sphere.SetRadius(0.5f);
            collider = &sphere;
            break;
        }
        case Shape::Capsule: {
            auto& capsule = holder->AddComponent<platform::CapsuleCollider>();
            capsule.SetRadius(0.25f);
            capsule.SetHeight(1.0f);
            collider = &capsule;
            break;
        }
    }
    collider->SetTrigger(c.holder == Holder::Trigger);
    if (c.holder == Holder::KinematicBody || c.holder == Holder::BodyChild) {
        auto& body = root.AddComponent<platform::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
    }
    return *holder;
}

TEST_F(WorldBuildingTest, ARescaledShapeMeetsRaysAsOneBuiltAtThatScale) {
    const Case cases[] = {
        {Shape::Box, Holder::Static, "static box"},
        {Shape::Sphere, Holder::Trigger, "trigger sphere"},
        {Shape::Capsule, Holder::KinematicBody, "kinematic body's capsule"},
        {Shape::Box, Holder::BodyChild, "box on a child of a kinematic body"},
        {Shape::Sphere, Holder::BodyChild, "sphere on a child of a kinematic body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& holder = Build(world, c);
        SceneObject* root = holder.Parent() ? holder.Parent() : &holder;
        // The sizes a grow-and-shrink tween passes through, each held for a step, then back to one.
        for (float scale : {1.0f, 0.5f, 2.0f, 0.25f, 3.0f, 1.0f}) {
            SCOPED_TRACE(scale);
            holder.SetLocalScale({scale, scale, scale});
            Steps(1);
            platform::World freshWorld;
            platform::PhysicsWorld freshPhysics(freshWorld);
            Build(freshWorld, c).SetLocalScale({scale, scale, scale});
            freshWorld.RunFrames(1, Dt());
            const float fresh = TopUnderRay(freshPhysics);
            EXPECT_NEAR(fresh, 0.5f * scale, 0.01f) << "the ray stops within the shape's margin";
            EXPECT_EQ(TopUnderRay(*physics), fresh);
        }
        EXPECT_EQ(physics->ColliderCount(), 1u);
        world.Destroy(root);
        Steps(1);
        EXPECT_TRUE(std::isnan(TopUnderRay(*physics))) << "the rebuilt shape left with its object";
    }
}

TEST_F(WorldBuildingTest, ABodyShrinkingUnderItsOwnWeightKeepsFallingAndRestsAtItsNewSize) {
    Ground();
    SceneObject& box = Box("Falling", {0, 3, 0});
    platform::Rigidbody& body = Body(box);
    for (int i = 0; i < 25; ++i) {
        const float scale = 1.0f - 0.02f * static_cast<float>(i);
        box.SetLocalScale({scale, scale, scale});
        Steps(1);
    }
    EXPECT_LT(body.Velocity().y, -1.0f) << "the rebuilt body keeps the velocity it had";
    Steps(150);
    EXPECT_NEAR(box.Position().y, 0.26f, 0.05f) << "half of the final 0.52 size above the ground";
}

}  // namespace
