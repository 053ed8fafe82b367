#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/Layers.h"

namespace platform {

class Collider;
class Rigidbody;
class CharacterController;
class WheelCollider;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< as PhysicsSettings::queriesHitTriggers says
    Ignore,
    Collide,
};

/// The nearest surface a ray met.
struct RaycastHit {
    Ref<platform::Collider> collider;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    /// The hit collider's rigid body, if any.
    [[nodiscard]] Rigidbody* GetRigidbody() const;
};

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Queries report triggers unless told otherwise.
    bool queriesHitTriggers = true;
    /// Contacts closer than this count as touching (metres).
    float contactOffset = 0.01f;
    /// Broadphase objects from which on its queries are answered by an index of its own instead of Bullet's trees,
    /// which a long level grows deep. The answers, and so every step, are the same either way; below it the index
    /// costs more than it saves.
    int broadphaseIndexFrom = 192;
};

/// 3D physics on Bullet as a frame-loop system: one simulation step per fixed step of the world, then the
/// trigger and collision callbacks of that step, in a deterministic order. Destroy it before its World.
/// Contact rules: a trigger pair needs a rigid body (or character controller) on at least one side; a solid
/// pair needs a dynamic body on at least one side; colliders of one rigid body never meet each other; ignored
/// layer pairs meet nowhere (queries take an explicit mask instead). Callbacks go to every component of the
/// collider's object and, for a collider on a child, of its rigid body's object, enabled or not. A collider that
/// stops taking part (disabled, deactivated, switched trigger/solid, moved to an ignored layer) gets its exit
/// callbacks at the next fixed step; a collider that is freed gets none and none are sent about it.
class PhysicsWorld final : public System {
public:
    /// Adds itself to `world` as a system and as the PhysicsWorld service, and takes in the colliders already there.
    explicit PhysicsWorld(World& world, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics world serving `world`, or null.
    [[nodiscard]] static PhysicsWorld* Of(const World& world);

    /// Syncs kinematic and static poses, steps the simulation by `dt`, writes dynamic poses back, raises contacts.
    void FixedStep(float dt) override;

    // Settings.
    [[nodiscard]] Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);
    [[nodiscard]] const PhysicsSettings& Settings() const { return settings_; }
    /// Switches contacts between layers `a` and `b` (a == b: within one layer) off or on again; takes effect
    /// for contacts, triggers and wheel rays from the next fixed step (existing contacts exit).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    [[nodiscard]] bool GetIgnoreLayerCollision(int a, int b) const { return matrix_.IsIgnored(a, b); }
    [[nodiscard]] const LayerCollisionMatrix& LayerMatrix() const { return matrix_; }

    // Queries. They see the poses of the last fixed step (plus colliders added since, at their current pose);
    // results are ordered by collider instance id, so they are stable from run to run.
    /// Colliders overlapping the box (centre, half extents, rotation) on the layers of `layerMask`.
    [[nodiscard]] std::vector<Collider*> OverlapBox(
        Vec3 center, Vec3 halfExtents, Quat rotation = Quat::Identity(), int layerMask = LayerMask::kEverything,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The same into `out` (cleared first), which keeps its storage: a per-frame query that allocates nothing.
    void OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, int layerMask, QueryTriggerInteraction triggers,
                    std::vector<Collider*>& out);
    /// Colliders overlapping the sphere on the layers of `layerMask`.
    [[nodiscard]] std::vector<Collider*> OverlapSphere(
        Vec3 center, float radius, int layerMask = LayerMask::kEverything,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest collider along the ray within `maxDistance`; `direction` need not be normalised.
    [[nodiscard]] std::optional<RaycastHit> Raycast(
        Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
        int layerMask = LayerMask::kEverything, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Diagnostics.
    /// Colliders with a volume that currently take part in the simulation.
    [[nodiscard]] size_t ColliderCount() const;
    /// Rigid bodies that currently take part in the simulation.
    [[nodiscard]] size_t BodyCount() const;
    /// Touching pairs found at the last fixed step (triggers and collisions).
    [[nodiscard]] size_t ContactPairCount() const;
    /// Contacts and trigger overlaps that began or ended so far (each pair's enter and exit count once).
    [[nodiscard]] uint64_t ContactChangeCount() const;
    /// Narrowphase tests spared so far: trigger pairs of boxes that kept their contacts while neither moved.
    [[nodiscard]] uint64_t RestingPairSkipCount() const;
    /// Kinematic objects that did not move, which the step's bounds pass leaves out until they are moved again.
    [[nodiscard]] size_t RestingObjectCount() const;
    /// Whether the broadphase's queries are answered by its index (see `PhysicsSettings::broadphaseIndexFrom`).
    [[nodiscard]] bool BroadphaseIndexed() const;

    // Called by the components.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    /// A collider's shape, trigger flag or centre changed.
    void MarkDirty(Collider& collider);
    /// A body's mode, mass, centre of mass or constraints changed.
    void MarkDirty(Rigidbody& body);
    /// Builds the pending changes of components now; queries and body accessors call it themselves.
    void Flush();

    struct Impl;

private:
    friend class Rigidbody;
    friend class CharacterController;
    World& world_;
    PhysicsSettings settings_;
    LayerCollisionMatrix matrix_;
    std::unique_ptr<Impl> impl_;
    // Last, so that the world stops stepping and serving it before the simulation goes.
    SystemRegistration system_;
    ServiceRegistration service_;
};

}  // namespace platform
