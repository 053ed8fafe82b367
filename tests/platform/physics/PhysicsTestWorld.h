#pragma once
// Shared set-up of the physics tests: a world with the physics system installed, helpers that build bodies and
// colliders, and a component that writes every contact callback it receives into a log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using Log = std::vector<std::string>;

/// Writes "<receiver> <Callback> <other collider's object>" for each contact callback.
class ContactRecorder : public platform::Component {
    RACER_OBJECT(ContactRecorder, platform::Component)

public:
    Log* log = nullptr;
    std::vector<platform::Collision> collisions;  ///< the records received, in order
    std::function<void(const std::string& what, platform::Collider& other)> reaction;

    void OnTriggerEnter(platform::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(platform::Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(platform::Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const platform::Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(const platform::Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit(const platform::Collision& c) override { NoteCollision("CollisionExit", c); }

private:
    void Note(const std::string& what, platform::Collider& other) {
        if (log) log->push_back(Owner().Name() + " " + what + " " + other.Owner().Name());
        if (reaction) reaction(what, other);
    }
    void NoteCollision(const std::string& what, const platform::Collision& c) {
        collisions.push_back(c);
        if (log) log->push_back(Owner().Name() + " " + what + " " + (c.collider ? c.collider->Owner().Name() : "?"));
        if (reaction && c.collider) reaction(what, *c.collider);
    }
};

/// Name of the component's object, "(none)" for null: lets checks read references that may be empty.
inline std::string OwnerName(const platform::Component* c) { return c ? c->Owner().Name() : std::string("(none)"); }

/// Keeps the entries of `log` that start with `receiver`, dropping repeated "Stay" lines when `collapseStay`.
Log For(const Log& log, const std::string& receiver, bool collapseStay = true);

class PhysicsTest : public ::testing::Test {
protected:
    platform::World world;
    std::unique_ptr<platform::PhysicsWorld> physics = std::make_unique<platform::PhysicsWorld>(world);
    Log log;

    [[nodiscard]] float Dt() const { return world.Time().fixedDeltaTime; }
    /// Runs `count` frames of exactly one fixed step each.
    void Steps(int count) { world.RunFrames(count, Dt()); }

    /// A static box whose top face is at y = 0.
    platform::SceneObject& Ground(std::string name = "Ground", int layer = 0) {
        auto& o = world.CreateObject(std::move(name));
        o.SetLayer(layer);
        o.SetPosition({0, -0.5f, 0});
        o.AddComponent<platform::BoxCollider>().SetSize({100, 1, 100});
        return o;
    }
    platform::SceneObject& Box(std::string name, platform::Vec3 position, platform::Vec3 size = platform::Vec3::One(),
                               bool trigger = false) {
        auto& o = world.CreateObject(std::move(name));
        o.SetPosition(position);
        auto& box = o.AddComponent<platform::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }
    platform::Rigidbody& Body(platform::SceneObject& o, bool kinematic = false, bool gravity = true) {
        auto& rb = o.AddComponent<platform::Rigidbody>();
        rb.SetKinematic(kinematic);
        rb.SetUseGravity(gravity);
        return rb;
    }
    ContactRecorder& Record(platform::SceneObject& o) {
        auto& r = o.AddComponent<ContactRecorder>();
        r.log = &log;
        return r;
    }
};

}  // namespace physics_test
