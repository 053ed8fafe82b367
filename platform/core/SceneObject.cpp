/*
 * Implements the scene graph node: ownership of children and components, lifecycle callbacks, and
 * cached world pose and activity. Changes push stale marks down the subtree, and the next read
 * pulls fresh values from the ancestors. Callbacks for waking and enabling need scene_ to be set,
 * so adding and reparenting attach first and activate afterwards. Structural edits bump the shared
 * structureVersion_, while pose changes take numbers from one process-wide counter.
 */
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace platform {

RACER_DEFINE_TYPE(platform::SceneObject, "SceneObject") { type.Operation("SetActive", &SceneObject::SetActive); }

SceneObject::SceneObject(std::string name) { SetName(std::move(name)); }

SceneObject::~SceneObject() {
    // Children first, so that references into the subtree are cleared bottom-up.
    children_.clear();
    // Done in the body, while the object's other fields, destroyHooks_ included, still exist for
    // component destructors.
    components_.clear();
}

namespace {
/// Ever-growing, so that a version never repeats across objects that reuse an address.
uint64_t nextPoseVersion = 1;
}  // namespace

bool SceneObject::RefreshActive() const {
    // An object whose own flag is off doesn't ask its parent, so it can be fresh below a stale
    // one. Its answer is false whatever the ancestors do, so the cache stays right.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->ActiveInHierarchy());
    activeStale_ = false;
    return activeInHierarchy_;
}

void SceneObject::InvalidateActive() {
    if (activeStale_) return;
    activeStale_ = true;
    for (auto& child : children_) child->InvalidateActive();
}

void SceneObject::InvalidatePose() {
    if (poseStale_) return;
    poseStale_ = true;
    // Several moves with no read in between share one version and one watcher call. Reading the
    // pose clears the stale mark, so the next move counts again.
    poseVersion_ = nextPoseVersion++;
    if (watcher_) watcher_->ObjectChanged(*this);
    for (auto& child : children_) child->InvalidatePose();
}

void SceneObject::RefreshPose() const {
    if (parent_) {
        // Recurses up to the nearest fresh ancestor, so that the parent's cached fields read below
        // are current.
        parent_->EnsurePose();
        const Vec3 parentScale = parent_->worldScale_;
        // The parent's scale applies first, then its rotation, then its position: local (1, 0, 0)
        // under an unrotated parent at (10, 0, 0) with scale 2 gives (12, 0, 0).
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Scale(parentScale, localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Scale(parentScale, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    poseStale_ = false;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag flips. The read also leaves the cache fresh, so
    // InvalidateActive doesn't return early and reaches the children.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    InvalidateActive();
    bool now = ActiveInHierarchy();
    // Below an inactive ancestor both values are false, so only the flag changes and no callbacks
    // run.
    if (!IsLive() || was == now) return;
    if (now) Activate();
    else Deactivate();
}

void SceneObject::Activate() {
    // Indexes rather than iterators, as a callback may add components and make the vector
    // reallocate; the component itself stays where it is.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyRan_) continue;
        c->EnsureAwake();
        // Awake or OnEnable may have switched the object off again; its deactivation already ran.
        if (!ActiveInHierarchy()) return;
        if (c->enabled_) c->RunEnable();
        if (!ActiveInHierarchy()) return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        SceneObject* child = children_[i].get();
        // A child that is off by its own flag keeps its whole subtree inactive.
        if (child->activeSelf_) child->Activate();
        if (!ActiveInHierarchy()) return;
    }
}

void SceneObject::Deactivate() {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunDisable();
    for (size_t i = 0; i < children_.size(); ++i) {
        SceneObject* child = children_[i].get();
        if (child->activeSelf_) child->Deactivate();
    }
}

size_t SceneObject::SiblingIndex() const {
    // A detached object has no sibling list; its own children_ stands in, which can't contain it,
    // so the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void SceneObject::AttachToScene(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->AttachToScene(scene);
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    SceneObject& ref = *child;
    child->parent_ = this;
    ++structureVersion_;
    child->InvalidatePose();
    child->InvalidateActive();
    children_.push_back(std::move(child));
    // Outside a scene the child is only stored; its callbacks wait until the tree is attached to
    // one.
    if (scene_) {
        ref.AttachToScene(scene_);
        if (ref.ActiveInHierarchy()) ref.Activate();
    }
    return ref;
}

SceneObject& SceneObject::CreateChild(std::string name) {
    return AddChild(std::make_unique<SceneObject>(std::move(name)));
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    ++structureVersion_;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        if (it == list.end()) return nullptr;
        // Ownership is taken out before the erase, which would otherwise delete this object.
        // scene_ is left alone, and SetParent compares it with the target scene later.
        std::unique_ptr<SceneObject> self = std::move(*it);
        list.erase(it);
        parent_ = nullptr;
        InvalidatePose();
        InvalidateActive();
        return self;
    }
    if (scene_) return scene_->DetachRoot(this);
    return nullptr;
}

// An object doesn't count as its own child, so SetParent tests that case separately.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

bool SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    if (parent == this || (parent && parent->IsChildOf(*this))) return false;
    if (!parent_ && !scene_) return false;  // a detached object has no owner to move it from
    Scene* targetScene = parent ? parent->scene_ : scene_;
    // A parent outside any scene is refused.
    if (!targetScene) return false;
    // The world pose and the activity must be captured before detaching, as both depend on the old
    // parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    bool was = IsLive() && ActiveInHierarchy();
    std::unique_ptr<SceneObject> self = DetachFromParent();
    if (!self) return false;
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        targetScene->roots_.push_back(std::move(self));
    }
    // Needed for a former root, since DetachRoot leaves the cached pose and activity untouched.
    InvalidatePose();
    InvalidateActive();
    ++structureVersion_;
    if (targetScene != scene_) AttachToScene(targetScene);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        // Divides out the new parent's scale: world scale 3 under a parent of 2 becomes local 1.5.
        // An axis where the parent's scale is 0 takes the world value undivided.
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
    bool now = IsLive() && ActiveInHierarchy();
    // Moving between two active places runs no enable or disable callbacks.
    if (was != now) {
        if (now) Activate();
        else Deactivate();
    }
    return true;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->Name() != head) continue;
        if (slash == std::string_view::npos) return child.get();
        if (SceneObject* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void SceneObject::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

void SceneObject::SetRotation(Quat world) {
    // Normalizing keeps rounding in the product from leaving a non-unit local rotation.
    SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world);
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    EnsurePose();
    return worldPosition_ + worldRotation_ * Scale(worldScale_, local);
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    Vec3 s = LossyScale();
    Vec3 p = Rotation().Inverse() * (world - Position());
    // Undoes TransformPoint in reverse order: (12, 0, 0) under an unrotated object at (10, 0, 0)
    // with scale 2 gives (1, 0, 0). An axis with scale 0 isn't divided.
    return {s.x != 0 ? p.x / s.x : p.x, s.y != 0 ? p.y / s.y : p.y, s.z != 0 ? p.z / s.z : p.z};
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    component->owner_ = this;
    components_.push_back(std::move(component));
    ++structureVersion_;
    if (IsLive() && ActiveInHierarchy()) {
        ref.EnsureAwake();
        // Tested after waking, because Awake may have switched the component or the object off.
        if (ref.enabled_ && ActiveInHierarchy()) ref.RunEnable();
    }
    return ref;
}

Component* SceneObject::GetComponent(const reflect::TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->GetType().IsA(type)) return c.get();
    return nullptr;
}

World* SceneObject::GetWorld() const { return scene_ ? &scene_->GetWorld() : nullptr; }

void SceneObject::RunDestroyCallbacks() {
    MarkDestroyRequested();
    ++structureVersion_;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        c->RunDisable();
        // OnDestroy runs at most once, and only for a component that was awoken; the flag is set
        // before the call, so re-entry can't repeat it.
        if (c->awoken_ && !c->destroyRan_) {
            c->destroyRan_ = true;
            c->OnDestroy();
        }
        if (World* w = GetWorld()) w->UnregisterComponent(c);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroyCallbacks();
    // Moved to a local list so that a hook registering another doesn't disturb the loop. Children
    // have finished by now, so their hooks run before this object's.
    auto hooks = std::move(destroyHooks_);
    destroyHooks_.clear();
    for (auto& hook : hooks) hook();
}

void SceneObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& p) { return p.get() == component; });
    // Erasing deletes the component, so the caller's pointer dangles afterwards. No lifecycle
    // callback is called from here.
    if (it != components_.end()) components_.erase(it);
    ++structureVersion_;
}

}  // namespace platform
