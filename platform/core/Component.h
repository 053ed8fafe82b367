#pragma once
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

    // Engine callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

private:
    friend class SceneObject;
    friend class World;

    void EnsureAwake();
    void RunEnable();
    void RunDisable();

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableRan_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyRan_ = false;
};

}  // namespace platform
