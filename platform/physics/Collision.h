#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

class Collider;
class Rigidbody;

/// One point of a contact, in world space, seen from the receiving side.
struct ContactPoint {
    Vec3 point;            ///< midpoint between the two surfaces
    Vec3 normal;           ///< unit normal pointing from the other collider toward this one
    float separation = 0;  ///< signed distance; negative while penetrating
};

/// What a collision callback receives about the other party. References read null once that object is freed,
/// so a record kept for later (a delayed callback) never dangles.
struct Collision {
    Ref<platform::Rigidbody> rigidbody;    ///< the other party's rigid body; null when it has none
    Ref<platform::Collider> collider;      ///< the other party's collider that touched
    Ref<SceneObject> sceneObject;          ///< the other rigid body's object, else the other collider's object
    Ref<platform::Collider> thisCollider;  ///< the receiving side's collider that touched
    std::vector<ContactPoint> contacts;    ///< empty on exit
    Vec3 relativeVelocity;  ///< the other party's velocity minus this side's, before the step (impact speed)
    Vec3 impulse;           ///< total impulse of the contact's last step, along the contact normals

    [[nodiscard]] size_t ContactCount() const { return contacts.size(); }
    /// Tag of `sceneObject`, empty once it is gone.
    [[nodiscard]] const std::string& Tag() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return sceneObject && sceneObject->CompareTag(tag); }
};

}  // namespace platform

template <>
struct platform::reflect::OpaqueTypeName<platform::Collision> {
    static constexpr const char* value = "Collision";
};
