#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

class Component;
class Scene;
class SceneObject;
class World;

/// Told when a watched object's world pose may have changed (its pose version moved) or its layer changed.
class SceneObjectWatcher {
public:
    virtual void ObjectChanged(SceneObject& object) = 0;

protected:
    ~SceneObjectWatcher() = default;
};

/// A node of the scene graph: name, tag, layer, active flag, a transform, ordered children and components.
/// Owned by its parent (or by its scene when it is a root); lifecycle callbacks run only while it is in a scene.
class SceneObject final : public Object {
    RACER_OBJECT(SceneObject, Object)

public:
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    // Identity.
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) {
        tag_ = std::move(tag);
        ++structureVersion_;
    }
    /// Changes whenever any object anywhere gains or loses a parent, a child, a component or a tag, or is destroyed:
    /// indexes over the scene graph rebuild when it moves.
    [[nodiscard]] static uint64_t StructureVersion() { return structureVersion_; }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer index in [0, 31].
    [[nodiscard]] int Layer() const { return layer_; }
    void SetLayer(int layer) {
        layer = std::clamp(layer, 0, 31);
        if (layer == layer_) return;
        layer_ = layer;
        if (watcher_) watcher_->ObjectChanged(*this);
    }
    /// The one watcher of this object's pose and layer changes, or null; whoever sets it clears it before it goes.
    [[nodiscard]] SceneObjectWatcher* Watcher() const { return watcher_; }
    void SetWatcher(SceneObjectWatcher* watcher) { watcher_ = watcher; }

    // Activity.
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeStale_ ? RefreshActive() : activeInHierarchy_; }
    /// Activating runs Awake/OnEnable on the components that become active; deactivating runs OnDisable.
    void SetActive(bool active);

    // Hierarchy.
    [[nodiscard]] SceneObject* Parent() const { return parent_; }
    [[nodiscard]] size_t ChildCount() const { return children_.size(); }
    [[nodiscard]] SceneObject* Child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    /// Index among the parent's children (or the scene's roots).
    [[nodiscard]] size_t SiblingIndex() const;
    /// Takes ownership of `child` and appends it, keeping its local pose.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);
    SceneObject& CreateChild(std::string name);
    /// Moves this object under `parent` (null: to the scene's roots). With `worldPositionStays` the world pose is
    /// kept, otherwise the local pose is. Refuses (returns false) to parent an object under itself or a descendant.
    bool SetParent(SceneObject* parent, bool worldPositionStays = true);
    /// Finds a descendant by a path of names separated by '/'.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const SceneObject& ancestor) const;

    // Transform.
    [[nodiscard]] Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        InvalidatePose();
    }
    [[nodiscard]] Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        InvalidatePose();
    }
    [[nodiscard]] Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        InvalidatePose();
    }
    [[nodiscard]] Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
    [[nodiscard]] Vec3 Position() const {
        EnsurePose();
        return worldPosition_;
    }
    void SetPosition(Vec3 world);
    [[nodiscard]] Quat Rotation() const {
        EnsurePose();
        return worldRotation_;
    }
    void SetRotation(Quat world);
    /// World euler angles in degrees, each in [0, 360).
    [[nodiscard]] Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    /// Product of the scales up the chain (exact without rotated non-uniform parents).
    [[nodiscard]] Vec3 LossyScale() const {
        EnsurePose();
        return worldScale_;
    }
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    /// Changes each time this object's world pose may have changed (its own or an ancestor's transform, its parent).
    [[nodiscard]] uint64_t PoseVersion() const { return poseVersion_; }
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    [[nodiscard]] Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    [[nodiscard]] Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    [[nodiscard]] Vec3 Right() const { return Rotation() * Vec3::Right(); }
    [[nodiscard]] Vec3 Up() const { return Rotation() * Vec3::Up(); }

    // Components.
    /// Attaches a component; on a live active object it wakes and enables at once.
    Component& AddComponent(std::unique_ptr<Component> component);
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    [[nodiscard]] Component* GetComponent(const reflect::TypeInfo& type) const;
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// This object's component of type T, else the nearest ancestor's.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& c : children_)
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& c : children_) c->GetComponentsInChildren(out, includeInactive);
    }

    // Scene membership.
    [[nodiscard]] Scene* GetScene() const { return scene_; }
    [[nodiscard]] World* GetWorld() const;
    /// True while the object is part of a loaded scene and receives lifecycle callbacks.
    [[nodiscard]] bool IsLive() const { return scene_ != nullptr; }

    /// Runs `onDestroyed` when this object is destroyed; the hook behind lifetime-bound subscriptions.
    void OnDestroyed(std::function<void()> onDestroyed) { destroyHooks_.push_back(std::move(onDestroyed)); }

private:
    friend class Scene;
    friend class World;
    friend class Component;

    void AttachToScene(Scene* scene);
    void Activate();
    void Deactivate();
    void RunDestroyCallbacks();
    std::unique_ptr<SceneObject> DetachFromParent();
    void RemoveComponent(Component* component);
    /// Marks this subtree's cached world poses stale; a stale node's descendants are stale already.
    void InvalidatePose();
    void InvalidateActive();
    /// Works out the world pose when a change above or here left it stale; inline, as it is asked very often.
    void EnsurePose() const {
        if (poseStale_) RefreshPose();
    }
    void RefreshPose() const;
    [[nodiscard]] bool RefreshActive() const;

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    // World pose and activity, cached; recomputed from the parent's cache on the first read after a change.
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::One();
    mutable bool poseStale_ = true;
    mutable bool activeStale_ = true;
    mutable bool activeInHierarchy_ = true;
    uint64_t poseVersion_ = 0;
    SceneObjectWatcher* watcher_ = nullptr;
    static inline uint64_t structureVersion_ = 1;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::function<void()>> destroyHooks_;
};

}  // namespace platform
