#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

/// Geometry of a collider in its object's local frame, before the object's scale is applied.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule };
    Kind kind = Kind::None;
    Vec3 center;
    Vec3 halfExtents;  ///< Box
    float radius = 0;  ///< Sphere, Capsule
    float height = 0;  ///< Capsule: total height, caps included
    int axis = 1;      ///< Capsule: 0 = x, 1 = y, 2 = z
};

/// A collision volume on a scene object; a trigger only reports overlaps, a solid one also collides.
/// It belongs to the nearest active rigid body on its object or an ancestor; without one it is static and
/// follows its object's world pose at every fixed step. Only active, enabled colliders take part.
class Collider : public Component {
    RACER_OBJECT(Collider, Component)

public:
    ~Collider() override;

    [[nodiscard]] bool IsTrigger() const { return isTrigger_; }
    /// Switches between trigger and solid; contacts of the old kind end (exit) at the next fixed step.
    void SetTrigger(bool trigger);
    /// Centre of the volume in the object's local frame.
    [[nodiscard]] Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    /// The rigid body this collider moves with: the nearest active, enabled one on its object or an ancestor.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;
    /// The volume's centre in world space.
    [[nodiscard]] Vec3 WorldCenter() const;
    /// The local geometry; Kind::None for colliders without a volume (wheels).
    [[nodiscard]] virtual ColliderShape Shape() const { return {}; }

    void OnEnable() override;
    void OnDisable() override;
    /// A field written by name on a live collider (its kind, centre or size) is rebuilt as its setter rebuilds it.
    void FieldWritten(std::string_view field) override;

protected:
    /// Tells the physics world that Shape() changed; call after editing a size.
    void ShapeChanged();
    /// The physics world this collider is registered with, or null.
    [[nodiscard]] PhysicsWorld* RegisteredWorld() const { return physics_; }

    bool isTrigger_ = false;
    Vec3 center_;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;  ///< the world this collider is registered with, if any
    void* proxy_ = nullptr;            ///< the physics world's record of this collider
};

}  // namespace platform
