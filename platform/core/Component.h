#pragma once
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

class Collider;
struct Collision;
class World;

/// Behaviour attached to a scene object. The engine calls Awake on first activation, OnEnable/OnDisable as it
/// becomes active and enabled or stops being so, Start before its first frame, then Update each frame.
/// Physics reactions are called from the fixed step; do not free objects there (use World::Destroy).
class Component : public Object {
    RACER_OBJECT(Component, Object)

public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] SceneObject& Owner() const { return *owner_; }
    [[nodiscard]] bool HasOwner() const { return owner_ != nullptr; }
    [[nodiscard]] World& GetWorld() const { return *owner_->GetWorld(); }
    [[nodiscard]] bool Enabled() const { return enabled_; }
    /// Switches the component; on a live active object this runs OnEnable or OnDisable.
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }
    [[nodiscard]] bool HasStarted() const { return started_; }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        return owner_->GetComponent<T>();
    }

    /// The callbacks the engine may skip for a component; each bit is set by the base, do-nothing version.
    enum Callback : uint16_t {
        kUpdate = 1 << 0,
        kLateUpdate = 1 << 1,
        kFixedUpdate = 1 << 2,
        kTriggerEnter = 1 << 3,
        kTriggerStay = 1 << 4,
        kTriggerExit = 1 << 5,
        kCollisionEnter = 1 << 6,
        kCollisionStay = 1 << 7,
        kCollisionExit = 1 << 8,
    };
    /// False once the engine has seen that this component does not override the callback (it then stops calling it).
    [[nodiscard]] bool Handles(Callback callback) const { return (unhandled_ & callback) == 0; }

    // Engine callbacks. The base versions do nothing and tell the engine so; overrides need not call them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() { unhandled_ |= kUpdate; }
    virtual void LateUpdate() { unhandled_ |= kLateUpdate; }
    virtual void FixedUpdate() { unhandled_ |= kFixedUpdate; }
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) { unhandled_ |= kTriggerEnter; }
    virtual void OnTriggerStay(Collider&) { unhandled_ |= kTriggerStay; }
    virtual void OnTriggerExit(Collider&) { unhandled_ |= kTriggerExit; }
    virtual void OnCollisionEnter(const Collision&) { unhandled_ |= kCollisionEnter; }
    virtual void OnCollisionStay(const Collision&) { unhandled_ |= kCollisionStay; }
    virtual void OnCollisionExit(const Collision&) { unhandled_ |= kCollisionExit; }

protected:
    /// Leaves the frame's Update, LateUpdate and FixedUpdate until Wake: for a component whose calls would return at
    /// once until something happens to it. Its place among the others is kept.
    void Sleep();
    /// Takes part in the frame's calls again; called this frame when its place comes after the one being called.
    void Wake();
    [[nodiscard]] bool Asleep() const { return asleep_; }

private:
    friend class SceneObject;
    friend class World;

    void EnsureAwake();
    void RunEnable();
    void RunDisable();

    SceneObject* owner_ = nullptr;
    /// Registration order in its world (0: not registered): its place in the world's per-phase lists.
    uint64_t order_ = 0;
    /// Whether it stands in each of the world's per-phase lists (fixed, update, late).
    bool inPhase_[3] = {false, false, false};
    /// Only changes what a picture shows (see World::MarkPurelyVisual), as decided when it registered.
    bool purelyVisual_ = false;
    bool asleep_ = false;
    int32_t pendingStartIndex_ = -1;
    uint16_t unhandled_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableRan_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyRan_ = false;
};

}  // namespace platform
